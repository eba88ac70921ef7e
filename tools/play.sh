#!/usr/bin/env bash
# Installs what the game needs, builds it and opens the game's window. Safe to run again.
# Extra arguments go to the game (for example --headless --seconds 60, or --autoplay).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target shopkeeper
exec build/default/shopkeeper "$@"
