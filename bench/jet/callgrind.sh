#!/bin/sh
# Instructions per call of the layer's insert and keyed select and of the same work
# through the SQLite C API, counted by callgrind (valgrind) in one run of bench_jet.
# Each side's loop body is a function of its own; the figure is its inclusive count
# divided by its calls (the first call of each body, which translates and prepares, is
# made outside that function on both sides).
#   bench/jet/callgrind.sh [path/to/bench_jet]
set -eu
bench=${1:-build/release/bench/jet/bench_jet}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" --collect-atstart=no \
    --toggle-collect='*::LayerInsertOnce*' --toggle-collect='*::RawInsertOnce*' \
    --toggle-collect='*::LayerKeyedSelectOnce*' --toggle-collect='*::RawKeyedSelectOnce*' \
    "$bench" --benchmark_filter='^BM_(ExecuteInsert|RawInsert|KeyedSelect|RawKeyedSelect)$' \
    --benchmark_min_time=0.2 >/dev/null 2>&1
python3 - "$out/cg.out" <<'PY'
import re, sys
names = {}
best = {}
lines = open(sys.argv[1]).read().splitlines()
for line in lines:
    m = re.match(r'c?fn=\((\d+)\) (.*)', line)
    if m:
        names[m.group(1)] = m.group(2)
for i, line in enumerate(lines):
    m = re.match(r'cfn=\((\d+)\)', line)
    if not m:
        continue
    name = names.get(m.group(1), '')
    key = next((k for k in ('LayerInsertOnce', 'RawInsertOnce', 'LayerKeyedSelectOnce', 'RawKeyedSelectOnce')
                if '::' + k + '(' in name), None)
    if key is None or i + 2 >= len(lines) or not lines[i + 1].startswith('calls='):
        continue
    calls, cost = best.get(key, (0, 0))
    best[key] = (calls + int(lines[i + 1].split()[0][6:]), cost + int(lines[i + 2].split()[1]))
per = {k: c / n for k, (n, c) in best.items()}
for side in ('Insert', 'KeyedSelect'):
    layer, raw = per.get('Layer' + side + 'Once'), per.get('Raw' + side + 'Once')
    if layer and raw:
        print(f'{side:12s} layer {layer:9.0f}  raw {raw:9.0f}  ratio {layer / raw:.2f}')
PY
