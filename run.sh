#!/usr/bin/env bash
# Installs what the program needs, builds only the program, and starts
# Velorin (arguments are passed on).
cd "$(dirname "$0")"
source tools/setup.sh
velorin_install "${VELORIN_PACKAGES[@]}"
velorin_build build -DVELORIN_TESTS=OFF -DVELORIN_BENCH=OFF -- velorin >/dev/null
exec ./build/velorin "$@"
