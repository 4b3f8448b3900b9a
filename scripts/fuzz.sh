#!/usr/bin/env bash
# fuzz.sh BUILD_DIR SECONDS [AT_ONCE]: runs every fuzz target of a build made with VORRELLE_FUZZ
# for SECONDS each, AT_ONCE of them side by side (default: the processors, at most 4). A target
# starts from the real assets it reads and its corpus in tests/fuzz/corpus/NAME/ (which holds
# the inputs that once broke the game); what it learns stays in BUILD_DIR/fuzz-corpus/NAME/,
# what it breaks in BUILD_DIR/fuzz-crashes/, its log in BUILD_DIR/fuzz-NAME.log.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "usage: scripts/fuzz.sh BUILD_DIR SECONDS [AT_ONCE]" >&2; exit 2; }
dir="$(cd "$1" && pwd)" seconds="$2"
at_once="${3:-$(nproc 2>/dev/null || echo 2)}"
((at_once > 4)) && at_once=4
((at_once < 1)) && at_once=1

shopt -s nullglob
bins=("$dir"/fuzz/*_fuzz)
if [[ ${#bins[@]} -eq 0 ]]; then
  echo "fuzz.sh: no fuzz targets in $dir/fuzz (configure with -DVORRELLE_FUZZ=ON)" >&2
  exit 2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# seed_dirs NAME WORK: the folders of real files a target starts from (some made in WORK).
seed_dirs() {
  local name="$1" work="$2"
  case "$name" in
    scene)
      # The scenes as they are; each prefab as the prefab "Fuzz1" of a scene that places it.
      local seeds="$work/../seeds-scene" f
      mkdir -p "$seeds"
      for f in "$top"/assets/prefabs/*.json; do
        { printf '{"objects": [{"prefab": "Fuzz1"}]}\n%%%%\n'; cat "$f"; } >"$seeds/$(basename "$f")"
      done
      echo "$top/assets/scenes $seeds" ;;
    floorplan)
      # Each level's geometry prefab; the target takes the plan out of it.
      local seeds="$work/../seeds-floorplan"
      mkdir -p "$seeds"
      cp "$top"/assets/prefabs/*Geometry.json "$seeds/"
      echo "$seeds" ;;
    clip) echo "$top/assets/anims" ;;
    ads) echo "$top/assets/settings" ;;
  esac
}

# fuzz_one BIN: one target for SECONDS; its outcome on one line in BUILD_DIR/fuzz-NAME.result.
fuzz_one() {
  local bin="$1" name; name="$(basename "$bin" _fuzz)"
  local work="$dir/fuzz-corpus/$name" crashes="$dir/fuzz-crashes" log="$dir/fuzz-$name.log"
  mkdir -p "$work" "$crashes"
  local dirs=("$work")
  [[ -d "$top/tests/fuzz/corpus/$name" ]] && dirs+=("$top/tests/fuzz/corpus/$name")
  # shellcheck disable=SC2207
  dirs+=($(seed_dirs "$name" "$work"))
  local dict="$top/tests/fuzz/json.dict"
  [[ -f "$top/tests/fuzz/$name.dict" ]] && dict="$top/tests/fuzz/$name.dict"
  local status=0
  (cd "$dir" && "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
     -dict="$dict" -artifact_prefix="$crashes/$name-" -print_final_stats=1 "${dirs[@]}") \
    >"$log" 2>&1 || status=$?
  local runs cov
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -1)"
  if ((status == 0)); then
    echo "ok $name: ${runs:-?} runs in $seconds s, $cov" >"$dir/fuzz-$name.result"
  else
    echo "FAILED $name (status $status) after ${runs:-?} runs; see $log and $crashes/" >"$dir/fuzz-$name.result"
  fi
}

echo "fuzzing ${#bins[@]} targets for $seconds s each, $at_once at a time"
for bin in "${bins[@]}"; do
  rm -f "$dir/fuzz-$(basename "$bin" _fuzz).result"
  while (($(jobs -rp | wc -l) >= at_once)); do wait -n || true; done
  fuzz_one "$bin" &
done
wait
failed=()
for bin in "${bins[@]}"; do
  name="$(basename "$bin" _fuzz)"
  result="$(cat "$dir/fuzz-$name.result" 2>/dev/null || echo "FAILED $name: no result")"
  echo "   $result"
  if [[ "$result" != ok* ]]; then
    failed+=("$name")
    tail -40 "$dir/fuzz-$name.log" 2>/dev/null | sed "s/^/   $name| /"
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Fuzz targets that found a fault: ${failed[*]} (inputs in $dir/fuzz-crashes/)"
  exit 1
fi
