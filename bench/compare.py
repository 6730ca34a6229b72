#!/usr/bin/env python3
"""Two builds of one benchmark program side by side: runs them in turn (A, B, A, B, ...), each
run a whole process, and prints the median of every figure per benchmark, with the smallest
and largest of the runs (their spread says how noisy the machine was) and B's ratio to A.

    bench/compare.py --runs 5 OLD/bench/bench_fight_bench NEW/bench/bench_fight_bench \\
        -- --benchmark_filter=Crowded

Arguments after "--" go to both programs. Figures: the time a repetition (real and CPU, in the
benchmark's unit) and every counter the benchmark reports (cpu_ms, rss500_kB, ...). Interleaving
spreads the load of a busy machine over both builds alike; the median drops the odd slow run.
"""
import argparse
import json
import statistics
import subprocess
import sys
import tempfile


def run(binary, extra):
    # The figures go to a file of their own: the programs print lines of their own too.
    with tempfile.NamedTemporaryFile(suffix=".json") as f:
        subprocess.run([binary, "--benchmark_out=" + f.name, "--benchmark_out_format=json", *extra], check=True,
                       stdout=subprocess.DEVNULL)
        doc = json.load(open(f.name))
    figures = {}
    for b in doc["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = b["name"].split("/")[0]
        f = figures.setdefault(name, {})
        unit = b.get("time_unit", "ns")
        f["real_" + unit] = b["real_time"]
        f["cpu_" + unit] = b["cpu_time"]
        for k, v in b.items():
            if isinstance(v, (int, float)) and k not in (
                    "real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
                    "family_index", "per_family_instance_index"):
                f[k] = v
    return figures


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=5, help="runs of each program (at least 5 for a median)")
    ap.add_argument("a", help="the baseline program")
    ap.add_argument("b", help="the program compared with it")
    ap.add_argument("extra", nargs="*", help="arguments for both programs")
    args = ap.parse_args()
    runs = {"a": [], "b": []}
    for i in range(args.runs):
        for side in ("a", "b"):
            runs[side].append(run(getattr(args, side), args.extra))
        print("run %d of %d done" % (i + 1, args.runs), file=sys.stderr)
    print("| benchmark | figure | A median | A min-max | B median | B min-max | B / A |")
    print("|---|---|---:|---:|---:|---:|---:|")
    for name in runs["a"][0]:
        for fig in runs["a"][0][name]:
            va = [r[name][fig] for r in runs["a"] if fig in r.get(name, {})]
            vb = [r[name][fig] for r in runs["b"] if fig in r.get(name, {})]
            if not va or not vb:
                continue
            ma, mb = statistics.median(va), statistics.median(vb)
            ratio = "%.2f" % (mb / ma) if ma else "-"
            print("| %s | %s | %.4g | %.4g-%.4g | %.4g | %.4g-%.4g | %s |" % (
                name, fig, ma, min(va), max(va), mb, min(vb), max(vb), ratio))


if __name__ == "__main__":
    main()
