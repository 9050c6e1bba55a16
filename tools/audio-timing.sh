#!/usr/bin/env bash
# How well timed the sound is that a user hears. Starts a private PulseAudio
# server with a null sink (as tools/pulse-e2e.sh), records the sink's monitor
# with parec, and plays through the program's own sound path into it:
#   - all along, clock clicks from a plain PulseAudio client on the sink's
#     third channel (aux0), each logged with the moment its stream says it
#     plays: they place the recording on the monotonic clock the program's
#     sends are stamped with;
#   - a 16th-note drum pattern at 120 BPM on the step timer (device 0, the
#     built-in synth), with a quiet sustained pad so drop-outs show;
#   - stage keys sent from the main thread at irregular 300-600 ms gaps.
#   - then, as the reference for this machine at this moment, a plain
#     PulseAudio client (pacat) plays a steady tone at each of several
#     latencies; the smallest from which on its stream never ran dry is
#     printed.
# Then prints: drum hits against the grid (p50 / p99 / max deviation, fitted
# period, missing steps, extra onsets, drop-outs, the shift a drop-out left
# behind), key to sound (p50 / p90 / p99 / max, notes with gaps), the
# reference, and the load average at each stage. It measures; it does not
# pass or fail.
#
#   bash tools/audio-timing.sh BUILD_DIR [--load] [--buffer FRAMESxCOUNT] [--learned FRAMES] [--seconds N]
#        [--keys N] [--ref-seconds N] [--ref-latencies "MS MS ..."] [--keep DIR]
#
# --load     keep both cores busy (one busy loop per core, normal priority) while playing
# --buffer   the synth's output buffer for this run (settings Sound/PeriodSize
#            and Sound/Periods), e.g. 256x2; default: the program's default
# --learned  start the adaptive buffer at FRAMES, as if an earlier run had
#            learned that size (setting Sound/AdaptiveBufferFrames)
# --seconds  length of the drum run (default 30)
# --keys     number of keys (default 30)
# --ref-seconds    length of each reference tone (default 10)
# --ref-latencies  the reference's latencies in ms (default "5 10 15 20 30 40 60")
# --keep     copy the recording, logs and server log into DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/private-pulse.sh"
build=""
load=""
seconds=30
keys=30
keep=""
buffer=""
learned=""
ref_seconds=10
ref_latencies="5 10 15 20 30 40 60"
while [ $# -gt 0 ]; do
    case $1 in
        --load) load=yes ;;
        --buffer) buffer=$2; shift ;;
        --learned) learned=$2; shift ;;
        --seconds) seconds=$2; shift ;;
        --keys) keys=$2; shift ;;
        --ref-seconds) ref_seconds=$2; shift ;;
        --ref-latencies) ref_latencies=$2; shift ;;
        --keep) keep=$2; shift ;;
        -*) echo "audio-timing: unknown option $1" >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
build=${build:-build}
if [ -n "$buffer" ] && ! [[ $buffer =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "audio-timing: --buffer takes FRAMESxCOUNT, e.g. 256x2" >&2
    exit 2
fi
if [ -n "$learned" ] && ! [[ $learned =~ ^[0-9]+$ ]]; then
    echo "audio-timing: --learned takes a number of frames, e.g. 991" >&2
    exit 2
fi
[[ $build = /* ]] || build="$root/$build"

fail() {
    echo "audio-timing: $*" >&2
    exit 1
}

# The server, its clients, and the headers the recorder is built with.
missing=()
for pkg in pulseaudio pulseaudio-utils libpulse-dev; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$(id -u)" -eq 0 ] || fail "missing packages: ${missing[*]} (install them as root)"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[ -f "$build/build.ninja" ] || fail "no build in $build"
tool="$build/tools/audio-timing/audio_timing"
if [ ! -x "$tool" ] || [ -w "$build" ]; then
    cmake --build "$build" --target audio_timing >/dev/null || fail "audio_timing did not build"
fi
[ -x "$tool" ] || fail "no $tool (configure $build with libpulse-dev installed)"

work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-timing.XXXXXX")
server_pid=""
recorder_pid=""
clicks_pid=""
load_pids=()
stop_load() {
    for pid in "${load_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    load_pids=()
}
cleanup() {
    # Only the processes started here, by their ids.
    stop_load
    [ -n "$clicks_pid" ] && kill "$clicks_pid" 2>/dev/null || true
    [ -n "$clicks_pid" ] && wait "$clicks_pid" 2>/dev/null || true
    [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null || true
    [ -n "$recorder_pid" ] && wait "$recorder_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/run/native"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" VELORIN_HOME="$work/home/velorin"
unset VELORIN_AUDIO_FILE VELORIN_MIDI_TRACE
# The program's settings file under VELORIN_HOME (organization and application "Velorin").
settings=""
[ -n "$buffer" ] && settings+=$(printf 'PeriodSize=%s\nPeriods=%s\n' "${buffer%x*}" "${buffer#*x}")$'\n'
[ -n "$learned" ] && settings+="AdaptiveBufferFrames=$learned"$'\n'
if [ -n "$settings" ]; then
    mkdir -p "$VELORIN_HOME/Velorin"
    printf '[Sound]\n%s' "$settings" >"$VELORIN_HOME/Velorin/Velorin.ini"
fi

# Debug level, because that is where the server reports a stream running dry.
# No rewinds: a rewind makes the null sink render a stretch again, and its
# monitor would then hold both the first rendering and the second, so the
# recording would no longer be what was played, frame for frame. A third
# channel, aux0, that only the clock clicks play into.
channels="channels=3 channel_map=front-left,front-right,aux0"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no --log-level=debug \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/run/native" \
    -L "module-null-sink sink_name=nullsink rate=44100 $channels norewinds=1" \
    </dev/null >"$work/server.log" 2>&1 &
server_pid=$!
pulse_wait_for_server "$server_pid" "$work/server.log"

parec -d nullsink.monitor --format=s16le --rate=44100 --channels=3 --channel-map=front-left,front-right,aux0 \
    --raw "$work/capture.raw" </dev/null 2>"$work/record.log" &
recorder_pid=$!
pulse_wait_for_recording "$recorder_pid" "$work/capture.raw" 132300 "$work/record.log"

if [ -n "$load" ]; then
    for _ in $(seq "$(nproc)"); do
        sha256sum /dev/zero >/dev/null 2>&1 &
        load_pids+=($!)
    done
fi
loadavg_before=$(cut -d' ' -f1-3 /proc/loadavg)
log_start=$(wc -l <"$work/server.log")

"$tool" clicks "$work/clicks.txt" </dev/null 2>"$work/clicks.log" &
clicks_pid=$!
sleep 1
kill -0 "$clicks_pid" 2>/dev/null || { cat "$work/clicks.log" >&2; fail "the clock clicks did not start"; }
"$tool" drums "$work/drums.txt" "$seconds" </dev/null || fail "the drum run failed"
"$tool" keys "$work/keys.txt" "$keys" </dev/null || fail "the key run failed"

loadavg_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The reference, under the same load: a plain client's tone at each latency.
"$tool" tone "$work/tone.raw" "$ref_seconds" || fail "the reference tone was not made"
reference=""
reference_rows=()
for ms in $ref_latencies; do
    mark=$(wc -l <"$work/server.log")
    pacat --playback -d nullsink --raw --format=s16le --rate=44100 --channels=2 --latency-msec="$ms" \
        --stream-name="reference $ms ms" <"$work/tone.raw" 2>>"$work/reference.log" ||
        fail "pacat did not play the reference tone (see $work/reference.log)"
    # Its stream running dry when the tone has ended is no drop-out.
    dry=$(tail -n +"$((mark + 1))" "$work/server.log" | grep -c "Implicit underrun of 'reference $ms ms'" || true)
    reference_rows+=("$ms ms: $dry")
    # The smallest that stays clean: clean itself and at every larger latency
    # (one lucky clean run below a dirty one does not count).
    if [ "$dry" -eq 0 ]; then
        [ -n "$reference" ] || reference=$ms
    else
        reference=""
    fi
done
loadavg_reference=$(cut -d' ' -f1-3 /proc/loadavg)
stop_load
sleep 0.5
kill "$clicks_pid" 2>/dev/null || true
wait "$clicks_pid" 2>/dev/null || true
clicks_pid=""
sleep 0.3
kill "$recorder_pid" 2>/dev/null || true
wait "$recorder_pid" 2>/dev/null || true
recorder_pid=""

# One line per time a stream ran dry.
underruns=$(tail -n +"$log_start" "$work/server.log" | grep -c "Implicit underrun of 'Velorin" || true)
click_underruns=$(tail -n +"$log_start" "$work/server.log" | grep -c "Implicit underrun of 'clicks'" || true)
echo "audio-timing: user $(id -un), load ${load:-no}, load average $loadavg_before (before) $loadavg_after (after the program) $loadavg_reference (after the reference)"
echo "audio-timing: reference, a plain client's ${ref_seconds} s tone (pacat), its stream running dry at each latency: ${reference_rows[*]}"
echo "audio-timing: reference: the smallest clean latency is ${reference:-none of those} ms"
echo "audio-timing: underruns in the server log: the synth's stream $underruns, the clock clicks $click_underruns"
"$tool" analyse "$work"

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$work"/capture.raw "$work"/*.txt "$work"/*.log "$keep"/
    echo "audio-timing: recording and logs kept in $keep (capture.raw: s16le, 44100 Hz, 3 channels: left, right, clock clicks)"
fi
