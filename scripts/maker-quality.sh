#!/usr/bin/env bash
# Runs the whole maker (steps 1-5) with its optimisation on the demo schools and prints, per
# school and seed, the quality figures before and after it, tab-separated.
#   bash scripts/maker-quality.sh [SECONDS] [SEEDS] [PRESETS...]
# SECONDS: the optimisation budget (default 2); SEEDS: the last seed, from 1 (default 10);
# PRESETS: medium, large, large-tight, hard (default all four).
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-2}
seeds=${2:-10}
shift $(( $# > 2 ? 2 : $# )) || true
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(medium large large-tight hard)
cli=build/bin/soranowa-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'school\tseed\tseconds\tidle\tdays\truns\tspread\tload\tkept\n'
for preset in "${presets[@]}"; do
  name=${preset%-tight}
  tight=()
  [ "$preset" != "$name" ] && tight=(--tight)
  for seed in $(seq 1 "$seeds"); do
    dir="$work/$preset-$seed"
    mkdir -p "$dir"
    "$cli" --prog-dir "$dir" sample --preset "$name" --seed "$seed" "${tight[@]}" >/dev/null
    start=$(date +%s.%N)
    out=$("$cli" --prog-dir "$dir" make --steps 1-5 --seed "$seed" --quiet --optimize "$budget" 2>/dev/null || true)
    end=$(date +%s.%N)
    # "before→after" per figure, from the table the make command prints.
    row=$(printf '%s\n' "$out" | awk -F'\t' '
      /^品質\t/ { on = 1; next }
      on && NF == 3 { cells = cells "\t" $2 "→" $3; n++ }
      on && n == 6 { print substr(cells, 2); exit }')
    printf '%s\t%s\t%.2f\t%s\n' "$preset" "$seed" "$(echo "$end - $start" | bc)" "$row"
  done
done
