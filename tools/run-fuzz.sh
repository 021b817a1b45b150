#!/usr/bin/env bash
# Fuzzes every parser of outside data (fuzz/): builds the libFuzzer targets with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every kept regression case once,
# then each target for a fixed time from its seed corpus, as many at once as there are
# cores. Fails on any finding: a crash, a broken rule, a leak, an input that takes more
# than 5 s or an allocation over 512 MiB. Findings are kept under build/fuzz/findings.
#
#   tools/run-fuzz.sh [SECONDS-PER-TARGET] [TARGET...]   (default 10 s, every target)
#   CP_FUZZ_MAX_LEN=BYTES sets the largest input (default: 2 MB from 300 s a target on)
#
# New inputs found along the way go to a scratch folder, not into fuzz/corpus; a longer
# campaign's figures come from the last lines of each log ("stat::number_of_executed_units",
# "cov:", "corp:").
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
jobs=${CP_FUZZ_JOBS:-$(./tools/build-jobs.sh)}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(./tools/build-jobs.sh)"

bin=build/fuzz/fuzz
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
findings=build/fuzz/findings
logs=build/fuzz/logs
mkdir -p "$findings" "$logs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
echo "== fuzz regressions =="
for t in "${targets[@]}"; do
  cases=(fuzz/regressions/"$t"/*)
  [ -e "${cases[0]}" ] || continue
  if "$bin/$t" -rss_limit_mb=1024 -malloc_limit_mb=512 "${cases[@]}" >"$logs/$t.regressions.log" 2>&1; then
    echo "$t: ${#cases[@]} cases pass"
  else
    echo "$t: a regression case fails:"; tail -30 "$logs/$t.regressions.log"; status=1
  fi
done

# Long campaigns also try inputs up to 2 MB (a backup text of hundreds of thousands of
# segments, a whole store file); short ones keep libFuzzer's own limit, for speed.
max_len=${CP_FUZZ_MAX_LEN:-}
if [ -z "$max_len" ] && [ "$seconds" -ge 300 ]; then max_len=2097152; fi
max_len_arg=${max_len:+-max_len=$max_len}

echo "== fuzzing, ${seconds} s a target, ${jobs} at once =="
fuzz_one() {
  local t=$1 dict=""
  case "$t" in
    fuzz_bolum|fuzz_ayarlar) dict=-dict=fuzz/json.dict ;;
    fuzz_dil) dict=-dict=fuzz/xml.dict ;;
    fuzz_girdi_betigi|fuzz_surus_tekrari) dict=-dict=fuzz/betik.dict ;;
  esac
  mkdir -p "$work/$t"
  if "$bin/$t" "$work/$t" "fuzz/corpus/$t" $dict $max_len_arg -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
      -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$findings/$t-" >"$logs/$t.log" 2>&1; then
    echo "$t: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$t.log" | awk '{print $2}') runs," \
         "$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$logs/$t.log" | tail -1 | grep -o 'cov: [0-9]*') no finding"
  else
    echo "$t: FINDING (log: $logs/$t.log)"; tail -40 "$logs/$t.log"; return 1
  fi
}
export -f fuzz_one
export bin work seconds findings logs
if ! printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {}; then status=1; fi
exit $status
