#!/usr/bin/env bash
# Builds Tavik (debug, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test through CTest (the fidelity sweep as a slice; the whole
# sweep runs in the release build with scripts/sweep.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
ctest --preset debug -j "$(nproc)"
