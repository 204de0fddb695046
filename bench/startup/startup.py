#!/usr/bin/env python3
"""Start-up, memory and idle figures of pairlink, side by side with references, in one run.

bench/startup/startup.py BUILD [--before OLD_BUILD] [--runs N] [--steps] [--idle-only] [--idle-runs N]

Runs alternate between the programs compared, N times each (default 9), and each figure is the
median. Under a private Xvfb (no other window, no sound device):
  - window: exec to the first menu frame presented, against a minimal SDL program of our own that
    opens a window and presents one frame (the floor any SDL game pays; once with SDL's default
    renderer, which is GL, and once with its software renderer), and against the fixed goal of
    0.75 x 194 ms = 146 ms (a peer's first board frame, measured once elsewhere); the game once as
    it chooses and once kept on GL whatever GL is (PAIRLINK_GL_WINDOW, "gl" below), to show what
    choosing the software renderer over a software GL gains;
  - headless: exec to the first menu frame (goal 60 ms);
  - peak resident memory of the window after one level (goal 115 MiB) and headless (goal 60 MiB);
  - CPU and wake-ups (context switches of all its threads) of an idle menu, a paused game and the
    paused game with its music off in the window over 10 s, each the median of --idle-runs runs
    (default 3; goal 0.1 % of a core and 5 wake-ups a second once paused). The music plays on in
    a paused game, so its sound thread runs; muted, nothing is heard and the thread sleeps.
--idle-only measures only the CPU and wake-ups.
The program says when it showed its first frame (PAIRLINK_FIRST_FRAME_PROBE); the time of exec is
taken just before the fork, so the figures include the fork. --steps also prints the median time
of each start-up step the window run reports (PAIRLINK_STARTUP_STEPS).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_WINDOW_MS = 0.75 * 194
GOAL_HEADLESS_MS = 60
GOAL_WINDOW_MIB = 115
GOAL_HEADLESS_MIB = 60
GOAL_IDLE_PCT = 0.1
GOAL_WAKEUPS = 5


def env(display, extra=None):
    e = dict(os.environ)
    e.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", PAIRLINK_FIRST_FRAME_PROBE="1",
             PAIRLINK_STARTUP_STEPS="1")
    e.pop("SDL_VIDEODRIVER", None)
    e.pop("PAIRLINK_GL_WINDOW", None)
    e.pop("PAIRLINK_SOFTWARE_WINDOW", None)
    e.update(extra or {})
    return e


def start(cmd, display, extra=None, steps=None):
    """Starts cmd; answers the process, the exec time and the first-frame time (seconds). The
    steps reported on the way go into steps (name: [ms since exec]) when given."""
    t0 = time.time()
    p = subprocess.Popen(cmd, env=env(display, extra), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    shown = None
    for line in p.stderr:
        if line.startswith("step ") and " at " in line and steps is not None:
            name, at = line[5:].rsplit(" at ", 1)
            steps.setdefault(name, []).append((float(at) - t0) * 1000)
        if line.startswith("first frame at "):
            shown = float(line.split()[3])
            break
    return p, t0, shown


def stop(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def first_frame_ms(cmd, display, extra=None, steps=None):
    p, t0, shown = start(cmd, display, extra, steps)
    stop(p)
    return None if shown is None else (shown - t0) * 1000


def cpu_seconds(pid):
    """CPU time so far of every thread of the process, from the scheduler's nanoseconds (the
    clock ticks of /proc/PID/stat count 10 ms each: 0.1 % of a core over 10 s)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def wakeups(pid):
    """Context switches so far of every thread of the process."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if "ctxt_switches:" in line:
                        total += int(line.split(":")[1])
        except OSError:
            pass
    return total


def idle_cpu_pct(cmd, display, paused, extra=None, then=()):
    """CPU (% of a core) and wake-ups a second over 10 s; paused: in a paused game, then after
    the clicks of then (design points)."""
    p, _, shown = start(cmd, display, extra)
    if shown is None:
        stop(p)
        return None, None
    # Let the menu settle (the sign-in popup comes in).
    time.sleep(2)
    if paused:
        wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(p.pid)],
                             env=env(display), capture_output=True, text=True).stdout.split()
        if not wid:
            stop(p)
            return None, None
        w = wid[0]
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", w], env=env(display),
                             capture_output=True, text=True).stdout
        size = dict(l.split("=") for l in geo.split())
        k = int(size["WIDTH"]) / 480
        # Play, then the pause button once the level tip is gone (design points).
        for (x, y), wait in [((240, 380), 6.5), ((30, 31), 2)] + [(t, 1) for t in then]:
            subprocess.run(["xdotool", "mousemove", "--window", w, str(int(x * k)), str(int(y * k)),
                            "click", "1"], env=env(display))
            time.sleep(wait)
    a, wa = cpu_seconds(p.pid), wakeups(p.pid)
    time.sleep(10)
    b, wb = cpu_seconds(p.pid), wakeups(p.pid)
    stop(p)
    return 100 * (b - a) / 10, (wb - wa) / 10


def peak_mib(cmd, display, extra=None):
    p = subprocess.Popen(cmd, env=env(display, extra), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(p.pid, 0)
    p.returncode = 0
    return usage.ru_maxrss / 1024


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def fmt(v, unit):
    return "-" if v is None else f"{v:.1f} {unit}"


def startup_figures(a, builds, game, display, one_frame, gl, variants):
    """Start-up times and peak memory, as the module says."""
    minimal = [os.path.join(a.build, "bench_min_sdl"), "480", "800"]
    window = {name: [] for name, _ in builds}
    headless = {name: [] for name, _ in builds}
    floor, floor_sw, on_gl, steps = [], [], [], {}
    for _ in range(a.runs):
        floor.append(first_frame_ms(minimal, display))
        floor_sw.append(first_frame_ms(minimal + ["software"], display))
        for name, build in builds:
            window[name].append(first_frame_ms(game(build), display,
                                               steps=steps if name == "now" else None))
            headless[name].append(first_frame_ms(
                game(build, "--headless", "--script", one_frame), display))
        on_gl.append(first_frame_ms(game(a.build), display, gl))
    ref, ref_sw = median(floor), median(floor_sw)
    print(f"minimal SDL window, exec to first frame: {fmt(ref, 'ms')} (GL), "
          f"{fmt(ref_sw, 'ms')} (software renderer)")
    for name, build in builds:
        w, h = median(window[name]), median(headless[name])
        print(f"[{name}] window, exec to first menu frame: {fmt(w, 'ms')}"
              f"  = {w / GOAL_WINDOW_MS:.2f} x goal {GOAL_WINDOW_MS:.0f} ms,"
              f" {w / ref:.2f} x minimal SDL (GL), {w / ref_sw:.2f} x minimal SDL (software)")
        print(f"[{name}] headless, exec to first menu frame: {fmt(h, 'ms')}"
              f"  = {h / GOAL_HEADLESS_MS:.2f} x goal {GOAL_HEADLESS_MS} ms")
    g = median(on_gl)
    print(f"[now, gl] window kept on GL, exec to first menu frame: {fmt(g, 'ms')}"
          f"  = {g / GOAL_WINDOW_MS:.2f} x goal {GOAL_WINDOW_MS:.0f} ms")
    if a.steps:
        for name, times in steps.items():
            print(f"[now] step {name}: {fmt(median(times), 'ms')} after exec")
    for name, build, extra in variants:
        rss_w = median([peak_mib(game(build, "--autoplay", "1", "--pace", "0"), display, extra)
                        for _ in range(3)])
        print(f"[{name}] peak RSS, window after one level: {fmt(rss_w, 'MiB')}"
              f"  = {rss_w / GOAL_WINDOW_MIB:.2f} x goal {GOAL_WINDOW_MIB} MiB")
        if extra:
            continue
        rss_h = median([peak_mib(game(build, "--headless", "--autoplay", "1", "--pace", "0"),
                                 display) for _ in range(3)])
        print(f"[{name}] peak RSS, headless after one level: {fmt(rss_h, 'MiB')}"
              f"  = {rss_h / GOAL_HEADLESS_MIB:.2f} x goal {GOAL_HEADLESS_MIB} MiB")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--before")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--steps", action="store_true")
    ap.add_argument("--idle-only", action="store_true")
    ap.add_argument("--idle-runs", type=int, default=3)
    a = ap.parse_args()
    builds = [("now", a.build)] + ([("before", a.before)] if a.before else [])
    display = f":{90 + os.getpid() % 9}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    data = tempfile.mkdtemp(prefix="pairlink-startup-")
    try:
        one_frame = os.path.join(data, "one-frame.txt")
        with open(one_frame, "w") as f:
            f.write("frames 1\n")

        def game(build, *args):
            folder = os.path.join(data, str(time.time_ns()))
            return [os.path.join(build, "pairlink"), "--data-dir", folder, "--seed", "5", *args]

        gl = {"PAIRLINK_GL_WINDOW": "1"}
        variants = [(name, build, None) for name, build in builds] + [("now, gl", a.build, gl)]
        if not a.idle_only:
            startup_figures(a, builds, game, display, one_frame, gl, variants)
        # The pause window's music button, in design points.
        cases = [("idle menu", False, ()), ("paused game", True, ()),
                 ("paused game, music off", True, ((178, 258),))]
        # Runs alternate between the programs, as the start-up runs do.
        runs = {}
        for _ in range(a.idle_runs):
            for name, build, extra in variants:
                for what, paused, then in cases:
                    runs.setdefault((name, what), []).append(
                        idle_cpu_pct(game(build), display, paused, extra, then))
        for name, _, _ in variants:
            for what, _, _ in cases:
                got = runs[(name, what)]
                cpu, wake = median([r[0] for r in got]), median([r[1] for r in got])
                cpu_text = "-" if cpu is None else f"{cpu:.3f} %"
                print(f"[{name}] over 10 s, {what}: CPU {cpu_text} of a core, "
                      f"{fmt(wake, 'wake-ups/s')} (goal paused {GOAL_IDLE_PCT} %, "
                      f"{GOAL_WAKEUPS} wake-ups/s; median of {len(got)})")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
