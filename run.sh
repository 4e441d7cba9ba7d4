#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (optionally with a file).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/configure.sh "$BUILD_DIR"
cmake --build "$BUILD_DIR" --target lumetra
exec "$BUILD_DIR/lumetra" "$@"
