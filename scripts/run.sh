#!/usr/bin/env bash
# Builds Tavik (release) and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tavik
exec ./build/release/app/tavik "$@"
