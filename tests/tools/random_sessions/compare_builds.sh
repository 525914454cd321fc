#!/usr/bin/env bash
# Runs random sessions of the regression harness with two builds of geodraw-script side by
# side and compares everything they leave behind, byte for byte: the files of the program
# folder (PostScript pages, dumps, result files, the PNG images of save-diagram and
# save-legend, the exported PDF, SVG and PNG figures and their notes), standard output and
# error and the exit code. For a before/after check of a change on one machine, where both
# builds draw with the same fonts.
#
#   tests/tools/random_sessions/compare_builds.sh OLD_GEODRAW_SCRIPT NEW_GEODRAW_SCRIPT [N [FIRST]]
#
# N sessions (50 unless given) from seed FIRST (1 unless given). Each session is laid out by
# random_session (build/tests/random_session, or $RANDOM_SESSION) and run by each build in
# turn in the same folder, so that both see the same paths. The outputs stay in the folder
# printed at the end, one folder per build and seed. Exit code 0 when every session agrees,
# 1 when one differs, 2 for wrong arguments.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 4 ]; then
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
old="$(realpath "$1")"
new="$(realpath "$2")"
count="${3:-50}"
first="${4:-1}"
tool="${RANDOM_SESSION:-$root/build/tests/random_session}"
for exe in "$old" "$new" "$tool"; do
  [ -x "$exe" ] || { echo "not an executable: $exe" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/geodraw-compare-XXXXXX")"
runtime="$work/runtime"
mkdir -m 700 "$runtime"
mkdir "$work/old" "$work/new"

# One session run by one build in $work/run, then moved to $work/SIDE/seed-SEED.
run_side() {
  local side="$1" exe="$2" seed="$3"
  rm -rf "$work/run"
  "$tool" lay "$seed" "$work/run"
  local code=0
  (cd "$work/run/program" &&
    env XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.*=false' \
      LC_ALL=C.UTF-8 LANG=C.UTF-8 timeout 300 \
      "$exe" --folder "$work/run/program" "$work/run/session.gds" \
      > "$work/run/stdout.txt" 2> "$work/run/stderr.txt") || code=$?
  echo "$code" > "$work/run/exit.txt"
  mv "$work/run" "$work/$side/seed-$seed"
}

differing=0
for ((seed = first; seed < first + count; ++seed)); do
  run_side old "$old" "$seed"
  run_side new "$new" "$seed"
  if ! report="$(diff -r -q "$work/old/seed-$seed" "$work/new/seed-$seed" 2>&1)"; then
    differing=$((differing + 1))
    echo "session $seed differs:"
    while IFS= read -r line; do
      echo "  $line"
      # A short diff of a text; images and other binaries are named only.
      if [[ "$line" =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]]; then
        a="${BASH_REMATCH[1]}" b="${BASH_REMATCH[2]}"
        if grep -Iq . "$a" 2>/dev/null || [ ! -s "$a" ]; then
          diff -u "$a" "$b" | sed -n '3,22p' | sed 's/^/      /' || true
        fi
      fi
    done <<< "$report"
  fi
done
rm -rf "$runtime"
echo "$count sessions from seed $first: $((count - differing)) agree, $differing differ; outputs in $work"
[ "$differing" -eq 0 ]
