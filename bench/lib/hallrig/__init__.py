"""Shared rig of the hall scripts (soak, hostile input, package check,
scrolling benchmark), one concern a module:

  paths      where the dev build's programs are
  link       the link's constants the build wrote (discovery ports, limits)
  documents  results documents of every type and the rows each shows
  settings   the viewer's settings file in a folder of the run's own
  netns      a network namespace of the run's own, loopback only
  process    reading a program's output; ending the run in order on signals
  viewer     kolven-viewer under Xvfb, its log read as it comes
  feed       kolven-feed on loopback
  procfs     what /proc tells of a process (children, memory, CPU, UDP ports)
  fit        the least-squares line of growth rates
  xwindow    the viewer's window driven as an operator would (python3-xlib)

Standard library only (but xwindow): the scripts run on a bare hall PC as
well as in CI. Scripts put this folder's parent (bench/lib) on their path;
shell scripts reach the same functions through `python3 -m hallrig` (see
__main__.py).
"""
