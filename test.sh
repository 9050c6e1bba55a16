#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Arguments go to
# ctest, which runs in the folder this script was called from, so a path
# among them (--output-log run.txt) means what it says there.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
(
  cd "$checkout"
  source tools/setup.sh
  velorin_install "${VELORIN_PACKAGES[@]}" "${VELORIN_TEST_PACKAGES[@]}"
  velorin_build build -DVELORIN_TESTS=ON -DVELORIN_BENCH=ON
)
exec ctest --test-dir "$checkout/build" --output-on-failure --parallel "$(nproc)" "$@"
