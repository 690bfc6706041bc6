#!/usr/bin/env bash
# Kills writers at random moments and checks that the next command finds every data file as it
# was before the action or as it is after it, and says what it rolled back when it did.
#   bash scripts/kill-test.sh [TRIES_PER_ACTION] [PRESET]
set -uo pipefail
cd "$(dirname "$0")/.."
tries="${1:-20}"
preset="${2:-medium}"
cli="$PWD/build/bin/soranowa-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

template="$work/template"
mkdir -p "$template"
"$cli" --prog-dir "$template" sample --preset "$preset" --seed 1 >/dev/null 2>&1
"$cli" --prog-dir "$template" special create 期末考査 --days 4 --dates 2/24,2/25,2/26,2/27 >/dev/null
"$cli" --prog-dir "$template" lessons export --out "$work/lessons.tsv" >/dev/null
# The list with every teacher's first lesson left out: a change of many records.
awk -F'\t' '$1 == "授業" && !seen[$2]++ { next } { print }' "$work/lessons.tsv" >"$work/in.tsv"
rm -rf "$template/変更履歴"

# The data files that an action may change, with their hashes (the lock and journal aside).
state() {
  (cd "$1" && find . -type f ! -name soranowa.lock ! -name soranowa.journal ! -path './変更履歴/*' \
    -print0 | sort -z | xargs -0 sha256sum)
}

declare -A actions=(
  [make]="make --steps 1-5 --seed 3"
  [lessons-import]="lessons import --in $work/in.tsv"
  [special-import]="special import 期末考査 --defaults"
  [proctor-assign]="proctor assign --seed 1 --fresh"
  [groups-place]="groups place 1-A"
)

total=0
bad=0
for name in make lessons-import special-import proctor-assign groups-place; do
  # The state after the action, once, undisturbed.
  rm -rf "$work/run" && cp -r "$template" "$work/run"
  before="$(state "$work/run")"
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  "$cli" --prog-dir "$work/run" ${actions[$name]} >/dev/null 2>&1
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  after="$(state "$work/run")"
  rolled=0
  asBefore=0
  asAfter=0
  for ((i = 1; i <= tries; i++)); do
    rm -rf "$work/run" && cp -r "$template" "$work/run"
    # shellcheck disable=SC2086
    "$cli" --prog-dir "$work/run" ${actions[$name]} >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v max="$took" -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.3f", rand() * max / 1000 }')"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    said="$("$cli" --prog-dir "$work/run" dump master 2>&1 >/dev/null)"
    now="$(state "$work/run")"
    total=$((total + 1))
    if [ "$now" = "$before" ]; then
      asBefore=$((asBefore + 1))
      case "$said" in *前の状態に戻しました*) rolled=$((rolled + 1)) ;; esac
    elif [ "$now" = "$after" ]; then
      asAfter=$((asAfter + 1))
    else
      bad=$((bad + 1))
      echo "$name try $i: the folder is neither as before nor as after" >&2
      diff <(echo "$before") <(echo "$now") | head -5 >&2
    fi
    if [ -e "$work/run/soranowa.journal" ]; then
      bad=$((bad + 1))
      echo "$name try $i: the journal is still there after the next command" >&2
    fi
  done
  echo "$name (${took} ms): $tries kills: as before $asBefore (rollback said $rolled), as after $asAfter"
done
echo "$total kills, $bad wrong"
[ "$bad" -eq 0 ]
