#!/usr/bin/env bash
# The timing table: tools/audio-timing.sh idle and with every core busy, as
# root and as an ordinary user, default settings, each run with its own
# plain-client reference. Prints one row per run and keeps every run's full
# report, recording and logs in the output folder.
#
#   bash tools/audio-timing-table.sh BUILD_DIR [--user USER] [--out DIR] [-- options for audio-timing.sh]
#
# --user  the ordinary user (default nobody); it gets no realtime priority
# --out   where the reports go (default: a new folder under /tmp)
# Run as root. On a quiet machine the "idle" rows mean idle.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=""
user=nobody
out=""
pass=()
while [ $# -gt 0 ]; do
    case $1 in
        --user) user=$2; shift ;;
        --out) out=$2; shift ;;
        --) shift; pass=("$@"); break ;;
        -*) echo "audio-timing-table: unknown option $1" >&2; exit 2 ;;
        *) build=$1 ;;
    esac
    shift
done
build=${build:-build}
[[ $build = /* ]] || build="$root/$build"
[ "$(id -u)" -eq 0 ] || { echo "audio-timing-table: run it as root (it also runs as $user)" >&2; exit 2; }
out=${out:-$(mktemp -d /tmp/velorin-timing-table.XXXXXX)}
mkdir -p "$out"
chmod 755 "$out"
# Built once here, as root: the ordinary user's runs use the same program.
cmake --build "$build" --target audio_timing >/dev/null

field() {   # field NAME FILE: a value from the report's "row:" line
    sed -n 's/^row:.* '"$1"'=\([-0-9.]*\).*/\1/p' "$2" | head -1
}

printf '| user | load | load average (1 min, during) | reference (pacat clean at) | key→sound p50 | key→sound p99 | notes gapped | drum p99 vs grid | drum drop-outs (recording / server) | shift after a drop-out | synth buffer at the end | buffer steps for: ran dry / near misses / clean stretch |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|---|\n'
for who in root "$user"; do
    for load in "" --load; do
        name="${who}${load:+-load}"
        report="$out/$name.txt"
        # The recording and logs of each run, for a closer look (analyse with
        # AUDIO_TIMING_DEBUG=1 audio_timing analyse DIR).
        mkdir -p "$out/$name"
        chown "$who" "$out/$name"
        if [ "$who" = root ]; then
            bash "$root/tools/audio-timing.sh" "$build" $load --keep "$out/$name" "${pass[@]}" >"$report" 2>&1 || true
        else
            # The ordinary user cannot write the build; TMPDIR for its work folder.
            runuser -u "$who" -- env TMPDIR=/tmp bash "$root/tools/audio-timing.sh" "$build" $load --keep "$out/$name" \
                "${pass[@]}" >"$report" 2>&1 || true
        fi
        if ! grep -q '^row:' "$report"; then
            printf '| %s | %s | failed: see %s |\n' "$who" "${load:-idle}" "$report"
            continue
        fi
        avg=$(sed -n 's/.*load average \([0-9.]*\) [0-9.]* [0-9.]* (before) \([0-9.]*\) .*/\1 → \2/p' "$report")
        ref=$(sed -n 's/.*the smallest clean latency is \(.*\) ms$/\1/p' "$report")
        server=$(sed -n "s/.*the synth's stream \([0-9]*\),.*/\1/p" "$report")
        buffer=$(sed -n 's/^keys: output \([^,]*\), buffer \([0-9]*\) frames.*latency \([0-9.]*\) ms.*/\2 frames, \3 ms/p' "$report")
        # What each change of the synth's buffer went by, as the output said it.
        steps() { grep -c "^Synth output buffer: .*($1)" "$report" || true; }
        printf '| %s | %s | %s | %s ms | %s ms | %s ms | %s | %s ms | %s / %s | %s ms | %s | %s / %s / %s |\n' "$who" \
            "${load:-idle}" "$avg" "$ref" "$(field key_p50 "$report")" "$(field key_p99 "$report")" \
            "$(field key_gaps "$report")" "$(field grid_p99 "$report")" "$(field dropouts "$report")" "$server" \
            "$(field shift "$report")" "$buffer" "$(steps "the stream ran dry")" "$(steps "near misses kept coming")" \
            "$(steps "a clean stretch")"
    done
done
echo
echo "Reports: $out"
