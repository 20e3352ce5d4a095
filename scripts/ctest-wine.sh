#!/usr/bin/env bash
# Runs CTest for a 64-bit build folder inside a throwaway Wine prefix set up first.
# Usage: scripts/ctest-wine.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
shift
# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
kavrel_prefix_start null "$build/tests/kavrel_wine_idle.exe"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 120 "$@"
