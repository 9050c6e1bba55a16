# Sourced by run.sh and test.sh: installs the Debian packages Velorin needs
# when any is missing, then configures and builds into build/.
set -euo pipefail

VELORIN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev
  libfluidsynth-dev fluid-soundfont-gm librtmidi-dev libxcb-xkb-dev libpulse-dev libsndfile1-dev libpng-dev
  libfontconfig-dev libzip-dev
  fonts-noto-cjk qt6-translations-l10n
  # lupdate and lrelease: the user texts go through Qt's translation system.
  qt6-tools-dev qt6-l10n-tools
  # RtMidi's JACK library in the form the JACK server of the tests comes
  # with; the other form would make installing that server remove RtMidi.
  libjack-jackd2-dev
)
# The X server, key presses and repeat settings of the held-key test; a JACK
# server (dummy driver, no sound card) for the MIDI input and port tests; the
# desktop's own tools that check the entry and the file types; two independent
# MIDI file readers and writers for the exports and imports; a PDF text
# reader for the sheets' text.
VELORIN_TEST_PACKAGES=(
  libgtest-dev xvfb xdotool x11-xserver-utils jackd2
  desktop-file-utils xdg-utils shared-mime-info libglib2.0-bin
  python3-mido midicsv poppler-utils
  # Music files written by other programs for the score readers: MIDI from
  # ABC tunes, MusicXML and MIDI from MuseScore 3 run headless.
  abcmidi musescore3
  # The Debian package's test: cpack's dependency list (dpkg-shlibdeps),
  # the AppStream check, the manual page's rendering, Debian's package check.
  dpkg-dev appstream man-db lintian
)
# What ./package.sh needs beyond the program's packages: cpack reads the
# package's dependencies from the libraries the program links.
VELORIN_PACKAGE_PACKAGES=(dpkg-dev)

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

# velorin_forget_moved_build DIR
# A checkout moved or copied elsewhere brings along a build folder made for
# the old place, which CMake refuses to use: such a folder starts afresh.
velorin_forget_moved_build() {
  local dir=$1 made_for
  [ -f "$dir/CMakeCache.txt" ] || return 0
  made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt")
  if [ "$(cd "$made_for" 2>/dev/null && pwd -P)" != "$(pwd -P)" ]; then
    echo "$dir/ was built for ${made_for:-another folder}; building afresh here."
    rm -rf "$dir"
  fi
}

# velorin_progress: on a terminal, shows ninja's progress as one line that
# counts up and passes every other line (warnings, errors) through; anywhere
# else (a log, CI) passes everything as it is.
velorin_progress() {
  if [ ! -t 1 ]; then
    cat
    return 0
  fi
  local line counting=0
  while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
      printf '\r\033[KBuilding: %d%% (%s of %s steps)' \
        $((BASH_REMATCH[1] * 100 / BASH_REMATCH[2])) "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      counting=1
    elif [ "$line" != "ninja: no work to do." ]; then
      if [ $counting -eq 1 ]; then printf '\n'; counting=0; fi
      printf '%s\n' "$line"
    fi
  done
  if [ $counting -eq 1 ]; then printf '\n'; fi
  return 0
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
  velorin_forget_moved_build "$dir"
  cmake -S . -B "$dir" -G Ninja -DVELORIN_WERROR=$werror "${options[@]}" >/dev/null
  # (The progress line reads ninja's own status format.)
  NINJA_STATUS='[%f/%t] ' cmake --build "$dir" --parallel "$(nproc)" ${targets[@]:+--target "${targets[@]}"} 2>&1 |
    velorin_progress
}
