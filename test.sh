#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when any step or any test fails.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
# A PostgreSQL of its own for the server back-end tests (label pg), stopped
# however the run ends.
eval "$(./scripts/pgtest.sh start)"
trap './scripts/pgtest.sh stop "$WEXMORA_PG_DIR"' EXIT
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@"
