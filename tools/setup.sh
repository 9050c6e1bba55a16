# Sourced by run.sh and test.sh: installs the Debian packages Velorin needs
# when any is missing, then configures and builds into build/.
set -euo pipefail

VELORIN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev
  libfluidsynth-dev fluid-soundfont-gm librtmidi-dev libxcb-xkb-dev
  fonts-noto-cjk qt6-translations-l10n
)
# The X server, key presses and repeat settings of the held-key test.
VELORIN_TEST_PACKAGES=(libgtest-dev xvfb xdotool x11-xserver-utils)

velorin_install() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# velorin_build DIR [cmake options...] [-- targets...]
# Configures every time, so a folder configured earlier takes the options of
# this call (CI's -Werror among them); with nothing changed that is quick.
velorin_build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift && targets=("$@")
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B "$dir" -G Ninja -DVELORIN_WERROR=$werror "${options[@]}" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)" ${targets[@]:+--target "${targets[@]}"}
}
