#!/usr/bin/env bash
# Builds the unit test programs with the Debian cross toolchain to run on
# Windows itself, not under Wine, into a build tree of their own:
#
#   bash tools/windows_tests.sh [BUILD_DIR]     # default build/windows-tests
#
# The programs land in BUILD_DIR/tests/*_tests.exe. On Windows each runs as
# it is (tests/windows/run_unit_tests.ps1 runs them all); the tests that read
# files of the source tree find it through the environment variable
# ORU_SOURCE_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/windows-tests}
cmake -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DORU_NATIVE_TESTS=ON >/dev/null
cmake --build "$build" --target unit_test_programs -j"$(nproc)" >/dev/null
ls "$build"/tests/*_tests.exe
