#!/usr/bin/env bash
# Developer tool: pictures of the module's windows as a user sees them, under
# Xvfb with a window manager. screenshots.sh BUILD_DIR OUT_DIR [STYLE] [SCALE]
# Starts the host with the report form open (non-modal) on a demo plant and
# leaves Xvfb running on DISPLAY :97 for xdotool; take pictures with
#   DISPLAY=:97 xwd -root -silent | xwdtopnm | pnmtopng > FILE.png
# and stop it with: screenshots.sh stop
set -euo pipefail
if [ "${1:-}" = stop ]; then
  for f in /tmp/norva-shots.pids; do [ -f "$f" ] && kill $(cat "$f") 2>/dev/null || true; rm -f "$f"; done
  exit 0
fi
BUILD="$(cd "${1:?build dir}" && pwd)"
OUT="${2:?output dir}"
STYLE="${3:-Fusion}"
SCALE="${4:-1}"
mkdir -p "$OUT"
Xvfb :97 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
echo $! > /tmp/norva-shots.pids
sleep 1
DISPLAY=:97 openbox >/dev/null 2>&1 &
echo $! >> /tmp/norva-shots.pids
"$BUILD/bin/norva-demo-db" --out "$OUT/demo.db" --force >/dev/null
sleep 1
DISPLAY=:97 QT_SCALE_FACTOR="$SCALE" "$BUILD/bin/norva-host" -style "$STYLE" --connect "$OUT/demo.connection" \
  --open nonmodal >"$OUT/host.log" 2>&1 &
echo $! >> /tmp/norva-shots.pids
sleep 3
