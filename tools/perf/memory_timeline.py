#!/usr/bin/env python3
"""Samples the game's resident memory every millisecond in a real window under Xvfb.

Prints the resident memory (anonymous, file-backed, shared: the X window's picture) on a timeline
beside the game's own log lines (the loading steps, the loading screen closing), and when the
peak came; with --level it then taps into a level as tools/perf/measure.py does.

    python3 tools/perf/memory_timeline.py [--game build/release/brelm-match] [--seconds 3]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1080, 1920
# Log lines worth a place on the timeline.
MARKS = ("Loading step 1:", "Loading step 3:", "Loading step 20:", "render: window", "loading: screen closed",
         "pictures no screen holds released", "Brelm Match 1", "播放背景音")


def status(pid):
    out = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile", "RssShmem", "Threads"):
                out[key] = int(value.split()[0])
    return out


def log_times(path, launched):
    """(seconds after launch, text) of the log's lines; its stamps are local HH:MM:SS.mmm."""
    lt = time.localtime(launched)
    day0 = lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec + launched % 1
    lines = []
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                try:
                    h, m, s = line[:12].split(":")
                    lines.append((int(h) * 3600 + int(m) * 60 + float(s) - day0, line[13:].rstrip()))
                except ValueError:
                    continue
    except OSError:
        pass
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/release/brelm-match")
    ap.add_argument("--display", default=":93")
    ap.add_argument("--seconds", type=float, default=3.0, help="how long to sample")
    ap.add_argument("--step", type=float, default=0.01, help="seconds between printed rows")
    ap.add_argument("--level", action="store_true", help="then tap into a level (at 8 s) and sample 12 s more")
    args = ap.parse_args()
    if not os.path.exists(args.game):
        sys.exit(f"memory_timeline: no game binary at {args.game}")

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-br", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="brelm-memory-")
    rows = []
    try:
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(work, "xdg"),
                   HOME=work, NO_AT_BRIDGE="1")
        env.pop("SDL_VIDEODRIVER", None)
        data = os.path.join(work, "game")
        launched, start = time.time(), time.monotonic()
        game = subprocess.Popen([os.path.abspath(args.game), "--size", f"{WIDTH}x{HEIGHT}", "--data-dir", data],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The taps measure.py makes: the welcome step, the level button, the start panel twice.
        taps = [(8.0, 1213), (9.5, 1580), (12.0, 1213), (12.8, 1213)] if args.level else []
        end = max(args.seconds, 20.0) if args.level else args.seconds
        while game.poll() is None:
            t = time.monotonic() - start
            if t > end:
                break
            try:
                rows.append((t, status(game.pid)))
            except OSError:
                break
            if taps and t >= taps[0][0]:
                y = taps.pop(0)[1]
                subprocess.run(["xdotool", "mousemove", "540", str(y), "click", "1"],
                               env=dict(os.environ, DISPLAY=args.display), check=False)
            time.sleep(0.001 if t < 6 else 0.05)
        if game.poll() is None:
            game.send_signal(signal.SIGTERM)
            game.wait(5)
        marks = [(t, text) for t, text in log_times(os.path.join(data, "brelm-match.log"), launched)
                 if any(m in text for m in MARKS)]
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    if not rows:
        sys.exit("memory_timeline: the game did not run")

    mb = lambda kb: kb / 1024
    print(f"{'s':>6}  {'resident':>8}  {'anon':>6}  {'file':>6}  {'shared':>6}  {'peak':>6}  threads   (MB)")
    shown = -1.0
    for t, s in rows:
        while marks and marks[0][0] <= t:
            print(f"{marks[0][0]:6.3f}  | {marks.pop(0)[1][:90]}")
        if t - shown < args.step:
            continue
        shown = t
        print(f"{t:6.3f}  {mb(s.get('VmRSS', 0)):8.1f}  {mb(s.get('RssAnon', 0)):6.1f}  {mb(s.get('RssFile', 0)):6.1f}  "
              f"{mb(s.get('RssShmem', 0)):6.1f}  {mb(s.get('VmHWM', 0)):6.1f}  {s.get('Threads', 0):7d}")
    t, top = max(rows, key=lambda r: r[1].get("VmRSS", 0))
    load = os.getloadavg()
    print(f"\npeak resident {mb(rows[-1][1].get('VmHWM', 0)):.1f} MB (highest sample {mb(top['VmRSS']):.1f} MB at {t:.3f} s); "
          f"load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}")


if __name__ == "__main__":
    main()
