#!/usr/bin/python3
"""Size and speed of the browser build in headless Chromium, against references in the same run.

bench/web/web_bench.py [--web build-web] [--min build-web-min] [--server build/pairlink-server]
                       [--native build/pairlink] [--runs 7] [--play-seconds 10]

Both pages are served by pairlink-server --web (under /play/, gzip copies), each through a
counting proxy on loopback that adds up every byte the server sends, by request path. Every browser is a
fresh profile (--user-data-dir) at 390x844 CSS px, device pixel ratio 3, touch, and runs
alternate between the game and the reference page. Each figure is the median of the runs:
  - first visit: bytes of the build's files from the network (the service worker's own install
    included), against the sum of the gzip copies on disk (one copy of each file);
  - repeat visit: bytes of the build's files from the network on a second navigation of the same
    profile (the service worker's copy), and what the game itself asked its server;
  - navigation start to the first frame (the page's performance mark 'pairlink-first-frame', set
    by the engine after its first frame and by the reference after its one frame), the game
    against a minimal SDL2 page built and served the same way (bench/web/build-min.sh), once as
    is and once with the CPU throttled 4x (DevTools Emulation.setCPUThrottlingRate);
  - frame time while the bot plays (?args=--autoplay 3): the time each requestAnimationFrame
    turn takes (the engine's whole frame), p50/p95/p99, and the intervals between turns;
  - wasm memory after that play: the size of the WebAssembly memory, which only grows, so it is
    the peak; against the native game's peak RSS headless after one level.
"""
import argparse
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    sys.exit("web_bench: needs python3-selenium and chromium-driver (scripts/deps.sh)")

WIDTH, HEIGHT, DPR = 390, 844, 3
GOAL_FIRST_MB = 6.0
GOAL_RATIO = 1.3
GOAL_THROTTLED_MS = 2500
GOAL_FRAME_MS = 16.7
GOAL_WASM_MIB = 128

# Times every turn of the page's frame loop (emscripten runs it on requestAnimationFrame).
FRAME_PROBE = """
(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__turns = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const s = performance.now();
    try { cb(t); } finally {
      if (window.__turns.length < 100000) window.__turns.push([t, performance.now() - s]);
    }
  });
})();
"""


class CountingProxy:
    """Loopback TCP proxy to the server; counts the server's bytes by the request they answer."""

    def __init__(self, port):
        self.port = port
        self.lock = threading.Lock()
        self.bytes = {}  # (path, nth request of it) -> bytes of its answer
        self.seen = {}
        self.last = time.time()
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.address = self.listener.getsockname()
        threading.Thread(target=self._accept, daemon=True).start()

    def reset(self):
        with self.lock:
            self.bytes = {}
            self.seen = {}

    def total(self, prefix, first_only=False):
        with self.lock:
            return sum(n for (path, k), n in self.bytes.items()
                       if path.startswith(prefix) and (k == 1 or not first_only))

    def others(self, prefix):
        with self.lock:
            return sum(n for (path, _), n in self.bytes.items() if not path.startswith(prefix))

    def quiet_for(self, seconds):
        return time.time() - self.last >= seconds

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            upstream = socket.create_connection(("127.0.0.1", self.port))
            state = {"key": ("?", 1)}
            threading.Thread(target=self._up, args=(client, upstream, state), daemon=True).start()
            threading.Thread(target=self._down, args=(upstream, client, state), daemon=True).start()

    def _up(self, src, dst, state):
        request = re.compile(rb"^(GET|POST|HEAD|OPTIONS|PUT) (\S+) HTTP/")
        try:
            while data := src.recv(65536):
                if m := request.match(data):
                    path = m.group(2).decode("latin-1").split("?")[0]
                    with self.lock:
                        self.seen[path] = self.seen.get(path, 0) + 1
                        state["key"] = (path, self.seen[path])
                self.last = time.time()
                dst.sendall(data)
        except OSError:
            pass
        finally:
            for s in (src, dst):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def _down(self, src, dst, state):
        try:
            while data := src.recv(65536):
                with self.lock:
                    self.bytes[state["key"]] = self.bytes.get(state["key"], 0) + len(data)
                self.last = time.time()
                dst.sendall(data)
        except OSError:
            pass
        finally:
            for s in (src, dst):
                try:
                    s.close()
                except OSError:
                    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_server(server, web_dir, data_dir):
    port = free_port()
    p = subprocess.Popen([server, "--host", "127.0.0.1", "--port", str(port), "--picture-port", "0",
                          "--data-dir", data_dir, "--web", web_dir],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return p, port
        except OSError:
            if p.poll() is not None:
                sys.exit(f"web_bench: {server} --web {web_dir} exited with {p.returncode}")
            time.sleep(0.05)
    sys.exit("web_bench: the server did not start")


def browser(profile, throttle=1):
    o = webdriver.ChromeOptions()
    o.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
              f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
              "--autoplay-policy=no-user-gesture-required", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", f"--window-size={WIDTH},{HEIGHT}"]:
        o.add_argument(a)
    d = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                         options=o)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": DPR, "mobile": True})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    if throttle != 1:
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": throttle})
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_PROBE})
    d.set_script_timeout(120)
    return d


def first_frame_ms(d, timeout=60):
    """Navigation start to the page's first-frame mark, in ms."""
    end = time.time() + timeout
    while time.time() < end:
        t = d.execute_script(
            "const m = performance.getEntriesByName('pairlink-first-frame');"
            "return m.length ? m[0].startTime : null;")
        if t is not None:
            return t
        time.sleep(0.02)
    raise RuntimeError("no first frame within %d s: %s" % (timeout, console(d)))


def console(d):
    try:
        return d.execute_script("return document.title + ' ' + document.body.innerText")
    except Exception as e:  # the page itself is what failed
        return str(e)


def wait_quiet(proxy, seconds=1.0, timeout=60):
    end = time.time() + timeout
    while time.time() < end and not proxy.quiet_for(seconds):
        time.sleep(0.1)


def game_run(server_port, proxy, throttle, play_seconds):
    """One fresh profile: first visit, repeat visit, then the bot's play. Answers figures."""
    profile = tempfile.mkdtemp(prefix="pairlink-web-bench-")
    d = browser(profile, throttle)
    out = {}
    base = f"http://127.0.0.1:{proxy.address[1]}/play/"
    try:
        proxy.reset()
        d.get(base)
        out["first_ms"] = first_frame_ms(d)
        if throttle != 1:
            return out
        # Installed means every file is in the service worker's cache.
        cached = d.execute_async_script("""
          const done = arguments[arguments.length - 1];
          navigator.serviceWorker.ready.then(async () => {
            let n = 0;
            for (const k of await caches.keys()) n += (await (await caches.open(k)).keys()).length;
            done(n);
          }).catch((e) => done(-1));""")
        wait_quiet(proxy)
        out["cached_files"] = cached
        out["first_bytes"] = proxy.total("/play/")
        out["first_once_bytes"] = proxy.total("/play/", first_only=True)
        out["marks"] = d.execute_script(
            "const r = {}; for (const e of performance.getEntriesByType('mark'))"
            " if (e.name.startsWith('pairlink-')) r[e.name.slice(9)] = e.startTime; return r;")
        out["loaded_ms"] = d.execute_script(
            "const r = {}; for (const e of performance.getEntriesByType('resource'))"
            " r[e.name.replace(/^.*\\//, '') || './'] = e.responseEnd; return r;")
        proxy.reset()
        d.get(base)
        out["repeat_ms"] = first_frame_ms(d)
        time.sleep(2)
        wait_quiet(proxy)
        out["repeat_bytes"] = proxy.total("/play/")
        out["repeat_game_bytes"] = proxy.others("/play/")
        d.get(base + "?args=--autoplay%203")
        first_frame_ms(d)
        time.sleep(3)  # the bot taps START and the level opens
        d.execute_script("window.__turns = [];")
        time.sleep(play_seconds)
        turns = d.execute_script("return window.__turns;")
        out["work"] = [w for _, w in turns]
        out["intervals"] = [b[0] - a[0] for a, b in zip(turns, turns[1:])]
        out["wasm_bytes"] = d.execute_script(
            "return (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer : HEAP8.buffer)"
            ".byteLength;")
        # The same play drawn at DPR 1: a ninth of the pixels for the software GL to fill.
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
        d.get(base + "?args=--autoplay%203")
        first_frame_ms(d)
        time.sleep(3)
        d.execute_script("window.__turns = [];")
        time.sleep(play_seconds)
        turns = d.execute_script("return window.__turns;")
        out["intervals1"] = [b[0] - a[0] for a, b in zip(turns, turns[1:])]
        return out
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def min_run(port, throttle):
    profile = tempfile.mkdtemp(prefix="pairlink-web-bench-")
    d = browser(profile, throttle)
    try:
        d.get(f"http://127.0.0.1:{port}/play/")
        return first_frame_ms(d)
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def native_peak_mib(native):
    """Peak RSS of the native game headless after one level (the reference for wasm memory)."""
    data = tempfile.mkdtemp(prefix="pairlink-web-bench-native-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=data,
               HOME=data)
    p = subprocess.Popen([native, "--headless", "--autoplay", "1", "--pace", "0"], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    shutil.rmtree(data, ignore_errors=True)
    return usage.ru_maxrss / 1024 if p.returncode == 0 else None


def pct(values, q):
    s = sorted(values)
    if not s:
        return float("nan")
    return s[min(len(s) - 1, int(round(q / 100 * (len(s) - 1))))]


def slow(intervals):
    return 100 * sum(1 for i in intervals if i > 20) / max(1, len(intervals))


def gz_sum(folder, names):
    total = 0
    for n in names:
        gz = os.path.join(folder, n + ".gz")
        total += os.path.getsize(gz if os.path.exists(gz) else os.path.join(folder, n))
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--web", default="build-web")
    ap.add_argument("--min", default="build-web-min")
    ap.add_argument("--server", default="build/pairlink-server")
    ap.add_argument("--native", default="build/pairlink")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--play-seconds", type=float, default=10)
    a = ap.parse_args()
    for path in (a.web, a.min, a.server):
        if not os.path.exists(path):
            sys.exit(f"web_bench: {path} is missing (see README, 'Benchmarks of the browser build')")

    data = tempfile.mkdtemp(prefix="pairlink-web-bench-server-")
    game_server, game_port = start_server(a.server, os.path.abspath(a.web), data + "/game")
    min_server, min_port = start_server(a.server, os.path.abspath(a.min), data + "/min")
    proxy = CountingProxy(game_port)
    # The reference page goes through a proxy of its own too, so both pages are fetched alike.
    min_proxy = CountingProxy(min_port)
    runs = {k: [] for k in ("game", "min", "game4", "min4")}
    try:
        for i in range(a.runs):
            runs["game"].append(game_run(game_port, proxy, 1, a.play_seconds))
            runs["min"].append(min_run(min_proxy.address[1], 1))
            runs["game4"].append(game_run(game_port, proxy, 4, a.play_seconds))
            runs["min4"].append(min_run(min_proxy.address[1], 4))
            g = runs["game"][-1]
            print(f"run {i + 1}: game {g['first_ms']:.0f} ms (min {runs['min'][-1]:.0f}), "
                  f"4x {runs['game4'][-1]['first_ms']:.0f} ms (min {runs['min4'][-1]:.0f}), "
                  f"first {g['first_bytes'] / 1e6:.2f} MB, repeat {g['repeat_bytes']} B, "
                  f"work p95 {pct(g['work'], 95):.2f} ms, wasm {g['wasm_bytes'] / 2**20:.0f} MiB",
                  flush=True)
    finally:
        for p in (game_server, min_server):
            p.terminate()
            p.wait()
        shutil.rmtree(data, ignore_errors=True)

    med = statistics.median
    g = runs["game"]
    files = ["index.html", "pairlink-page.js", "pairlink.js", "pairlink.wasm", "pairlink.data",
             "manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png"]
    on_disk = gz_sum(a.web, [f for f in files if os.path.exists(os.path.join(a.web, f))])
    first = med([r["first_bytes"] for r in g]) / 1e6
    repeat = med([r["repeat_bytes"] for r in g])
    game_ms, min_ms = med([r["first_ms"] for r in g]), med(runs["min"])
    game4, min4 = med([r["first_ms"] for r in runs["game4"]]), med(runs["min4"])
    work95 = med([pct(r["work"], 95) for r in g])
    wasm = med([r["wasm_bytes"] for r in g]) / 2**20
    native = native_peak_mib(a.native) if os.path.exists(a.native) else None

    def verdict(ok):
        return "met" if ok else "MISSED"

    print(f"\nmedians of {a.runs} alternating runs, {WIDTH}x{HEIGHT} CSS px at DPR {DPR}, "
          f"fresh profile each:")
    once = med([r["first_once_bytes"] for r in g]) / 1e6
    print(f"first visit, the build's files from the network: {first:.2f} MB (goal {GOAL_FIRST_MB} "
          f"MB: {verdict(first <= GOAL_FIRST_MB)}); of it the first request of each file "
          f"{once:.2f} MB, the service worker's install asking for them again {first - once:.3f} "
          f"MB; one gzip "
          f"copy of each on disk: {on_disk / 1e6:.2f} MB; the service worker cached "
          f"{med([r['cached_files'] for r in g])} files")
    print(f"repeat visit, the build's files from the network: {repeat:.0f} B (goal 0: "
          f"{verdict(repeat == 0)}); the game's own requests: "
          f"{med([r['repeat_game_bytes'] for r in g]):.0f} B; first frame "
          f"{med([r['repeat_ms'] for r in g]):.0f} ms")
    print(f"navigation to first frame: game {game_ms:.0f} ms, minimal SDL2 page {min_ms:.0f} ms, "
          f"{game_ms / min_ms:.2f}x (goal {GOAL_RATIO}x: {verdict(game_ms / min_ms <= GOAL_RATIO)})")
    loaded = {}
    for r in g:
        for name, at in r["loaded_ms"].items():
            loaded.setdefault(name, []).append(at)
    print("  of which, navigation start to each file received: " + ", ".join(
        f"{n} {med(v):.0f} ms" for n, v in sorted(loaded.items(), key=lambda kv: med(kv[1]))))
    marks = {}
    for r in g:
        for name, at in r["marks"].items():
            marks.setdefault(name, []).append(at)
    print("  and to each start-up step of the engine: " + ", ".join(
        f"{n} {med(v):.0f} ms" for n, v in sorted(marks.items(), key=lambda kv: med(kv[1]))))
    print(f"the same, CPU throttled 4x: game {game4:.0f} ms (goal {GOAL_THROTTLED_MS} ms: "
          f"{verdict(game4 < GOAL_THROTTLED_MS)}), minimal page {min4:.0f} ms, "
          f"{game4 / min4:.2f}x")
    print(f"frame time while the bot plays ({a.play_seconds:.0f} s): p50 "
          f"{med([pct(r['work'], 50) for r in g]):.2f} ms, p95 {work95:.2f} ms (goal "
          f"{GOAL_FRAME_MS} ms: {verdict(work95 <= GOAL_FRAME_MS)}), p99 "
          f"{med([pct(r['work'], 99) for r in g]):.2f} ms; intervals p50 "
          f"{med([pct(r['intervals'], 50) for r in g]):.2f} ms, p95 "
          f"{med([pct(r['intervals'], 95) for r in g]):.2f} ms, over 20 ms "
          f"{med([slow(r['intervals']) for r in g]):.1f} %, turns "
          f"{med([len(r['work']) for r in g]):.0f}; the same play at DPR 1: intervals p95 "
          f"{med([pct(r['intervals1'], 95) for r in g]):.2f} ms, over 20 ms "
          f"{med([slow(r['intervals1']) for r in g]):.1f} %")
    print(f"wasm memory (its peak) after play: {wasm:.0f} MiB (goal {GOAL_WASM_MIB} MiB: "
          f"{verdict(wasm <= GOAL_WASM_MIB)}); native peak RSS headless after one level: "
          + (f"{native:.0f} MiB" if native else "not measured"))


if __name__ == "__main__":
    main()
