#!/usr/bin/env bash
# Runs every Google Benchmark program of the build, then whole-process runs of the widget host
# under the build's footprint meter (bench/measure_footprint.cpp), and prints a summary with the
# ratios and budgets the project holds to. Memory budgets are footprint: private dirty memory
# plus swap, at the process's peak; peak RSS is reported beside it for information.
# The host reads a sample snapshot from a temporary XDG_DATA_HOME, never the user's own data.
#
#   scripts/run-benchmarks.sh BUILD_DIR [RUNS]
#
# RUNS (default 5) is the number of whole-process runs of each command; the summary gives the
# median. Exits with status 1 when a program fails and with status 2 when every program ran but
# a figure is over its budget, after the whole summary; the summary's last line names them.
set -euo pipefail
build_dir=$(cd "${1:?usage: run-benchmarks.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-5}
bundle="$build_dir/bench/QuellinBenchmarks.bundle"
meter="$build_dir/bench/measure-footprint"
widget="$build_dir/QuellinWidgets.appex/quellin-widgets"
tool="$build_dir/QuellinSnapshot.app/quellin-snapshot"
for program in "$widget" "$tool" "$meter" python3; do
  command -v "$program" > /dev/null || { echo "run-benchmarks: missing $program" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME"

# ---- Google Benchmark programs --------------------------------------------------------------
found=0
for program in "$bundle"/*_benchmark; do
  [[ -x $program ]] || continue
  found=1
  name=$(basename "$program")
  echo "== $name"
  # The live host's benchmarks and the floors' are whole-process runs that take their own
  # medians (and a minute of idling): once is enough.
  repetitions=3
  [[ $name == host_benchmark || $name == floors_benchmark ]] && repetitions=1
  "$program" --benchmark_repetitions=$repetitions --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/$name.json" --benchmark_out_format=json
  echo
done
if [[ $found == 0 ]]; then
  echo "run-benchmarks: no benchmark programs in $bundle (configure with QUELLIN_BUILD_BENCHMARKS=ON)" >&2
  exit 1
fi

# ---- Whole-process runs ---------------------------------------------------------------------
# A library the build has just linked is still dirty in the page cache until the kernel writes
# it back, and its pages count as private dirty in every process that maps it: a freshly built
# extension's footprint reads a megabyte high. Write the build out first.
sync
now=2025-12-15T10:00:00Z
"$tool" write --updated-at 2025-12-15T09:59:30Z --status Spoofing --route-state running --has-route true \
  --distance "2.40 km" --mode Walk --progress 0.35 --remaining 900 > /dev/null

# One JSON report per run in runs/LABEL.N.json: wall time, peak RSS, footprint at the peak
# and at the end, as the meter gives them.
mkdir -p "$work/runs"
measure() {
  local label=$1; shift
  for ((i = 0; i < runs; i++)); do
    "$meter" -o "$work/runs/$label.$i.json" -- "$@" > /dev/null 2> "$work/stderr.txt" || {
      echo "run-benchmarks: '$*' failed:" >&2; cat "$work/stderr.txt" >&2; exit 1; }
  done
}

measure timeline "$widget" timeline --now "$now"
measure render "$widget" render --family all --format png --out "$work/pictures" --now "$now" \
  --locale en_US --time-zone UTC
# The five families at the largest text size against the same at the default one.
for size in large accessibility5; do
  measure "size-$size" "$widget" render --family all --format png --out "$work/sized-$size" --now "$now" \
    --locale en_US --time-zone UTC --text-size "$size"
done

# The first picture and `timeline` against their floors are Google Benchmark programs above
# (bench/floors_benchmark.cpp), paired run by run; the first picture's footprint is measured here.
for ((i = 0; i < runs; i++)); do
  "$meter" -o "$work/runs/first.$i.json" -- "$widget" render --family systemSmall --format png \
    --out "$work/first.png" --now "$now" --locale en_US --time-zone UTC > /dev/null
done

# The sheet of every state, the verification of the project's reference pictures (and, where the
# audit is built, the audit of every variant), each paired run by run with one picture drawn as
# its floor: what a picture after the first costs is the difference over the pictures drawn.
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/golden"
for ((i = 0; i < runs; i++)); do
  "$meter" -o "$work/runs/one-picture.$i.json" -- "$widget" render --family systemSmall --format png \
    --out "$work/one.png" --now "$now" --locale en_US --time-zone UTC > /dev/null
  rm -rf "$work/sheet"
  "$meter" -o "$work/runs/sheet.$i.json" -- "$widget" preview --out "$work/sheet" --now "$now" \
    --locale en_US --time-zone UTC > /dev/null
  "$meter" -o "$work/runs/one-picture-1x.$i.json" -- "$widget" render --family systemSmall \
    --format png --scale 1 --out "$work/one-1x.png" --now "$now" --locale en_US --time-zone UTC > /dev/null
  "$meter" -o "$work/runs/verify.$i.json" -- "$widget" preview --verify "$golden" > /dev/null 2>&1 || {
    echo "run-benchmarks: the reference pictures do not match this build" >&2; exit 1; }
  # The audit answers with status 1 when it finds something, as it does on today's widget.
  "$meter" -o "$work/runs/audit.$i.json" -- "$widget" audit --now "$now" --locale en_US \
    --time-zone UTC > "$work/audit.json" 2> /dev/null || [[ $? == 1 ]]
done
sheet_counts=$(python3 -c "import json,sys; s=json.load(open(sys.argv[1])); \
print(sum(x['variants'] for x in s['sections']), sum(len(x['figures']) for x in s['sections']))" \
  "$work/sheet/sheet.json")
verify_counts=$(python3 -c "import json,sys; m=json.load(open(sys.argv[1])); \
print(len(m['pictures']), len({p['file'] for p in m['pictures']}))" "$golden/manifest.json")
audit_counts=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1]))['checked']; \
print(a['variants'], a['pictures'])" "$work/audit.json")
echo "sheet $sheet_counts" >> "$work/counts.txt"
echo "audit $audit_counts" >> "$work/counts.txt"
echo "verify $verify_counts" >> "$work/counts.txt"

# The sheet of every state, the verification of the project's reference pictures (and, where the
# audit is built, the audit of every variant), each paired run by run with one picture drawn as
# its floor: what a picture after the first costs is the difference over the pictures drawn.
golden="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/golden"
for ((i = 0; i < runs; i++)); do
  "$meter" -o "$work/runs/one-picture.$i.json" -- "$widget" render --family systemSmall --format png \
    --out "$work/one.png" --now "$now" --locale en_US --time-zone UTC > /dev/null
  rm -rf "$work/sheet"
  "$meter" -o "$work/runs/sheet.$i.json" -- "$widget" preview --out "$work/sheet" --now "$now" \
    --locale en_US --time-zone UTC > /dev/null
  "$meter" -o "$work/runs/one-picture-1x.$i.json" -- "$widget" render --family systemSmall \
    --format png --scale 1 --out "$work/one-1x.png" --now "$now" --locale en_US --time-zone UTC > /dev/null
  "$meter" -o "$work/runs/verify.$i.json" -- "$widget" preview --verify "$golden" > /dev/null 2>&1 || {
    echo "run-benchmarks: the reference pictures do not match this build" >&2; exit 1; }
  # The audit answers with status 1 when it finds something, as it does on today's widget.
  "$meter" -o "$work/runs/audit.$i.json" -- "$widget" audit --now "$now" --locale en_US \
    --time-zone UTC > "$work/audit.json" 2> /dev/null || [[ $? == 1 ]]
done
sheet_counts=$(python3 -c "import json,sys; s=json.load(open(sys.argv[1])); \
print(sum(x['variants'] for x in s['sections']), sum(len(x['figures']) for x in s['sections']))" \
  "$work/sheet/sheet.json")
verify_counts=$(python3 -c "import json,sys; m=json.load(open(sys.argv[1])); \
print(len(m['pictures']), len({p['file'] for p in m['pictures']}))" "$golden/manifest.json")
audit_counts=$(python3 -c "import json,sys; a=json.load(open(sys.argv[1]))['checked']; \
print(a['variants'], a['pictures'])" "$work/audit.json")
echo "sheet $sheet_counts" >> "$work/counts.txt"
echo "audit $audit_counts" >> "$work/counts.txt"
echo "verify $verify_counts" >> "$work/counts.txt"

# The smallest companion app writing one snapshot through the app's library, the same program
# with the library's code linked in statically, and the floor that writes the same bytes the
# same way without any of it, paired run by run. Their sizes are those of stripped copies.
app_dir="$build_dir/bench/QuellinMinimalApp.app"
library=$(readlink -f "$build_dir/lib/libquellin-widgets.so")
benchmarks_container="$XDG_DATA_HOME/group-containers/group.com.quellin.benchmarks"
for ((i = 0; i < runs; i++)); do
  "$meter" -o "$work/runs/minimal-app.$i.json" -- "$app_dir/minimal-app" > /dev/null
  "$meter" -o "$work/runs/minimal-app-static.$i.json" -- "$app_dir/minimal-app-static" > /dev/null
  "$meter" -o "$work/runs/write-floor.$i.json" -- "$app_dir/write-floor" "$benchmarks_container" > /dev/null
done
for binary in "$app_dir/minimal-app" "$app_dir/minimal-app-static" "$app_dir/write-floor" "$library"; do
  strip -o "$work/stripped" "$binary"
  echo "$(basename "$binary") $(stat -c %s "$work/stripped") $(stat -c %s "$binary")"
done > "$work/sizes.txt"

# Start to the fifth picture: from just before the host starts to the newest picture's write
# time. Font set-up is what the font library reports with QUELLIN_TRACE_TIMING=1 (creating the
# private font set, reading each font file it registers), in the same run.
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/timed"
  start=$(date +%s.%N)
  QUELLIN_TRACE_TIMING=1 "$widget" render --family all --format png --out "$work/timed" --now "$now" \
    --locale en_US --time-zone UTC > /dev/null 2> "$work/trace.txt"
  count=$(find "$work/timed" -name '*.png' | wc -l)
  [[ $count == 5 ]] || { echo "run-benchmarks: render wrote $count pictures, not 5" >&2; exit 1; }
  last=$(stat -c %.9Y "$work/timed"/*.png | sort -n | tail -1)
  fonts=$(awk '/font set-up/ { for (i = 1; i <= NF; i++) if ($i == "total") total = $(i + 1) } END { print total + 0 }' \
    "$work/trace.txt")
  echo "fifth $start $last $fonts" >> "$work/processes.txt"
done
picture_bytes=$(stat -c '%n %s' "$work/pictures"/*.png | sed "s|$work/pictures/||")

# ---- Summary --------------------------------------------------------------------------------
python3 - "$work" "$picture_bytes" << 'EOF'
import json, pathlib, statistics, sys

work = pathlib.Path(sys.argv[1])
over = []
def verdict(name, within):
    """'within' or 'OVER' for a budget, remembering the ones over for the exit status."""
    if not within:
        over.append(name)
    return "within" if within else "OVER"

medians = {}
for report in work.glob("*_benchmark.json"):
    for b in json.loads(report.read_text())["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b

def ns(name):
    b = medians.get(name)
    if b is None:
        return None
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return b["real_time"] * scale

def ratio(line, numerator, denominator, limit):
    a, b = ns(numerator), ns(denominator)
    if a is None or b is None:
        print(f"  {line}: not measured ({numerator} or {denominator} missing)")
        return
    print(f"  {line}: {a / b:.2f}x ({a:,.0f} ns against {b:,.0f} ns; budget {limit}x, "
          f"{verdict(line, a / b <= limit)})")

print("Summary (medians of 3 benchmark repetitions)")
ratio("store read vs bare open/read/close", "BM_StoreRead", "BM_BareOpenReadClose", 1.3)
ratio("snapshot decode vs nlohmann parse", "BM_SnapshotDecode", "BM_NlohmannParse", 1.2)
ratio("paint medium widget vs one gradient fill", "BM_PaintMediumWidget", "BM_GradientFillOfTheSameSurface", 1.5)
png = medians.get("BM_EncodePNG")
if png:
    print(f"  PNG encode of the medium widget at 3x: {ns('BM_EncodePNG') / 1e6:.2f} ms, "
          f"{png.get('bytes', 0) / 1024:.1f} KiB for {png.get('pixels', 0):,.0f} pixels")
timeline = ns("BM_GetTimeline")
if timeline is not None:
    print(f"  getTimeline end to end: {timeline / 1e3:.1f} us")
for name, b in sorted(medians.items()):
    if name.startswith("BM_Body/"):
        print(f"  body {b.get('label', name)}: {ns(name) / 1e3:.2f} us")
# The host's check of an answer at the entry limit, against parsing the largest answer the size
# cap lets through (which every answer of that size costs, whatever its entries).
for files in ("sharedFiles", "ownFiles"):
    counts = sorted(int(name.rsplit("/", 1)[1]) for name in medians
                    if name.startswith(f"BM_ParseAnswer/{files}/"))
    if len(counts) >= 2:
        ratio(f"answer of {counts[-2]} entries ({files}) vs parse of the largest ({counts[-1]})",
              f"BM_ReadAnswer/{files}/{counts[-2]}", f"BM_ParseAnswer/{files}/{counts[-1]}", 0.5)

floors_report = work / "floors_benchmark.json"
if floors_report.exists():
    floors = {b["run_name"].split("/")[0]: b for b in json.loads(floors_report.read_text())["benchmarks"]
              if not b.get("error_occurred")}
    print("Against their floors (whole processes, paired run by run, medians)")
    for name, line, budget in (("BM_FirstPicture", "first picture (systemSmall at 3x) against "
                                "first-picture-floor", 1.10),
                               ("BM_Timeline", "timeline against timeline-floor (read and print the file)", 1.5)):
        b = floors.get(name)
        if b is None:
            print(f"  {line}: not measured")
            over.append(line)
            continue
        print(f"  {line}: {b['median_ms']:.2f} ms against {b['floor_ms']:.2f} ms, {b['ratio']:.2f}x "
              f"({b['pairs']:.0f} pairs; budget {budget}x, {verdict(line, b['ratio'] <= budget)})")

host_report = work / "host_benchmark.json"
if host_report.exists():
    host = {b["run_name"]: b for b in json.loads(host_report.read_text())["benchmarks"] if not b.get("error_occurred")}
    def host_run(prefix):
        return next((b for name, b in host.items() if name.startswith(prefix)), None)
    print("Live host (whole-process runs)")
    latency, render = host_run("BM_HostReloadLatency"), host_run("BM_ExtensionRender")
    if latency and render:
        print(f"  reload latency, rename to pictures in place: {latency['median_ms']:.0f} ms median of 20, "
              f"for information against the extension's render of the five families "
              f"{render['median_ms']:.0f} ms: {latency['median_ms'] / render['median_ms']:.2f}x; the request "
              f"itself {latency['extension_ms']:.0f} ms, the host's share {latency['host_share_ms']:.0f} ms")
    else:
        print("  reload latency: not measured (the extension does not answer the host's request)")
    share = host_run("BM_HostShare")
    for sandbox, alone in (("bubblewrap", "in the same sandbox"), ("none", "bare")):
        line = f"reload latency with --sandbox {sandbox} against the same request run alone {alone}"
        if not share or f"ratio_{sandbox}" not in share:
            # A machine that cannot make a bubblewrap sandbox still measures the bare host.
            print(f"  {line}: not measured")
            if sandbox == "none":
                over.append(line)
            continue
        print(f"  {line}: {share[f'reload_ms_{sandbox}']:.1f} ms against {share[f'request_alone_ms_{sandbox}']:.1f} ms, "
              f"{share[f'ratio_{sandbox}']:.2f}x (30 pairs; budget 1.15x, "
              f"{verdict(line, share[f'ratio_{sandbox}'] <= 1.15)}); the request as the host timed it "
              f"{share[f'request_in_host_ms_{sandbox}']:.0f} ms")
    idle = host_run("BM_HostIdleCpu")
    if idle:
        print(f"  idle CPU over 60 s: {idle['cpu_ms']:.1f} ms (budget 5 ms, {verdict('idle CPU', idle['cpu_ms'] <= 5)})")
    footprint = host_run("BM_RequestFootprint")
    if footprint:
        print(f"  extension footprint per request, two entries x five families x two schemes: "
              f"{footprint['footprint_MB']:.1f} MB against the 30 MB cap")
        per_sandbox = ", ".join(f"{key[len('footprint_MB_'):]} {value:.2f} MB"
                                for key, value in sorted(footprint.items())
                                if key.startswith("footprint_MB_"))
        print(f"  the same in each sandbox (its own processes counted): {per_sandbox}")
    cost = host_run("BM_SandboxCost")
    if cost:
        for sandbox in ("bubblewrap", "landlock"):
            if f"added_reload_ms_{sandbox}" in cost:
                print(f"  {sandbox} adds {cost[f'added_request_ms_{sandbox}']:.1f} ms to a request and "
                      f"{cost[f'added_reload_ms_{sandbox}']:.1f} ms to the reload latency (medians of "
                      f"pairs against --sandbox none: {cost[f'reload_ms_{sandbox}']:.0f} ms against "
                      f"{cost['reload_ms_none']:.0f} ms)")


# Footprint budgets in MB (of 1024 kB, as /proc counts them), held by the peak footprint.
def whole(label, budget_mb):
    reports = [json.loads(p.read_text()) for p in work.glob(f"runs/{label}.*.json")]
    def median_mb(key):
        return statistics.median(r[key] for r in reports) / 1024
    def range_mb(key):
        values = [r[key] / 1024 for r in reports]
        return f"{min(values):.2f} to {max(values):.2f}"
    peak = median_mb("peakFootprintKiB")
    print(f"  {label}: footprint {peak:.2f} MB at the peak ({range_mb('peakFootprintKiB')}; "
          f"budget {budget_mb} MB, {verdict(label + ' footprint', peak <= budget_mb)}), "
          f"{median_mb('finalFootprintKiB'):.2f} MB at the end; "
          f"peak RSS {median_mb('peakResidentKiB'):.1f} MB ({range_mb('peakResidentKiB')}); "
          f"wall {statistics.median(r['wallSeconds'] for r in reports) * 1e3:.0f} ms")
rows = [line.split() for line in (work / "processes.txt").read_text().splitlines()]
print(f"Whole process (median of {len(list(work.glob('runs/timeline.*.json')))} runs each)")
whole("timeline", 1)
whole("first", 3.0)
whole("render", 5.2)
def wall(label):
    reports = [json.loads(p.read_text()) for p in work.glob(f"runs/{label}.*.json")]
    return statistics.median(r["wallSeconds"] for r in reports) if reports else None
def peak_footprint(label):
    reports = [json.loads(p.read_text()) for p in work.glob(f"runs/{label}.*.json")]
    return statistics.median(r["peakFootprintKiB"] for r in reports) if reports else None
large, largest = wall("size-large"), wall("size-accessibility5")
if large and largest:
    growth = largest / large - 1
    footprint = peak_footprint("size-accessibility5") / peak_footprint("size-large") - 1
    print(f"  five families at accessibility5 against large: wall {growth:+.0%}, footprint {footprint:+.0%} "
          f"(budget +15 % each, {verdict('accessibility5 against large', max(growth, footprint) <= 0.15)})")
fifth = [(float(r[2]) - float(r[1])) * 1e3 for r in rows if r[0] == "fifth"]
fonts = [float(r[3]) for r in rows if r[0] == "fifth"]
print(f"  render --family all: start to fifth picture {statistics.median(fifth):.0f} ms, "
      f"of which font set-up {statistics.median(fonts):.1f} ms")
counts = {line.split()[0]: [int(n) for n in line.split()[1:]]
          for line in (work / "counts.txt").read_text().splitlines()}
def paired(label, floor, what):
    reports = sorted(work.glob(f"runs/{label}.*.json"))
    if not reports or label not in counts:
        return
    variants, pictures = counts[label]
    walls = [json.loads(p.read_text())["wallSeconds"] for p in reports]
    floors = [json.loads((work / "runs" / p.name.replace(label, floor, 1)).read_text())["wallSeconds"]
              for p in reports]
    each = [(w - f) / max(variants - 1, 1) * 1e3 for w, f in zip(walls, floors)]
    print(f"  {what}: {statistics.median(walls) * 1e3:.0f} ms for {variants} variants drawn "
          f"({pictures} distinct pictures); one picture alone {statistics.median(floors) * 1e3:.0f} ms, "
          f"so {statistics.median(each):.2f} ms for each picture after the first; footprint "
          f"{statistics.median(json.loads(p.read_text())['peakFootprintKiB'] for p in reports) / 1024:.1f} MB "
          f"at the peak")
paired("sheet", "one-picture", "preview, the whole sheet at 3x")
paired("verify", "one-picture-1x", "preview --verify of tests/golden at 1x")
paired("audit", "one-picture", "audit of every variant at 3x")
sizes = {name: (int(stripped), int(whole)) for name, stripped, whole in
         (line.split() for line in (work / "sizes.txt").read_text().splitlines())}
library_name = next(name for name in sizes if name.startswith("libquellin-widgets"))
app, static_app, floor = (peak_footprint(label) for label in ("minimal-app", "minimal-app-static", "write-floor"))
print("App's library (whole-process runs, paired run by run)")
print(f"  minimal app writing one snapshot: {sizes['minimal-app'][0] / 1024:.1f} KiB stripped "
      f"({sizes['minimal-app'][1] / 1024:.0f} KiB as built), with {library_name} "
      f"{sizes[library_name][0] / 1024:.0f} KiB stripped; the same with the library's code linked in "
      f"statically {sizes['minimal-app-static'][0] / 1024:.0f} KiB stripped "
      f"({sizes['minimal-app-static'][1] / 1024 / 1024:.1f} MB as built)")
print(f"  footprint {app / 1024:.2f} MB (static {static_app / 1024:.2f} MB) against the floor's "
      f"{floor / 1024:.2f} MB, which writes the same bytes without the library: "
      f"+{app - floor:.0f} KiB; wall {wall('minimal-app') * 1e3:.1f} ms against {wall('write-floor') * 1e3:.1f} ms")
print("  picture sizes: " + ", ".join(f"{n} {int(s) / 1024:.1f} KiB"
                                       for n, s in zip(sys.argv[2].split()[0::2], sys.argv[2].split()[1::2])))
if over:
    print(f"Over budget: {', '.join(over)}")
    sys.exit(2)
EOF
