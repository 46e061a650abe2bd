#!/bin/sh
# Compares two builds of remtab: the reports (and the JSON and LIRC exports) of both tools over
# every fuzz corpus input, the demo and generated configurations must be equal byte for byte,
# and the decodes of both decoder libraries over the codes of decode_listing too. The new build
# needs -DREMTAB_BENCH=ON.
#   bench/compare_builds.sh OLD_BUILD NEW_BUILD
# (e.g. an old build from `git worktree add ../remtab-main main` and its own cmake build).
set -eu
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/inputs" "$work/old" "$work/new"
cp "$source"/fuzz/corpus/walk/* "$work/inputs/"
cp "$source/examples/demo.cfg" "$work/inputs/demo"
for seed in 1 2 3 4 5 6 7 8; do
  "$new/bench/make_real_config" "$work/inputs/real-300k-$seed" 300000 "$seed"
done
"$new/bench/make_real_config" "$work/inputs/real-3m" 3000000 9
"$new/bench/make_large_config" "$work/inputs/large" 20000

differ=0
count=0
for input in "$work"/inputs/*; do
  name=$(basename "$input")
  for side in old new; do
    cp "$input" "$work/$side/$name.cfg"
    tool=$old/remtab
    [ "$side" = new ] && tool=$new/remtab
    "$tool" "$work/$side/$name.cfg" > "$work/$side/$name.out" 2>&1 || true
    for format in json lirc; do
      "$tool" --format=$format -o "$work/$side/$name.$format" "$work/$side/$name.cfg" \
        >> "$work/$side/$name.out" 2>&1 || true
    done
  done
  count=$((count + 1))
  for file in "$name.txt" "$name.out" "$name.json" "$name.lirc"; do
    if ! cmp -s "$work/old/$file" "$work/new/$file"; then
      echo "output differs: $file"
      differ=$((differ + 1))
    fi
  done
done
echo "$count inputs, $differ outputs differ"

LD_LIBRARY_PATH=$old "$new/bench/decode_listing" "$source/fuzz/corpus/decoder" > "$work/old.list"
LD_LIBRARY_PATH=$new "$new/bench/decode_listing" "$source/fuzz/corpus/decoder" > "$work/new.list"
codes=$(wc -l < "$work/new.list")
if cmp -s "$work/old.list" "$work/new.list"; then
  echo "$codes codes, decodes equal"
else
  echo "$codes codes, decodes differ:"
  diff "$work/old.list" "$work/new.list" | head -20
  differ=$((differ + 1))
fi
[ "$differ" -eq 0 ]
