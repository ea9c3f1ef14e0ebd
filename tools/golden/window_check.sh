#!/bin/sh
# Real-window check: draws the reference scene in an X window under Xvfb, screenshots the
# screen from outside and compares the window's area with the reviewed golden image.
#   tools/golden/window_check.sh BUILD_DIR [OUT_DIR]
set -eu
BUILD=${1:?build folder}
OUT=${2:-$BUILD/window-check}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$OUT"
cat > "$OUT/run.sh" <<EOS
#!/bin/sh
"$BUILD/tools/golden/brelm_render_window_check" "$ROOT/tests/engine/render/fixtures" "$OUT/readback.png" 4 &
PID=\$!
sleep 2
import -window root "$OUT/screen.png"
GEOM=\$(xwininfo -root -tree | grep '"Brelm Match"' | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1)
echo "\$GEOM" > "$OUT/geometry.txt"
wait \$PID
EOS
chmod +x "$OUT/run.sh"
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" "$OUT/run.sh"
GEOM=$(cat "$OUT/geometry.txt")
convert "$OUT/screen.png" -crop "$GEOM" +repage "$OUT/window.png"
echo "window $GEOM"
printf 'screenshot vs golden, differing pixels: '
compare -metric AE "$OUT/window.png" "$ROOT/tests/golden/render/reference_scene.png" null: 2>&1 || true
echo
printf 'read-back vs golden, differing pixels: '
compare -metric AE "$OUT/readback.png" "$ROOT/tests/golden/render/reference_scene.png" null: 2>&1 || true
echo
