#!/usr/bin/env python3
"""Measures the game in a real window under Xvfb beside a desktop peer (GNOME Mahjongg).

Prints, for both programs, the time from launch to the first drawn frame, the CPU used while
idle on the home screen and on a still level screen, and the resident memory, each with the
ratio of ours to the peer's. Runs alternate between the two programs; figures are medians.

    python3 tools/perf/measure.py [--game build/release/brelm-match] [--runs 5]

Needs Xvfb, xdotool (bash scripts/setup.sh --extras) and gnome-mahjongg, which this script
installs with apt-get when it is missing (as root); the peer is only used for measuring.
"""
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1080, 1920
TICKS = os.sysconf("SC_CLK_TCK")
PEER = "/usr/games/gnome-mahjongg"
# The game's log line when its loading screen closes on a built home screen.
HOME_INTERACTIVE = "loading: screen closed, home screen interactive"


# ---- the X display, read directly so that polling for the first frame is cheap
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint32)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage = None  # a macro in Xlib; freed through the image's own function
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def colours(self, step=12):
        """Distinct colours on a grid over the whole screen."""
        img = self.x.XGetImage(self.dpy, self.root, 0, 0, WIDTH, HEIGHT, 0xFFFFFFFF, 2)
        if not img:
            return 0
        im = img.contents
        per_line = im.bytes_per_line // 4
        seen = set()
        data = im.data
        for y in range(0, HEIGHT, step):
            row = y * per_line
            for x in range(0, WIDTH, step):
                seen.add(data[row + x] & 0xFFFFFF)
        self.x.XFree(im.data)
        self.x.XFree(img)
        return len(seen)


# ---- processes
def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Program:
    def __init__(self, name, argv, env):
        self.name, self.argv, self.env = name, argv, env

    def launch(self):
        return subprocess.Popen(self.argv(), env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


def logged(path, marker):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return marker in f.read()
    except OSError:
        return False


def first_frame(program, screen, drawn_colours, limit=10.0, log=None, marker=None):
    """Seconds from launch until the screen shows a drawn frame (many colours, not a blank
    window or a bare frame of widgets), and, with a log file and its marker line, until that
    line is written (nan when it never is)."""
    start = time.monotonic()
    proc = program.launch()
    first = ready = float("nan")
    try:
        while time.monotonic() - start < limit:
            if first != first and screen.colours() >= drawn_colours:
                first = time.monotonic() - start
            if marker and ready != ready and logged(log(), marker):
                ready = time.monotonic() - start
            if first == first and (not marker or ready == ready):
                break
            time.sleep(0.005)
        return first, ready
    finally:
        stop(proc)


def thread_seconds(pid):
    """CPU seconds by thread name."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        out[name] = out.get(name, 0) + (int(fields[11]) + int(fields[12])) / TICKS
    return out


def cpu_share(pid, seconds, by_thread=None):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    th0 = thread_seconds(pid) if by_thread is not None else {}
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    if by_thread is not None:
        for name, sec in thread_seconds(pid).items():
            by_thread[name] = 100.0 * (sec - th0.get(name, 0)) / elapsed
    return 100.0 * (cpu_seconds(pid) - c0) / elapsed


def click(display, x, y):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default="build/release/brelm-match")
    ap.add_argument("--runs", type=int, default=5, help="launches of each program for the first frame")
    ap.add_argument("--idle", type=float, default=20.0, help="seconds of each CPU measure")
    ap.add_argument("--display", default=":93")
    ap.add_argument("--level-runs", type=int, default=3,
                    help="launches measured on a still level (a free goal tile pulses in some deals only)")
    args = ap.parse_args()

    if not os.path.exists(args.game):
        sys.exit(f"measure: no game binary at {args.game} (cmake --preset release && cmake --build --preset release)")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"measure: {tool} is missing: bash scripts/setup.sh --extras")
    if not os.path.exists(PEER):
        print("measure: installing gnome-mahjongg for the comparison", flush=True)
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", "gnome-mahjongg"],
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), check=True,
                       stdout=subprocess.DEVNULL)

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", f"{WIDTH}x{HEIGHT}x24", "-br",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="brelm-measure-")
    try:
        for _ in range(100):
            try:
                screen = Screen(args.display)
                break
            except RuntimeError:
                time.sleep(0.05)
        else:
            sys.exit("measure: Xvfb did not start")

        env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(work, "xdg"), HOME=work, NO_AT_BRIDGE="1")
        env.pop("SDL_VIDEODRIVER", None)
        runs = [0]

        def game_data():
            return os.path.join(work, f"game{runs[0]}")

        def game_argv():
            runs[0] += 1
            return [os.path.abspath(args.game), "--size", f"{WIDTH}x{HEIGHT}", "--data-dir", game_data()]

        game = Program("Brelm Match", game_argv, env)
        peer = Program("GNOME Mahjongg", lambda: [PEER], env)

        # A drawn frame: the loading picture, or the peer's board (its bare window of widgets
        # shows far fewer colours).
        drawn = 48
        times = {game.name: [], peer.name: []}
        interactive = []
        for _ in range(args.runs):
            for p in (game, peer):
                if p is game:
                    first, ready = first_frame(p, screen, drawn, log=lambda: os.path.join(game_data(), "brelm-match.log"),
                                               marker=HOME_INTERACTIVE)
                    interactive.append(ready)
                else:
                    first, _ = first_frame(p, screen, drawn)
                times[p.name].append(first)
                time.sleep(0.3)

        rows = []

        def row(label, ours, theirs, unit, fmt="{:.2f}"):
            ratio = ours / theirs if theirs else float("inf") if ours else 1.0
            rows.append((label, fmt.format(ours) + unit, fmt.format(theirs) + unit,
                         "{:.2f}".format(ratio) if theirs else ("n/a (peer 0)" if ours else "1.00")))

        ff_game = statistics.median(times[game.name])
        ff_peer = statistics.median(times[peer.name])
        row("first drawn frame", ff_game, ff_peer, " s")
        home_ready = statistics.median(interactive)

        # Idle on the home screen (ours) and in the peer's game, then resident memory at 30 s.
        g = game.launch()
        time.sleep(8)
        idle_threads = {}
        idle_game = cpu_share(g.pid, args.idle, idle_threads)
        time.sleep(max(0.0, 30 - 8 - args.idle))
        rss_game = memory_kb(g.pid, "VmRSS") / 1024
        def still_level(proc):
            # A new player: a tap ends the tutorial's welcome step, then the home screen's level
            # button, then the start panel's start button (its first tap ends the panel's step).
            click(args.display, 540, 1213)
            time.sleep(1.5)
            click(args.display, 540, 1580)
            time.sleep(2.5)
            click(args.display, 540, 1213)
            time.sleep(0.8)
            click(args.display, 540, 1213)
            time.sleep(5)
            return cpu_share(proc.pid, args.idle)

        levels = [still_level(g)]
        peak_game = memory_kb(g.pid, "VmHWM") / 1024
        stop(g)
        for _ in range(args.level_runs - 1):
            g = game.launch()
            time.sleep(4)
            levels.append(still_level(g))
            stop(g)
        level_game = max(levels)

        m = peer.launch()
        time.sleep(8)
        idle_peer = cpu_share(m.pid, args.idle)
        time.sleep(max(0.0, 30 - 8 - args.idle))
        rss_peer = memory_kb(m.pid, "VmRSS") / 1024
        peak_peer = memory_kb(m.pid, "VmHWM") / 1024
        stop(m)

        row(f"CPU idle, home screen, {args.idle:.0f} s", idle_game, idle_peer, " %")
        row(f"CPU still level screen, {args.idle:.0f} s, most of {len(levels)} deals", level_game, idle_peer, " %")
        row("resident memory at 30 s", rss_game, rss_peer, " MB", "{:.0f}")
        row("peak resident memory", peak_game, peak_peer, " MB", "{:.0f}")

        print(f"\nwindow {WIDTH} x {HEIGHT} under Xvfb; first frame: median of {args.runs} "
              "alternating launches each")
        print("  ours: " + " ".join(f"{t:.2f}" for t in times[game.name]))
        print("  peer: " + " ".join(f"{t:.2f}" for t in times[peer.name]))
        print(f"launch to an interactive home screen (ours; the loading screen closed): median {home_ready:.2f} s of "
              + " ".join(f"{t:.2f}" for t in interactive))
        print("idle home screen by thread: " + ", ".join(f"{n} {c:.2f} %" for n, c in sorted(idle_threads.items()) if c > 0)
              + " (SDLAudio*: the background music decoded and mixed)")
        print("still level, each deal: " + " ".join(f"{c:.2f} %" for c in levels))
        load = os.getloadavg()
        print(f"load average at the end: {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} on {os.cpu_count()} cores")
        w = max(len(r[0]) for r in rows)
        print(f"\n{'measure':<{w}}  {'Brelm Match':>12}  {'GNOME Mahjongg':>14}  {'ratio':>8}")
        for label, a, b, r in rows:
            print(f"{label:<{w}}  {a:>12}  {b:>14}  {r:>8}")
    finally:
        stop(xvfb)
        if not os.environ.get("BRELM_MEASURE_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("kept " + work)


if __name__ == "__main__":
    main()
