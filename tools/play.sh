#!/usr/bin/env bash
# Builds the game and starts it: the window on the first scene when a display is available,
# otherwise the headless driver on the lobby script (or on the script given: tools/play.sh FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target game
cd "$root"
if [ $# -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$build/app/game"
fi
script=${1:-"$root/data/scripts/lobby.script"}
if [ $# -eq 0 ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the headless driver on $script." >&2
  echo "Under a virtual display: xvfb-run -a tools/play.sh" >&2
fi
exec "$build/app/game" --headless --script "$script"
