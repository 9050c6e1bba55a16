#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velorin (arguments are passed on).
cd "$(dirname "$0")"
source tools/setup.sh
velorin_install "${VELORIN_PACKAGES[@]}" "${VELORIN_TEST_PACKAGES[@]}"
velorin_build build >/dev/null
exec ./build/velorin "$@"
