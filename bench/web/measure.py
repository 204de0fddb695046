#!/usr/bin/python3
"""Figures of the browser build: measure.py NATIVE_BUILD BUILD_WEB MIN_PAGE_FOLDER RUNS

Both pages are served by pairlink-server --web (compressed as it serves them) and opened in
headless Chromium with a fresh profile per run, the game and the minimal SDL page alternating;
medians of RUNS. Navigation to the first frame is from the navigation's start to the page's own
"first frame at" line (the game's first-frame probe: the first menu frame presented)."""
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def serve(build, folder, work):
    for _ in range(20):
        host = '127.0.%d.%d' % (random.randint(1, 254), random.randint(2, 254))
        log = open(os.path.join(work, host + '.log'), 'w+')
        proc = subprocess.Popen([os.path.join(build, 'pairlink-server'), '--host', host, '--port', '7538',
                                 '--picture-port', '0', '--data-dir', os.path.join(work, host),
                                 '--web', folder, '--verify-workers', '0'],
                                stdout=log, stderr=subprocess.STDOUT)
        for _ in range(100):
            log.seek(0)
            if 'listening on' in log.read():
                return proc, 'http://%s:7538/play/' % host
            if proc.poll() is not None:
                break
            time.sleep(0.1)
        if proc.poll() is None:
            proc.terminate()
    raise RuntimeError('no server')


class Browser:
    def __init__(self, width=390, height=844, ratio=3, throttle=1):
        self.profile = tempfile.mkdtemp(prefix='pairlink-bench-')
        o = webdriver.ChromeOptions()
        o.binary_location = '/usr/bin/chromium'
        for a in ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader',
                  '--user-data-dir=' + self.profile, '--window-size=%d,%d' % (width, height)]:
            o.add_argument(a)
        o.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
        o.page_load_strategy = 'none'
        self.d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=o)
        self.d.execute_cdp_cmd('Network.enable', {})
        self.d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True})
        if throttle > 1:
            self.d.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': throttle})
        self.lines = []

    def visit(self, url, seconds=30):
        """Navigation to first frame in ms, and bytes from the network (not the service worker)."""
        self.d.get_log('performance')
        self.d.get_log('browser')
        self.d.get(url)
        end, first = time.time() + seconds, None
        while time.time() < end and first is None:
            for e in self.d.get_log('browser'):
                found = re.search(r'first frame at (\d+)\.(\d+)', e['message'])
                if found:
                    first = int(found.group(1)) * 1000 + int(found.group(2)) / 1e6
            time.sleep(0.1)
        time.sleep(1.5)  # the service worker's install and the last transfers
        origin = self.d.execute_script('return performance.timeOrigin')
        sw, wire = set(), 0
        for entry in self.d.get_log('performance'):
            m = json.loads(entry['message'])['message']
            if m['method'] == 'Network.responseReceived' and m['params']['response'].get('fromServiceWorker'):
                sw.add(m['params']['requestId'])
            if m['method'] == 'Network.loadingFinished' and m['params']['requestId'] not in sw:
                wire += m['params']['encodedDataLength']
        return (first - origin if first else None), wire

    def quit(self):
        self.d.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def frames(url):
    """p95 of the frame intervals over 8 s of the bot's play, and the wasm heap at the end."""
    b = Browser()
    try:
        b.d.get(url + '?args=--autoplay%201%20--pace%200.3%20--seed%207')
        time.sleep(4)
        b.d.execute_script('''window.benchGaps = []; let last = 0;
            const tick = (t) => { if (last) benchGaps.push(t - last); last = t; requestAnimationFrame(tick); };
            requestAnimationFrame(tick);''')
        time.sleep(8)
        gaps = sorted(b.d.execute_script('return benchGaps'))
        heap = b.d.execute_script('return HEAP8.length') / 2 ** 20
        return gaps[int(0.95 * (len(gaps) - 1))], heap, len(gaps)
    finally:
        b.quit()


def main():
    build, web, minimal, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    work = tempfile.mkdtemp(prefix='pairlink-bench-web-')
    game_proc, game = serve(build, os.path.abspath(web), work)
    min_proc, minimum = serve(build, os.path.abspath(minimal), work)
    try:
        rows = {k: [] for k in ['game first', 'game wire', 'game repeat wire', 'min first',
                                'min wire', 'game first 4x', 'min first 4x']}
        for _ in range(runs):
            for name, url in [('game', game + '?probe'), ('min', minimum)]:
                b = Browser()
                try:
                    first, wire = b.visit(url)
                    rows[name + ' first'].append(first)
                    rows[name + ' wire'].append(wire)
                    if name == 'game':
                        _, again = b.visit(url)
                        rows['game repeat wire'].append(again)
                finally:
                    b.quit()
                b = Browser(throttle=4)
                try:
                    rows[name + ' first 4x'].append(b.visit(url, 60)[0])
                finally:
                    b.quit()
        med = {k: statistics.median([x for x in v if x is not None]) for k, v in rows.items() if v}
        p95, heap, count = frames(game)
        print('first visit transfer: %.2f MB (minimal page %.2f MB)' % (med['game wire'] / 1e6, med['min wire'] / 1e6))
        print('repeat visit from the network: %d bytes' % med['game repeat wire'])
        print('navigation to the first menu frame: %.0f ms, minimal SDL page %.0f ms, %.2fx'
              % (med['game first'], med['min first'], med['game first'] / med['min first']))
        print('with the CPU throttled 4x: %.0f ms, minimal SDL page %.0f ms'
              % (med['game first 4x'], med['min first 4x']))
        print('frame interval during play at 390x844 DPR 3: p95 %.1f ms over %d frames' % (p95, count))
        print('wasm heap at the end of play: %.0f MiB' % heap)
        print('runs: %d alternating, medians; raw: %s' % (runs, json.dumps(rows)))
    finally:
        for p in (game_proc, min_proc):
            p.terminate()


if __name__ == '__main__':
    main()
