#!/usr/bin/env bash
# Installs what the build needs, builds the program and its desktop files,
# and makes the Debian package build/package/velorin_VERSION_ARCH.deb
# (install it with: sudo apt install ./build/package/velorin_*.deb).
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
cd "$checkout"
source tools/setup.sh
velorin_install "${VELORIN_PACKAGES[@]}" "${VELORIN_PACKAGE_PACKAGES[@]}"
velorin_build build -DVELORIN_TESTS=OFF -DVELORIN_BENCH=OFF -- velorin package_tree
(cd build && cpack -G DEB)
echo "The package: $(ls "$checkout"/build/package/velorin_*.deb)"
