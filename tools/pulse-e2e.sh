#!/usr/bin/env bash
# End-to-end check of the path users have: the built-in synth plays through
# its own PulseAudio stream into a private PulseAudio server with a null
# sink, the sink's monitor is recorded, and the recording must hold sound
# where the notes were played and near-silence between them. Then the server
# is restarted while the synth plays on: the notes after the restart must
# be heard from the new server.
#   bash tools/pulse-e2e.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/private-pulse.sh"
build=${1:-build}
[[ $build = /* ]] || build="$root/$build"

fail() {
    echo "pulse-e2e: FAIL: $*" >&2
    exit 1
}

for tool in pulseaudio parec pactl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages pulseaudio, pulseaudio-utils)"
done
[ -f "$build/build.ninja" ] || fail "no build in $build"
player="$build/tests/synth_play"
# The full build makes it; build it here only when it is missing.
if [ ! -x "$player" ]; then
    cmake --build "$build" --target synth_play >/dev/null || fail "synth_play did not build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-pulse.XXXXXX")
server_pid=""
recorder_pid=""
cleanup() {
    # Only the processes started here, by their ids.
    [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    [ -n "$recorder_pid" ] && wait "$recorder_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
# Everything below talks to the private server only, and keeps its files
# (cookies, settings) in the work folder whoever runs it.
export XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/run/native"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" VELORIN_HOME="$work/home/velorin"
unset VELORIN_AUDIO_FILE VELORIN_MIDI_TRACE

start_server() {   # start_server LOG
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
        -L "module-null-sink sink_name=nullsink rate=44100 channels=2" \
        </dev/null >"$1" 2>&1 &
    server_pid=$!
    pulse_wait_for_server "$server_pid" "$1"
    echo "pulse-e2e: private PulseAudio server up (pid $server_pid)"
}
start_recorder() {   # start_recorder CAPTURE
    parec -d nullsink.monitor --format=s16le --rate=44100 --channels=2 --raw "$1" </dev/null 2>"$work/parec.log" &
    recorder_pid=$!
    # Half a second of audio on disk.
    pulse_wait_for_recording "$recorder_pid" "$1" 88200 "$work/parec.log"
}
stop() {   # stop PID
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
check_capture() {   # check_capture CAPTURE NOTES WHAT [midway]
    if ! "$player" check "$1" "$2" ${4:-}; then
        cp "$1" "$build/pulse-e2e-capture.raw" 2>/dev/null &&
            echo "pulse-e2e: recording kept in $build/pulse-e2e-capture.raw (raw s16le, 2 channels, 44100 Hz)" >&2
        fail "$3"
    fi
}

start_server "$work/server.log"
start_recorder "$work/capture.raw"
if ! "$player" play </dev/null; then
    fail "the built-in synth could not play into PulseAudio"
fi
sleep 0.5
stop "$recorder_pid"
recorder_pid=""
check_capture "$work/capture.raw" 3 "the recording does not match the notes played"

# The server goes away 3.5 s into ten notes (the first is at 2.5 s, then
# one every 2 s) and a new one starts on the same socket: the synth connects
# again within a second or two, so the notes from 6.5 s on are heard. Three
# of them must be recorded; the rest leave room for a slow recorder start.
echo "pulse-e2e: restarting the server while the synth plays"
"$player" play 10 </dev/null >"$work/player.log" 2>&1 &
player_pid=$!
sleep 3.5
stop "$server_pid"
start_server "$work/server2.log"
start_recorder "$work/capture2.raw"
wait "$player_pid" || { cat "$work/player.log" >&2; fail "the synth did not play on across the restart"; }
sleep 0.5
stop "$recorder_pid"
recorder_pid=""
# The recorder may start in the middle of a note.
check_capture "$work/capture2.raw" 3 "no sound from the synth after the server came back" midway
echo "pulse-e2e: PASS"
