# Sourced by tools/pulse-e2e.sh and tools/audio-timing.sh: waiting for the
# private PulseAudio server they start, and for its recorder to really record.
# Both expect a fail() of the calling script.

# pulse_wait_for_server SERVER_PID SERVER_LOG
pulse_wait_for_server() {
    local pid=$1 log=$2
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    tail -20 "$log" >&2
    fail "the private PulseAudio server did not start"
}

# pulse_wait_for_recording RECORDER_PID CAPTURE_FILE BYTES RECORDER_LOG
# Play only once the recorder has BYTES on disk: on a loaded machine parec
# can take seconds to connect.
pulse_wait_for_recording() {
    local pid=$1 file=$2 bytes=$3 log=$4
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        [ "$(stat -c %s "$file" 2>/dev/null || echo 0)" -ge "$bytes" ] && return 0
        sleep 0.1
    done
    cat "$log" >&2
    fail "the recorder did not start"
}
