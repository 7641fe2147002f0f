#!/usr/bin/python3
"""Balance sweeps: the autoplay bot over many seeds and level variants, on a Dask cluster.

    tools/sweep LEVEL... --seeds N [--scheduler ADDRESS] [--seconds S] [--out DIR]

Each (level, seed) pair is one bot run, a separate process of the game (`--headless --bot
--check-invariants --memory-store`), scheduled as one Dask task: on a local cluster by default,
or on the cluster whose scheduler listens at ADDRESS (every worker needs the game at the same
path and the level files, e.g. on a shared folder). Dask schedules, retries a failed task and
collects the results; this script only builds the tasks and reads the bot reports. A run that
fails, breaks an invariant or gets stuck is a row with its message, not a lost result.

Writes to DIR: table.md (one row per level: completions, stalls, failures, the time to each
purchase as the median and the spread over the seeds), sweep.json (every run), purchases.png
(time to each purchase) and money.png (the balance over time, one curve per seed).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GAME = os.path.join(HERE, "..", "build-release", "sushi")
# A run that has not ended this many wall seconds after its start is stuck.
DEFAULT_TIMEOUT = 600.0
# Dask runs a failed task again this many times before it counts as failed.
RETRIES = 1
INVARIANT_EXIT = 4
STALL_EXIT = 3


class BotRunFailed(Exception):
    """A bot run that ended without a report: it crashed, broke an invariant or got stuck."""


def run_bot(game, level, seed, seconds, timeout):
    """One bot run, on whichever worker Dask chose: returns the bot's report as a dict."""
    with tempfile.TemporaryDirectory(prefix="sushi-sweep-") as folder:
        report = os.path.join(folder, "report.json")
        command = [game, "--headless", "--bot", "--check-invariants", "--memory-store",
                   "--level", level, "--seed", str(seed), "--seconds", str(seconds),
                   "--bot-report", report]
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise BotRunFailed(f"stuck: no end after {timeout:g} s of wall time")
        except OSError as error:
            raise BotRunFailed(f"the game could not start: {error}")
        lines = (done.stderr + done.stdout).strip().splitlines()
        said = next((line for line in lines if line.startswith("invariant:")), None)
        if done.returncode == INVARIANT_EXIT and said:
            raise BotRunFailed(said)
        if done.returncode not in (0, STALL_EXIT) or not os.path.exists(report):
            last = lines[-1] if lines else "no output"
            raise BotRunFailed(f"exit code {done.returncode}: {last}")
        with open(report, encoding="utf-8") as file:
            return json.load(file)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="tools/sweep", description="Runs the autoplay bot over level variants and seeds "
        "on a Dask cluster and writes a table and plots of the balance.")
    parser.add_argument("levels", nargs="+", metavar="LEVEL", help="level files to sweep")
    parser.add_argument("--seeds", type=int, required=True, metavar="N",
                        help="runs per level, with the seeds 1..N")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a Dask scheduler (tcp://host:8786); default: a local cluster")
    parser.add_argument("--seconds", type=float, default=7200.0,
                        help="simulated seconds per run at most (default 7200)")
    parser.add_argument("--timeout", type=float, default=DEFAULT_TIMEOUT,
                        help="wall seconds after which a run is stuck (default 600)")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 2,
                        help="runs at once on the local cluster (default: the cores)")
    parser.add_argument("--game", default=DEFAULT_GAME, help="the game executable")
    parser.add_argument("--out", default="sweep", help="the folder for the results")
    arguments = parser.parse_args(argv)
    if arguments.seeds < 1:
        parser.error(f"--seeds {arguments.seeds}: needs at least 1")
    for level in arguments.levels:
        if not os.path.isfile(level):
            parser.error(f"{level}: no such level file")
    if not os.access(arguments.game, os.X_OK):
        parser.error(f"{arguments.game}: the game is not built (cmake --build build-release)")
    return arguments


def sweep(arguments):
    """Runs every (level, seed) pair on the cluster; returns one row per run."""
    from dask.distributed import Client, LocalCluster

    game = os.path.abspath(arguments.game)
    pairs = [(os.path.abspath(level), seed) for level in arguments.levels
             for seed in range(1, arguments.seeds + 1)]
    cluster = None
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        # Threads are enough: each task waits on a process of its own.
        cluster = LocalCluster(n_workers=1, threads_per_worker=max(1, arguments.workers),
                               processes=False, dashboard_address=None)
        client = Client(cluster)
    try:
        futures = [client.submit(run_bot, game, level, seed, arguments.seconds,
                                 arguments.timeout, key=f"bot-{index}-{seed}", retries=RETRIES,
                                 pure=False)
                   for index, (level, seed) in enumerate(pairs)]
        rows = []
        for (level, seed), future in zip(pairs, futures):
            row = {"level": level, "seed": seed}
            try:
                row["report"] = future.result()
            except Exception as error:  # the task failed on every try
                row["error"] = str(error) or type(error).__name__
            rows.append(row)
        return rows
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def spread(values):
    """'median (min-max)' of seconds, shown as minutes."""
    if not values:
        return "-"
    return (f"{statistics.median(values) / 60:.1f} "
            f"({min(values) / 60:.1f}-{max(values) / 60:.1f})")


def level_name(path):
    return os.path.splitext(os.path.basename(path))[0]


def summarize(rows, levels):
    """Per level: the runs, completions, stalls, failures and the times to each purchase."""
    summaries = []
    for level in levels:
        runs = [row for row in rows if row["level"] == os.path.abspath(level)]
        reports = [row["report"] for row in runs if "report" in row]
        purchases = {}
        for report in reports:
            for purchase in report.get("purchases", []):
                purchases.setdefault(purchase["name"], []).append(purchase["t"])
            for card in report.get("cards", []):
                name = f"{card['kind']} card {card['level']}"
                purchases.setdefault(name, []).append(card["t"])
        stalls = [report["stall"] for report in reports if report.get("stall")]
        summaries.append({
            "level": level_name(level),
            "runs": len(runs),
            "complete": sum(1 for report in reports if report.get("complete")),
            "completedAt": [report["completedAt"] for report in reports
                            if report.get("completedAt") is not None],
            "stalls": len(stalls),
            "longestWait": [report.get("longestWait", 0.0) for report in reports],
            "purchases": purchases,
            "messages": [f"seed {row['seed']}: {row['error']}" for row in runs if "error" in row]
                        + [f"stalled at {stall['t']:.0f} s: {stall.get('waitsFor', '')}"
                           for stall in stalls],
            "samples": [(row["seed"], row["report"].get("samples", [])) for row in runs
                        if "report" in row],
        })
    return summaries


def write_table(summaries, path):
    purchase_names = []
    for summary in summaries:
        for name, times in sorted(summary["purchases"].items(),
                                  key=lambda item: statistics.median(item[1])):
            if name not in purchase_names:
                purchase_names.append(name)
    lines = ["# Balance sweep", "",
             "Times in simulated minutes: the median over the seeds, and the spread (min-max).",
             "",
             "| level | runs | complete | completed at | longest wait | stalls | failed |",
             "| --- | --- | --- | --- | --- | --- | --- |"]
    for summary in summaries:
        failed = sum(1 for message in summary["messages"] if message.startswith("seed "))
        lines.append(f"| {summary['level']} | {summary['runs']} | {summary['complete']} | "
                     f"{spread(summary['completedAt'])} | {spread(summary['longestWait'])} | "
                     f"{summary['stalls']} | {failed} |")
    lines += ["", "## Time to each purchase", "",
              "| level | " + " | ".join(purchase_names) + " |",
              "| --- | " + " | ".join("---" for _ in purchase_names) + " |"]
    for summary in summaries:
        cells = [spread(summary["purchases"].get(name, [])) for name in purchase_names]
        lines.append(f"| {summary['level']} | " + " | ".join(cells) + " |")
    messages = [(summary["level"], message) for summary in summaries
                for message in summary["messages"]]
    if messages:
        lines += ["", "## Failed and stalled runs", ""]
        lines += [f"- {level}, {message}" for level, message in messages]
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")


def write_plots(summaries, folder):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plot

    # A line of height per purchase, so that the names stay readable however many there are.
    most = max((len(summary["purchases"]) for summary in summaries), default=0)
    figure, axes = plot.subplots(len(summaries), 1, squeeze=False,
                                 figsize=(9, 1.5 + max(2.5, 0.16 * most) * len(summaries)))
    for axis, summary in zip(axes[:, 0], summaries):
        items = sorted(summary["purchases"].items(), key=lambda item: statistics.median(item[1]))
        names = [name for name, _ in items]
        medians = [statistics.median(times) / 60 for _, times in items]
        low = [m - min(times) / 60 for m, (_, times) in zip(medians, items)]
        high = [max(times) / 60 - m for m, (_, times) in zip(medians, items)]
        axis.errorbar(medians, range(len(names)), xerr=[low, high], fmt="o", capsize=3)
        axis.grid(axis="x", alpha=0.3)
        axis.set_yticks(range(len(names)), names, fontsize=7)
        axis.invert_yaxis()
        axis.set_title(f"{summary['level']}: time to each purchase (median, min-max)")
        axis.set_xlabel("simulated minutes")
    figure.tight_layout()
    figure.savefig(os.path.join(folder, "purchases.png"), dpi=100)
    plot.close(figure)

    figure, axes = plot.subplots(len(summaries), 1, squeeze=False,
                                 figsize=(9, 1.5 + 2.5 * len(summaries)))
    for axis, summary in zip(axes[:, 0], summaries):
        for seed, samples in summary["samples"]:
            axis.plot([sample["t"] / 60 for sample in samples],
                      [sample["balance"] for sample in samples], label=f"seed {seed}")
        axis.set_title(f"{summary['level']}: balance over time")
        axis.set_xlabel("simulated minutes")
        axis.set_ylabel("$")
        axis.legend(fontsize=7)
    figure.tight_layout()
    figure.savefig(os.path.join(folder, "money.png"), dpi=100)
    plot.close(figure)


def main(argv):
    arguments = parse_arguments(argv)
    rows = sweep(arguments)
    os.makedirs(arguments.out, exist_ok=True)
    summaries = summarize(rows, arguments.levels)
    with open(os.path.join(arguments.out, "sweep.json"), "w", encoding="utf-8") as file:
        json.dump(rows, file, indent=1)
    write_table(summaries, os.path.join(arguments.out, "table.md"))
    write_plots(summaries, arguments.out)
    with open(os.path.join(arguments.out, "table.md"), encoding="utf-8") as file:
        sys.stdout.write(file.read())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
