#!/usr/bin/env bash
# Builds Kavrel and runs it. These machines cannot run 32-bit programs, so this runs the
# 64-bit build (the same program) under Wine, in a throwaway prefix. With a display the
# window opens there; without one it runs inside Xvfb, presses Scan, saves a screenshot
# of the screen and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh run
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target Kavrel kavrel_press_scan

exe="$root/build/win64/app/Kavrel.exe"
press="$root/build/win64/tests/kavrel_press_scan.exe"
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh

if [ -n "${DISPLAY:-}" ]; then
  kavrel_prefix_start x11
  "$WINELOADER" "$exe"
  exit 0
fi

shot="$root/build/kavrel-screenshot.png"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
kavrel_prefix_start x11
trap 'kavrel_prefix_cleanup; kill $xvfb 2>/dev/null || true' EXIT

"$WINELOADER" "$exe" </dev/null >/dev/null 2>&1 &
# Waits for the window, presses Scan and waits for the Scan to finish.
"$WINELOADER" "$press" 30
sleep 1
import -display "$display" -window root "$shot"
echo "Kavrel ran in Xvfb; Scan was pressed. Screenshot: $shot"
