#!/usr/bin/env bash
# Installs what the program needs, builds only the program, installs it for
# this user (~/.local/bin/velorin, so the desktop's menu entry and file types
# name a program that stays where it is) and starts the installed program
# (arguments are passed on). The program starts in the folder this script
# was called from, so relative paths in the arguments
# (../velorin/run.sh --audio-file take.wav tune.did) mean what they say there.
set -euo pipefail
checkout=$(cd "$(dirname "$0")" && pwd)
prefix="$HOME/.local"
(
  cd "$checkout"
  source tools/setup.sh
  velorin_install "${VELORIN_PACKAGES[@]}"
  velorin_forget_moved_build build
  if [ ! -f build/build.ninja ]; then
    # About 11 minutes of processor time, spread over the cores (see README).
    cores=$(nproc)
    echo "Building Velorin for the first time: about $(( (11 + cores - 1) / cores )) minutes" \
      "on this machine's $cores cores, longer while it is busy; later starts rebuild only what changed."
  fi
  velorin_build build -DVELORIN_TESTS=OFF -DVELORIN_BENCH=OFF -- velorin
  cmake --install build --prefix "$prefix" >/dev/null
)
exec "$prefix/bin/velorin" "$@"
