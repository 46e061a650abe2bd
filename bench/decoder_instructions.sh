#!/bin/sh
# Instructions the decoder spends on one code of each named decoder benchmark, counted by
# valgrind's callgrind (the same on every run, unlike times): the benchmark loop's instructions,
# the protocol table's one-time build taken off, over the codes it scanned.
#   bench/decoder_instructions.sh BUILD BENCHMARK...
# e.g. bench/decoder_instructions.sh build BM_Nec1FrameWithDittos 'BM_EachProtocol/RC5'
set -eu
build=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for benchmark in "$@"; do
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*measureDecodes*' \
    "$build/burstlex/burstlex_bench" --benchmark_filter="^$benchmark\$" \
    --benchmark_min_time=0.5 > /dev/null 2>&1
  # Codes: the calls of the scan, one for each new code the loop hands over.
  codes=$(awk '
    /^cfn=/ {
      id = $1; sub(/^cfn=/, "", id)
      rest = $0; sub(/^cfn=\([0-9]+\) ?/, "", rest)
      if (rest != "") name[id] = rest
      current = name[id]
    }
    /^fn=/ {
      id = $1; sub(/^fn=/, "", id)
      rest = $0; sub(/^fn=\([0-9]+\) ?/, "", rest)
      if (rest != "") name[id] = rest
    }
    /^calls=/ && current ~ /findSignals/ { split($0, c, /[= ]/); total += c[2] }
    END { print total + 0 }' "$out")
  all=$(callgrind_annotate "$out" 2> /dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  table=$(callgrind_annotate --inclusive=yes "$out" 2> /dev/null |
    awk '/protocols\(\)::\{lambda\(\)#1\}::operator\(\)/ { gsub(",", "", $1); if ($1 > m) m = $1 }
         END { print m + 0 }')
  if [ "$codes" -gt 0 ]; then
    echo "$benchmark $(((all - table) / codes)) instructions a code ($codes codes)"
  else
    echo "$benchmark: no code scanned"
  fi
done
