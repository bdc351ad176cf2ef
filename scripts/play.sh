#!/usr/bin/env bash
# Installs what is missing, builds the game and its assets, and runs it: in a window when a
# display is present, otherwise a short headless demo whose screenshots land in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD_TYPE=Release scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/tilvanor "$@"
fi
echo "play: no display found; running the headless demo (screenshots in out/)"
mkdir -p out
build/tilvanor --headless --screenshots out --write-dir out/data --script scripts/demo.txt "$@"
ls out/*.png
