#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the embedded
# SQLite catalogue.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"

if [ -x "$BUILD_DIR/source/shell/wexmora" ]; then
  exec "$BUILD_DIR/source/shell/wexmora" "$@"
fi
echo "Built the Wexmora libraries; the program itself is not part of this build yet."
