#!/usr/bin/env bash
# Peak resident memory and time of corvanel-format on a large generated style sheet of small rules,
# for each of its modes over a file: printing the composed sheet, --check, --entries, an edit
# printed, and the edits and the composing written back with --in-place.
#
#   bash bench/format-memory.sh [CORVANEL_FORMAT] [MEGABYTES]
#
# CORVANEL_FORMAT defaults to build-bench/corvanel-format, MEGABYTES to 200. The sheet is written to
# a temporary folder and removed afterwards. Each line gives the mode, the peak resident memory
# (/usr/bin/time's maximum resident set size), that peak divided by the file's size, and the
# elapsed time (and the exit status when it is not 0). Exits with 1 when a mode's peak reaches three times the file's size.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tool=${1:-$top/build-bench/corvanel-format}
megabytes=${2:-200}
[ -x "$tool" ] || { echo "no corvanel-format at $tool" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "this script needs /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sheet=$work/big.css

# Small rules, one a line, a comment every thousand rules; the last rules' names are the ones edited.
awk -v bytes=$((megabytes * 1024 * 1024)) 'BEGIN {
    size = 0
    for (i = 0; size < bytes; ++i) {
        if (i % 1000 == 0) {
            line = sprintf("/* block %d */", i / 1000)
            print line
            size += length(line) + 1
        }
        line = sprintf(".r%d { color: red }", i)
        print line
        size += length(line) + 1
    }
}' > "$sheet"
bytes=$(stat -c %s "$sheet")
rules=$(grep -c '^\.r' "$sheet")
echo "sheet: $bytes bytes, $rules rules"

measure() {
    local mode=$1
    shift
    local out
    /usr/bin/time -o "$work/time" -f '%M %e %x' "$tool" "$@" > /dev/null 2> "$work/stderr" || true
    out=$(tail -1 "$work/time")
    local kb seconds status
    read -r kb seconds status <<< "$out"
    awk -v mode="$mode" -v kb="$kb" -v bytes="$bytes" -v s="$seconds" -v status="$status" 'BEGIN {
        ratio = kb * 1024 / bytes
        over = (ratio >= 3) ? "  (3 x or more)" : ""
        failed = (status != 0) ? "  (exit status " status ")" : ""
        printf "%-34s peak %8.1f MB  %5.2f x the file  %6.2f s%s%s\n", mode, kb / 1024, ratio, s, over, failed
        exit (ratio >= 3)
    }' || over=1
}
over=0

measure "print" "$sheet"
measure "--check" --check "$sheet"
measure "--entries" --entries "$sheet"
measure "--set (printed)" --set .r5 'color: blue' "$sheet"
cp "$sheet" "$work/edit.css"
measure "--in-place --set --remove --rename" --in-place --set .r5 'color: blue' --remove .r7 --rename .r9 .renamed "$work/edit.css"
cp "$sheet" "$work/compose.css"
measure "--in-place (composed)" --in-place "$work/compose.css"
exit $over
