#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
cd "$(dirname "$0")"
source tools/setup.sh
velorin_install "${VELORIN_PACKAGES[@]}" "${VELORIN_TEST_PACKAGES[@]}"
velorin_build build -DVELORIN_TESTS=ON -DVELORIN_BENCH=ON
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
