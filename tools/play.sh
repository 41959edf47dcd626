#!/usr/bin/env bash
# Builds the game and starts it. Until the window exists this runs the headless driver on the
# demo script; pass another script to run that instead: tools/play.sh path/to/script
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target game
script=${1:-"$root/data/scripts/demo.script"}
exec "$build/app/game" --headless --script "$script"
