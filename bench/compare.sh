#!/usr/bin/env bash
# Whole runs of the Linux program beside the tools a user would pick instead, each on a fresh copy
# of the same corpus, timed with hyperfine; then peak memory with /usr/bin/time.
#   bench/compare.sh [runs]          (default 5 runs per command)
# Corpora go to $BENCH_DIR (default /tmp/tauscher-bench): a copy of /usr/include, and a 1 GB text
# file with a match on every line. Copies of the tree are kept until the script ends: about
# 130 MB x (runs + 2) x 10 commands of free space (7 GB for 3 runs).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
work=${BENCH_DIR:-/tmp/tauscher-bench}

tools/need-packages cmake ninja-build g++ hyperfine sd ripgrep time perl python3 findutils

cmake -S . -B build/bench-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAUSCHER_TESTS=OFF > /dev/null
cmake --build build/bench-run > /dev/null
tauscher="$PWD/build/bench-run/tauscher"

mkdir -p "$work"
# Room for the copies kept until the end, the big file and its copy.
need_mb=$(((runs + 2) * 10 * 140 + 2 * 1024 + 200))
free_mb=$(df -Pm "$work" | awk 'NR == 2 { print $4 }')
if ((free_mb < need_mb)); then
  echo "bench/compare.sh: $need_mb MB free needed in $work, $free_mb MB there" >&2
  exit 1
fi
[ -d "$work/corpus" ] || cp -a /usr/include "$work/corpus"
if [ ! -f "$work/big.txt" ]; then
  yes 'Zeile mit einem Treffer: alpha beta gamma delta epsilon zeta eta' |
    head -c $((1024 * 1024 * 1024)) > "$work/big.txt"
fi

# The tree: "noexcept" is in about 2% of the headers.
search=noexcept
replace=NOEXCEPT_X
# Each copy is flushed to the disk before the run: otherwise a tool that flushes its own files
# waits for the writeback of the whole fresh copy as well. The last copy is moved aside, not
# deleted: ext4 without a journal passes over inodes freed in the last minute when it makes a new
# file, so right after 8,000 deletions every file a tool creates costs about half a millisecond
# more (sed -i, perl -pi and sd create one per file, we one per changed file; rg none), and the
# disk is busy discarding the freed blocks. That is a cost of the harness, not of any tool. The
# copies are deleted when the script ends; copies left by an earlier run are deleted first, and
# that minute waited out.
fresh_tree="mv $work/tree $work/trash/\$(date +%s%N) 2>/dev/null; cp -a $work/corpus $work/tree && sync"
if [ -e "$work/tree" ] || [ -e "$work/trash" ]; then
  rm -rf "$work/tree" "$work/trash"
  sync
  sleep 61
fi
mkdir -p "$work/trash"
trap 'rm -rf "$work/tree" "$work/trash"' EXIT
# Links in the copy of /usr/include that point nowhere make rg end with status 2 after its count.
rg="rg -j1 -c -F -L --no-ignore --hidden"
headers="find -L $work/tree -type f -iname '*.h' -print0"
fresh_big="rm -rf $work/big && mkdir $work/big && cp $work/big.txt $work/big/big.txt && sync"

bench() {  # name, prepare, then pairs of command name and command
  local name=$1 prepare=$2
  shift 2
  local args=()
  while (($#)); do
    args+=(-n "$1" "$2")
    shift 2
  done
  hyperfine --style basic --runs "$runs" --warmup 1 --prepare "$prepare" \
    --export-json "$work/$name.json" "${args[@]}" > "$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; exit 1; }
  for ((i = 1; i < ${#args[@]}; i += 3)); do
    sh -c "$prepare" > /dev/null
    /usr/bin/time -v -o "$work/$name.${args[i]}.mem" sh -c "${args[i + 1]}" > /dev/null 2>&1
  done
}

bench tree "$fresh_tree" \
  tauscher "cd $work/tree && $tauscher '*.h' $search $replace /G /V > $work/out.txt" \
  rg "$rg --iglob '*.h' $search $work/tree || [ \$? -eq 2 ]" \
  sed "$headers | xargs -0 sed -i 's/$search/$replace/g'" \
  perl "$headers | xargs -0 perl -pi -e 's/$search/$replace/g'" \
  sd "$headers | xargs -0 sd -s $search $replace"

bench tree-ignore-case "$fresh_tree" \
  tauscher "cd $work/tree && $tauscher '*.h' $search $replace /V > $work/out.txt" \
  rg "$rg -i --iglob '*.h' $search $work/tree || [ \$? -eq 2 ]" \
  sed "$headers | xargs -0 sed -i 's/$search/$replace/gI'" \
  perl "$headers | xargs -0 perl -pi -e 's/$search/$replace/gi'" \
  sd "$headers | xargs -0 sd -s -f i $search $replace"

bench big-file "$fresh_big" \
  tauscher "cd $work/big && $tauscher big.txt Treffer Fund /G > $work/out.txt" \
  sed "sed -i s/Treffer/Fund/g $work/big/big.txt" \
  sd "sd -s Treffer Fund $work/big/big.txt"

python3 - "$work" <<'PY'
import json, re, sys, pathlib
work = pathlib.Path(sys.argv[1])
median, peak = {}, {}
for name, title in [("tree", "Tree of headers, mask *.h with subfolders, match case"),
                    ("tree-ignore-case", "The same tree, ignoring case"),
                    ("big-file", "One 1 GB file, a match on every line")]:
    results = json.loads((work / f"{name}.json").read_text())["results"]
    peers = [r for r in results if r["command"] != "tauscher"]
    fastest_peer = min(r["median"] for r in peers)
    print(f"\n{title}")
    print(f"{'command':<10}{'median s':>10}{'x fastest peer':>16}{'peak MB':>10}")
    for r in results:
        mem = (work / f"{name}.{r['command']}.mem").read_text()
        mb = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", mem).group(1)) / 1024
        median[name, r["command"]], peak[name, r["command"]] = r["median"], mb
        print(f"{r['command']:<10}{r['median']:>10.3f}{r['median'] / fastest_peer:>16.2f}{mb:>10.0f}")
    ours = median[name, "tauscher"]
    for r in peers:
        print(f"  tauscher / {r['command']}: {ours / r['median']:.2f}")

def target(what, value, limit):
    print(f"{what:<52}{value:>7.2f}  (at most {limit}: {'met' if value <= limit else 'missed'})")

print("\nTargets")
target("tree: tauscher / rg", median["tree", "tauscher"] / median["tree", "rg"], 2.0)
target("tree: tauscher / sd", median["tree", "tauscher"] / median["tree", "sd"], 0.2)
target("ignoring case: tauscher / tauscher matching case",
       median["tree-ignore-case", "tauscher"] / median["tree", "tauscher"], 1.5)
target("1 GB file: tauscher / sd", median["big-file", "tauscher"] / median["big-file", "sd"], 1.0)
size_mb = (work / "big.txt").stat().st_size / 2**20
target("1 GB file: peak memory / file size", peak["big-file", "tauscher"] / size_mb, 3.0)
PY
