# Shared by fuzz/smoke and scripts/fuzz: the targets, their seed corpora and
# one bounded libFuzzer run. Sourced, not run.

fuzz_source=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fuzz_targets=(fuzz_set_chunk fuzz_dispatcher fuzz_format_display fuzz_entry_text fuzz_png fuzz_jpeg)

# Fills a corpus folder with the target's committed seeds (and, for the PNG
# decoder, the product's own artwork). Files already there are kept.
fuzz_seed_corpus() {
  local target=$1 corpus=$2
  mkdir -p "$corpus"
  cp -n "$fuzz_source/seeds/$target"/* "$corpus"/ 2>/dev/null || true
  if [ "$target" = fuzz_png ]; then
    cp -n "$fuzz_source/../plug/resources"/*.png "$corpus"/ 2>/dev/null || true
  fi
}

# Replays the committed regression inputs of a target; false when one fails.
fuzz_replay_regressions() {
  local exe=$1 target=$2 log=$3
  local inputs=("$fuzz_source/regressions/$target"/*)
  [ -e "${inputs[0]}" ] || return 0
  "$exe" -timeout=25 -rss_limit_mb=2048 "${inputs[@]}" >"$log" 2>&1
}

# fuzz_run EXE CORPUS ARTIFACT_PREFIX SECONDS MAX_RUNS LOG: fuzzes from the
# corpus, adding new inputs to it; false on a crash, a leak, a timeout or a
# broken property (the input is then written under the artifact prefix).
fuzz_run() {
  local exe=$1 corpus=$2 artifacts=$3 seconds=$4 runs=$5 log=$6
  "$exe" -max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1
}

fuzz_executions() {
  sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1
}
