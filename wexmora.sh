#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the embedded
# SQLite catalogue.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program and what it links; ./test.sh builds the tests and benchmarks.
cmake --build "$BUILD_DIR" -j "$(nproc)" --target wexmora

# The folders shared by every user of the workstation (the catalogue, the
# shared options) lie under /var/lib/wexmora; a user who may not write there
# gets a folder of their own.
if [ -z "${WEXMORA_COMMON_ROOT:-}" ] && ! { mkdir -p /var/lib/wexmora 2>/dev/null && [ -w /var/lib/wexmora ]; }; then
  export WEXMORA_COMMON_ROOT="${XDG_DATA_HOME:-$HOME/.local/share}/wexmora"
  echo "Shared folders: $WEXMORA_COMMON_ROOT (/var/lib/wexmora is not writable)"
fi

exec "$BUILD_DIR/source/shell/wexmora" "$@"
