#!/usr/bin/env bash
# Builds Oru Quelt and starts it under Wine, inside a Wine desktop with a
# taskbar so that its tray icon can be seen and clicked. Without a display
# the desktop runs on a virtual X server (Xvfb).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh"

export WINEPREFIX="$here/build/wine-run"
export WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (once)..."
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
# Wine's own fonts (fonts-wine), among them the Marlett of the caption
# buttons: Wine 8 on Debian does not read them where the package puts them,
# only from the prefix's Fonts folder.
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
for font in /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon; do
  [ -e "$font" ] && cp -n "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
done

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  sleep 1
  echo "No display: running on the virtual display $DISPLAY (screenshot: DISPLAY=$DISPLAY import -window root shot.png)"
fi
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "Starting Oru Quelt; end it with Exit in its tray menu (or Ctrl+C)."
cd "$here/build/stage"
wine explorer /desktop=OruQuelt,1024x768 OruQuelt.exe
wineserver -w
