#!/usr/bin/env bash
# Whole runs of the Linux program beside the tools a user would pick instead, each on a fresh copy
# of the same corpus, timed with hyperfine; then peak memory with /usr/bin/time.
#   bench/compare.sh [runs]          (default 5 runs per command)
# Corpora go to $BENCH_DIR (default /tmp/tauscher-bench): a copy of /usr/include, and a 1 GB text
# file with a match on every line.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
work=${BENCH_DIR:-/tmp/tauscher-bench}

tools/need-packages cmake ninja-build g++ hyperfine sd ripgrep time perl python3 findutils

cmake -S . -B build/bench-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAUSCHER_TESTS=OFF > /dev/null
cmake --build build/bench-run > /dev/null
tauscher="$PWD/build/bench-run/tauscher"

mkdir -p "$work"
[ -d "$work/corpus" ] || cp -a /usr/include "$work/corpus"
if [ ! -f "$work/big.txt" ]; then
  yes 'Zeile mit einem Treffer: alpha beta gamma delta epsilon zeta eta' |
    head -c $((1024 * 1024 * 1024)) > "$work/big.txt"
fi

# The tree: "noexcept" is in about 2% of the headers.
search=noexcept
replace=NOEXCEPT_X
fresh_tree="rm -rf $work/tree && cp -a $work/corpus $work/tree"
headers="find -L $work/tree -type f -iname '*.h' -print0"
fresh_big="rm -rf $work/big && mkdir $work/big && cp $work/big.txt $work/big/big.txt"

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
  rg "rg -j1 -c -F -L --no-ignore --hidden --iglob '*.h' $search $work/tree" \
  sed "$headers | xargs -0 sed -i 's/$search/$replace/g'" \
  perl "$headers | xargs -0 perl -pi -e 's/$search/$replace/g'" \
  sd "$headers | xargs -0 sd -s $search $replace"

bench tree-ignore-case "$fresh_tree" \
  tauscher "cd $work/tree && $tauscher '*.h' $search $replace /V > $work/out.txt" \
  rg "rg -j1 -c -F -i -L --no-ignore --hidden --iglob '*.h' $search $work/tree" \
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
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", mem).group(1)) / 1024
        print(f"{r['command']:<10}{r['median']:>10.3f}{r['median'] / fastest_peer:>16.2f}{peak:>10.0f}")
    ours = next(r for r in results if r["command"] == "tauscher")["median"]
    for r in peers:
        print(f"  tauscher / {r['command']}: {ours / r['median']:.2f}")
PY
