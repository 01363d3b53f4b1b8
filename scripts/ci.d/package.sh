#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: the system
# is left as it was (the step fails if the package's installed state changed).
#   - its files are where the menu, the icon theme, AppStream and systemd
#     look for them, and the metadata validates;
#   - apt resolves its dependencies on this system (a simulation only);
#   - the display unpacked from it into a temporary folder starts headless,
#     shows the built-in sample document (39 rows) and quits with status 0
#     on SIGTERM; the simulator unpacked beside it answers --help.
# Needs no root. About two minutes once the release build is there.
#
# The same for another architecture (scripts/ci.d/arm64.sh): PACKAGE_BUILD,
# a build folder configured for it; PACKAGE_ARCH, the Debian architecture the
# package must carry; PACKAGE_EMULATOR, the program that runs its programs
# here (qemu-aarch64-static).
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
build="${PACKAGE_BUILD:-$root/build-package}"
arch="${PACKAGE_ARCH:-$(dpkg --print-architecture)}"
emulator="${PACKAGE_EMULATOR:-}"
# The emulated display starts in minutes, not seconds, and has no GL driver
# of its architecture here: it draws with Qt Quick's software backend.
start_timeout=60
if [ -n "$emulator" ]; then
  start_timeout=400
  export QT_QUICK_BACKEND=software
fi

installed_state() {
  dpkg-query -W -f='${Status} ${Version}' kolven-viewer 2>/dev/null || echo "not installed"
}
state_before="$(installed_state)"

deb="$(ROOT="$root" JOBS="$jobs" PACKAGE_BUILD="$build" bash "$root/scripts/build-package.sh" | tail -n 1)"
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Depends

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"

fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
  fail "the package is for $(dpkg-deb -f "$deb" Architecture), not $arch"

for packaged in usr/bin/kolven-viewer usr/bin/kolven-feed \
    usr/share/applications/fr.kolven.KOLVENViewer.desktop \
    usr/share/metainfo/fr.kolven.KOLVENViewer.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/kolven-viewer.png \
    usr/lib/systemd/user/kolven-viewer.service; do
  [ -e "$unpacked/$packaged" ] || fail "the package has no /$packaged"
done
grep -qx "ExecStart=/usr/bin/kolven-viewer" "$unpacked/usr/lib/systemd/user/kolven-viewer.service" ||
  fail "the user service does not start the installed display"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" \
    "$unpacked/usr/share/metainfo/fr.kolven.KOLVENViewer.metainfo.xml" ||
  fail "the AppStream metadata does not name this release"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/fr.kolven.KOLVENViewer.metainfo.xml"
fi

# What `apt-get install ./kolven-viewer_….deb` would do, without doing it.
if ! simulation="$(apt-get install --simulate --no-install-recommends "$deb" 2>&1)"; then
  echo "$simulation" >&2
  fail "apt cannot resolve the package's dependencies"
fi
echo "$simulation" | grep -E '^(Inst|Conf) ' || true

feed_help="$(${emulator:+"$emulator"} "$unpacked/usr/bin/kolven-feed" --help)"
grep -q -- "--demo" <<<"$feed_help" ||
  fail "the packaged simulator cannot rehearse (no --demo)"
viewer_version="$(${emulator:+"$emulator"} "$unpacked/usr/bin/kolven-viewer" --version)"
grep -qx "kolven-viewer [0-9.]*" <<<"$viewer_version" ||
  fail "the packaged display does not answer --version"

PYTHONPATH="$root/bench/lib" PYTHONDONTWRITEBYTECODE=1 timeout $((start_timeout + 60)) \
  python3 - "$unpacked/usr/bin/kolven-viewer" "$start_timeout" ${emulator:+"$emulator"} <<'PY'
import re, sys, shutil
from hallrig.settings import isolated_settings
from hallrig.viewer import Viewer

settings = isolated_settings(display_advert=False)
viewer = Viewer(sys.argv[1], settings, keep_all=True, wrap=sys.argv[3:])
try:
    # The built-in sample ranking (4 categories and 2 team categories), on
    # the list once the window is up and has reported its height.
    def sample_on_screen(v):
        up = [i for i, l in enumerate(v.all_lines) if re.search(r"\|setScrollAreaHeight= [1-9]", l)]
        return bool(up) and any("|# rows: 39 " in l for l in v.all_lines[up[0]:])
    shown = viewer.wait_for(sample_on_screen, int(sys.argv[2]))
finally:
    status = viewer.terminate() if viewer.alive() else viewer.process.poll()
    shutil.rmtree(settings, ignore_errors=True)
print("packaged viewer: sample document %s, exit status %s"
      % ("shown" if shown else "NOT shown", status))
if not shown or status != 0:
    print("\n".join(viewer.tail(40)))
    sys.exit(1)
PY

state_after="$(installed_state)"
[ "$state_after" = "$state_before" ] ||
  fail "the package's installed state changed: \"$state_before\" before, \"$state_after\" after"
echo "kolven-viewer on this system: $state_after (unchanged)"
