"""The viewer's window on its own X server, driven as an operator or a window
manager would: keys through the XTEST extension, and the close request a
window manager sends (WM_DELETE_WINDOW). Needs Debian's python3-xlib."""

import os
import time

from Xlib import X, XK, display as xdisplay, error as xerror
from Xlib.ext import xtest
from Xlib.protocol import event as xevent


def _environment_of(pid):
    with open("/proc/%d/environ" % pid, "rb") as f:
        pairs = [item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item]
    return {k.decode(): v.decode() for k, v in pairs}


class ViewerWindow:
    """The largest mapped top-level window of process `pid`, on the X server
    that process draws on."""

    def __init__(self, pid, timeout=20):
        env = _environment_of(pid)
        if env.get("XAUTHORITY"):
            os.environ["XAUTHORITY"] = env["XAUTHORITY"]
        self.display = xdisplay.Display(env["DISPLAY"])
        self.pid = pid
        deadline = time.time() + timeout
        self.window = self._find()
        while self.window is None and time.time() < deadline:
            time.sleep(0.1)
            self.window = self._find()
        if self.window is None:
            raise RuntimeError("no mapped window of process %d" % pid)

    def _find(self):
        pid_atom = self.display.intern_atom("_NET_WM_PID")
        best, best_area = None, 0
        for window in self.display.screen().root.query_tree().children:
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                prop = window.get_full_property(pid_atom, X.AnyPropertyType)
                if not prop or prop.value[0] != self.pid:
                    continue
                geometry = window.get_geometry()
            except xerror.XError:
                continue
            area = geometry.width * geometry.height
            if area > best_area:
                best, best_area = window, area
        return best

    def press(self, keysym_name):
        """One key press and release, typed into the window."""
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        code = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def request_close(self):
        """What a window manager sends when the operator closes the window."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        message = xevent.ClientMessage(window=self.window, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message, event_mask=X.NoEventMask)
        self.display.sync()

    def close(self):
        self.display.close()
