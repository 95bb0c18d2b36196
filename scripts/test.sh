#!/usr/bin/env bash
# Builds Tavik (debug, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test through CTest, then the fidelity sweep in the release
# build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1
ctest --preset debug -j "$(nproc)"
# The fidelity sweep in full, once, in the release build: its own program
# (label `sweep`); the sanitizer build above ran a slice of it.
cmake --preset release
cmake --build --preset release --target test_fidelity_sweep
ctest --test-dir build/release -L sweep --output-on-failure
