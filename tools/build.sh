#!/usr/bin/env bash
# Configures, builds and stages Oru Quelt into build/stage (the install tree).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
cmake --preset release -B build >/dev/null
cmake --build build -j"$(nproc)"
cmake --install build --prefix build/stage >/dev/null
