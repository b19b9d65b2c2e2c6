#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when any step or any test fails.
set -euo pipefail
cd "$(dirname "$0")"

# --sanitize (first argument): the same build and tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, in a folder of its own.
SANITIZE=
if [ "${1:-}" = --sanitize ]; then SANITIZE=1; shift; fi

./scripts/deps.sh

# What the checkout holds outside the build folders, to tell at the end
# whether the run wrote into it.
checkout_files() {
  find . \( -path ./.git -o -path './build' -o -path './build-*' -o -path ./out -o -path ./.cache \) -prune \
    -o \( -type f -o -type l \) -printf '%P\t%s\t%T@\n' | LC_ALL=C sort
}
before=$(checkout_files)

BUILD_DIR=${BUILD_DIR:-build${SANITIZE:+-sanitize}}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SANITIZE:+-DWEXMORA_SANITIZE=ON}
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
if [ -n "$SANITIZE" ]; then
  # The first fault ends the program with its stack, which fails the test.
  # Leaks are not checked: the program and the script engine leave objects
  # of the whole run behind at exit, and fontconfig and the ODBC driver leak
  # on their own, so a leak report would not point at a fault of one test.
  export ASAN_OPTIONS=halt_on_error=1:check_initialization_order=1:detect_leaks=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi
# A PostgreSQL of its own for the server back-end tests (label pg), stopped
# however the run ends.
eval "$(./scripts/pgtest.sh start)"
# Each test program makes its folders under this one; a test that dies
# before cleaning up leaves nothing behind either.
export TMPDIR
TMPDIR=$(mktemp -d /tmp/wexmora-tests.XXXXXX)
trap './scripts/pgtest.sh stop "$WEXMORA_PG_DIR"; rm -rf "$TMPDIR"' EXIT
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" "$@" || status=$?

changed=$(comm -3 <(echo "$before") <(checkout_files) | sed 's/^\t//' | cut -f1 | LC_ALL=C sort -u)
if [ -n "$changed" ]; then
  echo "The test run made, changed or removed these files of the checkout (outside the build folders):" >&2
  echo "$changed" | sed 's/^/  /' >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
