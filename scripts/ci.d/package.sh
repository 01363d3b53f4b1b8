#!/usr/bin/env bash
# Builds the Debian package, installs it, and starts the installed display
# headless: it must show the built-in sample document (39 rows) and quit with
# status 0 on SIGTERM. The package is removed again if it was not installed
# before.
set -euo pipefail
root="${ROOT:?}"
jobs="${JOBS:-2}"
build="$root/build-package"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKOLVEN_BUILD_TESTS=OFF -DKOLVEN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/kolven-viewer_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/kolven-viewer_*.deb)"
echo "built $(basename "$deb")"
dpkg-deb -I "$deb" | sed -n '/Depends/p'

if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$root/packaging/fr.kolven.KOLVENViewer.metainfo.xml"
fi

was_installed=no
dpkg-query -W -f='${Status}' kolven-viewer 2>/dev/null | grep -q "install ok installed" && was_installed=yes
cleanup() {
  if [ "$was_installed" = no ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq kolven-viewer >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
for installed in /usr/bin/kolven-viewer /usr/bin/kolven-feed \
    /usr/share/applications/fr.kolven.KOLVENViewer.desktop \
    /usr/share/metainfo/fr.kolven.KOLVENViewer.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/kolven-viewer.png \
    /usr/lib/systemd/user/kolven-viewer.service; do
  [ -e "$installed" ] || { echo "FAIL: $installed is not installed" >&2; exit 1; }
done
grep -qx "ExecStart=/usr/bin/kolven-viewer" /usr/lib/systemd/user/kolven-viewer.service ||
  { echo "FAIL: the user service does not start the installed display" >&2; exit 1; }
/usr/bin/kolven-feed --help >/dev/null

PYTHONPATH="$root/bench/lib" PYTHONDONTWRITEBYTECODE=1 timeout 120 python3 - <<'PY'
import re, sys, shutil
from hallrig.settings import isolated_settings
from hallrig.viewer import Viewer

settings = isolated_settings(display_advert=False)
viewer = Viewer("/usr/bin/kolven-viewer", settings, keep_all=True)
try:
    # The built-in sample ranking (4 categories and 2 team categories), on
    # the list once the window is up and has reported its height.
    def sample_on_screen(v):
        up = [i for i, l in enumerate(v.all_lines) if re.search(r"\|setScrollAreaHeight= [1-9]", l)]
        return bool(up) and any("|# rows: 39 " in l for l in v.all_lines[up[0]:])
    shown = viewer.wait_for(sample_on_screen, 60)
finally:
    status = viewer.terminate() if viewer.alive() else viewer.process.poll()
    shutil.rmtree(settings, ignore_errors=True)
print("installed viewer: sample document %s, exit status %s"
      % ("shown" if shown else "NOT shown", status))
if not shown or status != 0:
    print("\n".join(viewer.tail(40)))
    sys.exit(1)
PY
