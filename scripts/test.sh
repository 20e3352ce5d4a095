#!/usr/bin/env bash
# Builds everything (the shipped 32-bit Kavrel.exe and the 64-bit build with its tests)
# and runs every test under Wine. Installs what is missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh

cmake --workflow --preset win32-release
cmake --preset win64
cmake --build --preset win64

scripts/ctest-wine.sh build/win64
