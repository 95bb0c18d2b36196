#!/usr/bin/env bash
# Builds the release configuration's fidelity sweep and runs it whole (label
# `sweep`): every preset's image with bytes changed one at a time, opened and
# saved, and read from the simulated radio and written back, with no edit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target test_fidelity_sweep
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/release -L sweep --output-on-failure
