#!/usr/bin/env bash
# Installs what the game needs, builds it and runs every test. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
tools/check-package.sh
