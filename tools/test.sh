#!/usr/bin/env bash
# Builds Oru Quelt with its tests and runs every test (unit tests under Wine,
# end-to-end tests of the installed program, picture and language-file checks).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/tools/build.sh"
cd "$here"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
