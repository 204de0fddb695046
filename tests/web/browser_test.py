#!/usr/bin/python3
"""The browser build in a real browser: Debian's headless Chromium, driven by Selenium, with a
fresh profile per phone. Usage: browser_test.py BUILD_WEB NATIVE_BUILD

The build is served by pairlink-server --web on loopback; the native build gives the reference
shots and scores and the server. At each phone viewport (touch emulated): the menu matches the
native headless shot of the same screen, a touch on START starts a level, and the bot clears
level 1 with the native score. The first phone is turned sideways on the menu before its touch:
the canvas follows at the pixel ratio, the picture is stretched over it and START still answers.
It also opens the page with ?keep_proportions=1, in a browser that holds sound until a touch as
a phone's does: the menu is the native game's with that setting, sound starts at the first
touch, and turned sideways the picture keeps its proportions between bars and START answers. On
the last phone also: the first start gets the server's activation gift, a reload keeps the gems,
high score and device id, the popup a pause offers shows a picture of a picture server (another
origin, allowed by its --cors-origin) and, hours later by the phone's clock with that server
stopped, the same picture from the saved data, a browser that refuses storage still plays, and
with the server stopped the page still starts and plays offline."""
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# The last phone also checks saved data, the gift and offline play (which stops the server).
PHONES = [(360, 800, 2), (768, 1024, 2), (390, 844, 3)]
GIFT = 40
# A picture of the picture server's sample content, and where the popup shows it on the last
# phone (fractions of the screen).
PICTURE = 'sunfield'
PICTURE_AREA = (0.44, 0.36, 0.56, 0.43)
# Two renderers draw the same scene (SwiftShader's WebGL, the native software renderer): edges
# and scaled pictures differ a little. Pixels differing by more than 48 in a channel must stay
# under 2% of the screen.
CHANNEL_TOLERANCE = 48
PIXEL_SHARE = 0.02
failures = []


def check(ok, what):
    print(('ok    ' if ok else 'FAIL  ') + what, flush=True)
    if not ok:
        failures.append(what)


def read_png(path):
    """RGB rows of an 8-bit RGB or RGBA PNG (what Chromium and the game write)."""
    data = open(path, 'rb').read()
    pos, idat, width, height, kind = 8, b'', 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and kind in (2, 6), 'unexpected PNG format'
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    step = 3 if kind == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b, c = prev[x], prev[x - step] if x >= step else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line[i] for i in range(stride) if i % step < 3))
    return width, height, rows


def differing_share(a, b):
    (aw, ah, ar), (bw, bh, br) = a, b
    if (aw, ah) != (bw, bh):
        return 1.0
    bad = 0
    for y in range(0, ah, 2):  # every other row and column: plenty for a share
        ra, rb = ar[y], br[y]
        for x in range(0, aw * 3, 6):
            if max(abs(ra[x] - rb[x]), abs(ra[x + 1] - rb[x + 1]), abs(ra[x + 2] - rb[x + 2])) > CHANNEL_TOLERANCE:
                bad += 1
    return bad / (((ah + 1) // 2) * ((aw + 1) // 2))


def dark_share(shot, x0, x1):
    """The share of near-black pixels in the columns x0..x1: the bars beside a picture."""
    w, h, rows = shot
    dark = total = 0
    for y in range(0, h, 4):
        row = rows[y]
        for x in range(max(0, x0), min(w, x1), 4):
            total += 1
            dark += max(row[3 * x], row[3 * x + 1], row[3 * x + 2]) < 16
    return dark / max(1, total)


def green_centre(shot):
    """The middle of the START button: the menu's one large green face."""
    w, h, rows = shot
    xs, ys = [], []
    for y in range(0, h, 3):
        row = rows[y]
        for x in range(0, w, 3):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if g > 150 and r < 140 and b < 100 and g - r > 60:
                xs.append(x)
                ys.append(y)
    return (sorted(xs)[len(xs) // 2], sorted(ys)[len(ys) // 2]) if xs else None


class Native:
    def __init__(self, build, work):
        self.bin, self.work = os.path.join(build, 'pairlink'), work

    def run(self, name, args, script=None):
        folder = os.path.join(self.work, name)
        os.makedirs(folder, exist_ok=True)
        cmd = [self.bin, '--headless', '--data-dir', os.path.join(folder, 'data')] + args
        if script is not None:
            open(os.path.join(folder, 'script.txt'), 'w').write(script)
            cmd += ['--script', 'script.txt']
        env = dict(os.environ, SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy')
        out = subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True, timeout=300)
        assert out.returncode == 0, out.stderr
        return folder, out.stdout


class Server:
    """pairlink-server on a loopback address of its own, with its game and picture ports. The
    game's server serves the build on the game's port (the game adds 7538 to its host); a
    picture server, on free ports, serves a content folder to the pages of one other origin."""

    def __init__(self, build, work, name, config, web=None, content=None, origin=None):
        self.data = os.path.join(work, name)
        os.makedirs(self.data, exist_ok=True)
        json.dump(config, open(os.path.join(self.data, 'config.json'), 'w'))
        extra = ['--web', web] if web else []
        extra += ['--content', content] if content else []
        extra += ['--cors-origin', origin] if origin else []
        for attempt in range(20):
            host = '127.0.%d.%d' % (random.randint(1, 254), random.randint(2, 254))
            self.log = open(os.path.join(work, name + '.log'), 'w+')
            self.proc = subprocess.Popen(
                [os.path.join(build, 'pairlink-server'), '--host', host, '--port',
                 '7538' if web else '0', '--picture-port', '0', '--data-dir', self.data,
                 '--verify-workers', '0'] + extra, stdout=self.log, stderr=subprocess.STDOUT)
            for _ in range(100):
                self.log.seek(0)
                ports = re.search(r'listening on \S+:(\d+) \(game\) and \S+:(\d+) \(pictures\)',
                                  self.log.read())
                if ports:
                    self.origin = 'http://%s:%s' % (host, ports.group(1))
                    self.url = self.origin + '/play/'
                    self.pictures = 'http://%s:%s/' % (host, ports.group(2))
                    return
                if self.proc.poll() is not None:
                    break
                time.sleep(0.1)
            self.stop()
        raise RuntimeError('pairlink-server did not start')

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait(10)


class Phone:
    """A fresh Chromium profile emulating a touch phone of that viewport."""

    def __init__(self, width, height, ratio, sound_waits_for_touch=False):
        self.profile = tempfile.mkdtemp(prefix='pairlink-chromium-')
        o = webdriver.ChromeOptions()
        o.binary_location = '/usr/bin/chromium'
        flags = ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader',
                 '--user-data-dir=' + self.profile, '--window-size=%d,%d' % (width, height)]
        # A phone's browser holds sound until the first touch; the test's own phones need not.
        if not sound_waits_for_touch:
            flags.append('--autoplay-policy=no-user-gesture-required')
        for a in flags:
            o.add_argument(a)
        o.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        o.page_load_strategy = 'none'
        self.d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=o)
        self.d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': True})
        self.d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        self.ratio, self.lines = ratio, []

    def refuse_storage(self):
        """From the next page on, the browser refuses IndexedDB (as in private mode)."""
        self.d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source':
            "Object.defineProperty(window, 'indexedDB', {get() {"
            " throw new DOMException('refused', 'SecurityError'); }});"})

    def open(self, url):
        self.read_log()  # what the last page said stays with it
        self.lines = []
        self.d.get(url)

    def read_log(self):
        for entry in self.d.get_log('browser'):
            text = entry['message']
            m = re.match(r'^\S+ \d+:\d+ "(.*)"$', text, re.S)
            self.lines.append(json.loads('"%s"' % m.group(1)) if m else text)
        return self.lines

    def wait_for(self, pattern, seconds):
        end = time.time() + seconds
        while time.time() < end:
            for line in self.read_log():
                if re.search(pattern, line):
                    return line
            time.sleep(0.25)
        return None

    def running(self, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            if self.d.execute_script("return !!document.getElementById('status') === false"):
                return True
            time.sleep(0.25)
        return False

    def shot(self, path):
        self.d.save_screenshot(path)
        return read_png(path)

    def touch(self, x, y):
        point = [{'x': x / self.ratio, 'y': y / self.ratio}]
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
        time.sleep(0.1)
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def turn(self, width, height):
        """The phone turned (or its window resized) to width x height CSS pixels after load;
        waits for the canvas to follow."""
        wide = width > height
        self.d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': self.ratio, 'mobile': True,
            'screenOrientation': {'type': 'landscapePrimary' if wide else 'portraitPrimary',
                                  'angle': 90 if wide else 0}})
        end = time.time() + 5
        while time.time() < end and self.canvas() != [width * self.ratio, height * self.ratio]:
            time.sleep(0.1)
        time.sleep(0.5)  # a frame or two at the new size

    def canvas(self):
        """The canvas's backing size in device pixels."""
        return self.d.execute_script(
            "const c = document.getElementById('canvas'); return [c.width, c.height];")

    def clock_zone(self, hours):
        """The phone's clock runs that many hours ahead of UTC, from the next page on."""
        self.d.execute_cdp_cmd('Emulation.setTimezoneOverride', {'timezoneId': 'Etc/GMT%+d' % -hours})

    def has_file(self, path):
        return self.d.execute_script('return FS.analyzePath(arguments[0]).exists;', path)

    def sound(self):
        """The state of the page's audio context: suspended, running, or none without one."""
        return self.d.execute_script(
            "const s = window.Module && Module.SDL2 && Module.SDL2.audioContext;"
            " return s ? s.state : 'none';")

    def saved(self, path):
        return self.d.execute_script(
            "try { return FS.readFile(arguments[0], {encoding: 'utf8'}); } catch (e) { return null; }", path)

    def quit(self):
        self.d.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def dump_of(lines):
    for line in lines:
        if line.startswith('{"board"'):
            return json.loads(line)
    return None


def bot_score(text):
    found = re.search(r'level 1 cleared: score (\d+)', text)
    return int(found.group(1)) if found else None


def turned_start(phone, name, work, w, h, ratio, even):
    """Turns a phone on the menu sideways: the canvas follows at the pixel ratio, the game's
    picture (laid out for the screen it started on) fills it by the game's fit, stretched over
    all of it or, keeping proportions, evenly between bars, and a touch on START, mapped through
    the new fit, starts a level."""
    phone.turn(h, w)
    size = phone.canvas()
    check(size == [h * ratio, w * ratio], '%s turned: the canvas is %s device pixels (%dx%d wanted)'
          % (name, size, h * ratio, w * ratio))
    shot = phone.shot(os.path.join(work, name + '-turned.png'))
    W = shot[0]
    edges = (dark_share(shot, 0, W // 10) + dark_share(shot, W - W // 10, W)) / 2
    middle = dark_share(shot, W * 9 // 20, W * 11 // 20)
    if even:
        check(edges > 0.95 and middle < 0.05, '%s turned: the picture keeps its proportions between '
              'bars (%.0f%% of the sides dark, %.0f%% of the middle)' % (name, 100 * edges, 100 * middle))
    else:
        check(edges < 0.05, '%s turned: the picture is stretched over the whole canvas (%.0f%% of '
              'the sides dark)' % (name, 100 * edges))
    start = green_centre(shot)
    check(start is not None, name + ' turned: START is on the menu')
    if not start:
        return
    phone.touch(*start)
    time.sleep(1.5)
    after = phone.shot(os.path.join(work, name + '-turned-touched.png'))
    picture = (w / h) ** 2 if even else 1  # the share of the canvas the picture covers
    share = differing_share(shot, after)
    check(share > 0.3 * picture, '%s turned: a touch on START leaves the menu (%.0f%% of the picture '
          'changed)' % (name, 100 * share / picture))


def crop(shot, area):
    w, h, rows = shot
    x0, y0, x1, y1 = int(area[0] * w), int(area[1] * h), int(area[2] * w), int(area[3] * h)
    return x1 - x0, y1 - y0, [row[3 * x0:3 * x1] for row in rows[y0:y1]]


def paused_picture(phone, url, start, name, work):
    """Starts a level from the menu's START at start and pauses it; the pause offers the popup of
    the recommended game, whose picture comes from the picture port or the saved data. Answers
    whether the game said it showed the popup, and the screen then."""
    phone.open(url)
    if not start or not phone.running():
        return False, None
    time.sleep(2.5)
    phone.touch(*start)
    time.sleep(3)  # into the level's opening, after which the pause button answers
    w, h = phone.canvas()
    said = False
    for attempt in range(4):
        phone.touch(int(w * 0.058), int(h * 0.042))
        said = phone.wait_for(r'PopUp tuijian shown', 2) is not None
        if said:
            break
    time.sleep(1.5)  # the picture is read and drawn
    return said, phone.shot(os.path.join(work, name + '.png'))


def drawn_share(shot):
    """The share of the picture's place that differs from the popup's panel beside it."""
    w, h, rows = shot
    panel = rows[int(h * (PICTURE_AREA[1] + PICTURE_AREA[3]) / 2)][3 * (w * 3 // 10):][:3]
    aw, ah, area = crop(shot, PICTURE_AREA)
    other = sum(1 for y in range(0, ah, 2) for x in range(0, aw, 2)
                if max(abs(area[y][3 * x + c] - panel[c]) for c in range(3)) > 40)
    return other / max(1, ((ah + 1) // 2) * ((aw + 1) // 2))


def main():
    web, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix='pairlink-browser-')
    native = Native(build, work)
    # The game's server names a picture of the picture server for the popup pausing may offer.
    server = Server(build, work, 'server', {
        'appId': 26, 'version': 1, 'activationGems': GIFT, 'TuiIcon': PICTURE,
        'TuiAppId': 'org.pairlink.' + PICTURE, 'TuiRate': 10}, web=web)
    try:
        for index, (w, h, ratio) in enumerate(PHONES):
            screen = ['--screen', str(w * ratio), str(h * ratio)]
            name = '%dx%d@%d' % (w, h, ratio)
            phone = Phone(w, h, ratio)
            if index == len(PHONES) - 1:
                # The last phone's clock reads 0 or 1 at night, so that four hours later
                # (the popup's pacing) is still the same day (no new day's sign-in gift).
                hour = time.gmtime().tm_hour
                zone = -hour if hour <= 12 else -12 if hour == 13 else 24 - hour
                phone.clock_zone(zone)
            try:
                # The first visit: the menu, as the native game draws it on that screen.
                phone.open(server.url)
                check(phone.running(), name + ': the page starts the game')
                time.sleep(2.5)
                shot = phone.shot(os.path.join(work, name + '-menu.png'))
                folder, _ = native.run(name, ['--render', '--seed', '7'] + screen,
                                       'wait 2.5\nshot menu.png\n')
                share = differing_share(shot, read_png(os.path.join(folder, 'menu.png')))
                check(share < PIXEL_SHARE, '%s: the menu matches the native shot (%.2f%% of pixels differ)'
                      % (name, 100 * share))
                # A touch on START starts a level: the game's log says the play page opened.
                start = green_centre(shot)
                check(start is not None, name + ': START is on the menu')
                if index == 0:
                    # This phone is turned sideways before the touch, and back for the bot.
                    turned_start(phone, name, work, w, h, ratio, even=False)
                    phone.turn(w, h)
                elif start:
                    phone.touch(*start)
                    time.sleep(1.5)
                    after = phone.shot(os.path.join(work, name + '-touched.png'))
                    check(differing_share(shot, after) > 0.3, name + ': a touch on START leaves the menu')
                if index == 0:
                    # ?keep_proportions=1 sets the player's switch before the camera is fitted:
                    # the menu keeps its proportions as the native game's with the setting does.
                    # This phone's browser also holds sound as a phone's does, until a touch.
                    kept = Phone(w, h, ratio, sound_waits_for_touch=True)
                    try:
                        kept.open(server.url + '?keep_proportions=1')
                        check(kept.running(), name + ': the page starts with ?keep_proportions=1')
                        time.sleep(2.5)
                        page = kept.shot(os.path.join(work, name + '-kept.png'))
                        before = kept.sound()
                        kept.touch(w * ratio // 2, h * ratio // 20)
                        time.sleep(0.5)
                        check(before == 'suspended' and kept.sound() == 'running',
                              '%s: sound starts at the first touch (%s, then %s)'
                              % (name, before, kept.sound()))
                        turned_start(kept, name + '-kept', work, w, h, ratio, even=True)
                    finally:
                        kept.quit()
                    folder, _ = native.run(name + '-kept', ['--render', '--seed', '7', '--setting',
                                           'keep_proportions=1'] + screen, 'wait 2.5\nshot menu.png\n')
                    share = differing_share(page, read_png(os.path.join(folder, 'menu.png')))
                    check(share < PIXEL_SHARE and differing_share(page, shot) > 0.3,
                          '%s: ?keep_proportions=1 keeps the proportions (%.2f%% of pixels differ '
                          'from the native shot with the setting)' % (name, 100 * share))

                # The bot clears level 1 with the native score. On fixed frames, as the headless
                # game runs: the time left at the end follows the frames.
                args = '--autoplay 1 --pace 0 --seed 7'
                phone.open(server.url + '?args=' + (args + ' --step 0.016666666666666666').replace(' ', '%20'))
                line = phone.wait_for(r'level 1 (cleared|lost)', 120)
                _, out = native.run(name + '-bot', args.split() + screen)
                check(line is not None and bot_score(line) == bot_score(out) and bot_score(out),
                      '%s: the bot clears level 1 with the native score (%s; native %s)'
                      % (name, line, bot_score(out)))
                if index == 0:
                    # On the browser's own frames, the bot's recording names their steps and
                    # replays natively, on the settings it carries (the page's server), to the
                    # dump the page printed at the end (the page's log may have a line of its own
                    # about sound).
                    phone.open(server.url + '?args=' + (args + ' --record /tmp/bot.txt').replace(' ', '%20'))
                    end = phone.wait_for(r'^\{"board"', 120)
                    recording = phone.saved('/tmp/bot.txt') or ''
                    steps = {l for l in recording.split('\n') if l.startswith('step ')}
                    folder, replayed = native.run(name + '-bot-replay', [], recording)
                    last = [l for l in replayed.split('\n') if l.startswith('{"board"')]
                    open(os.path.join(folder, 'page-dump.json'), 'w').write(end or '')
                    open(os.path.join(folder, 'replay-dump.json'), 'w').write(last[-1] if last else '')
                    def played(line):
                        dump = json.loads(line)
                        dump['log'] = [l for l in dump['log'] if not l.startswith('audio: ')]
                        return dump
                    check(end is not None and len(steps) >= 2 and last and
                          played(last[-1]) == played(end),
                          '%s: the bot\'s recording (%d kinds of step) replays natively to the '
                          'dump the page printed' % (name, len(steps)))
                if index != len(PHONES) - 1:
                    continue

                # Saved data lasts: gems, high score and device id come back on a reload.
                time.sleep(2)  # the page saves within a second
                device = phone.saved('/data/pairlink/device-id')
                phone.open(server.url + '?args=--headless')
                line = phone.wait_for(r'^\{"board"', 30)
                first = json.loads(line) if line else None
                check(first is not None, name + ': a headless start in the page dumps its state')
                if not first:
                    continue
                high = first['high'][0]['stored']
                check(high == bot_score(out), '%s: the high score survives a reload (%s)' % (name, high))
                again_device = phone.saved('/data/pairlink/device-id')
                check(again_device == device and device, '%s: the device id survives a reload (%r, %r)'
                      % (name, device, again_device))
                gems = first['gems']['GEMNUM']
                check(gems >= GIFT, '%s: the first start got the server\'s activation gift (%d gems)'
                      % (name, gems))
                phone.open(server.url + '?args=--headless')
                again = dump_of([phone.wait_for(r'^\{"board"', 30) or ''])
                check(again is not None and again['gems']['GEMNUM'] == gems,
                      name + ': the gems survive a second reload')

                # Pictures of the picture port are kept with the saved data. The picture server
                # is another origin: --cors-origin names this page's. The popup pausing offers
                # shows the picture it fetched, and hours later, with that port stopped, again.
                sample = os.path.join(work, 'sample')
                subprocess.run([os.path.join(build, 'pairlink-server'), '--write-sample', sample],
                               check=True, capture_output=True)
                pictures = Server(build, work, 'pictures', {'appId': 26, 'version': 1},
                                  content=os.path.join(sample, 'content'), origin=server.origin)
                shown = '--seed 7 --setting image_service_host=' + pictures.pictures
                url = server.url + '?args=' + shown.replace(' ', '%20')
                try:
                    said, fetched = paused_picture(phone, url, start, name + '-picture', work)
                finally:
                    pictures.stop()
                drawn = drawn_share(fetched) if fetched else 0
                stored = phone.has_file('/data/pairlink/Resources/%s.png' % PICTURE)
                check(said and drawn > 0.5 and stored, '%s: a picture of the picture port shows (%s, '
                      '%.0f%% drawn) and is kept in the saved data (%s)' % (name, said, 100 * drawn, stored))
                time.sleep(2)  # the page saves within a second
                phone.clock_zone(zone + 4)  # the popup is offered at most every 10000 s
                said, again = paused_picture(phone, url, start, name + '-picture-again', work)
                share = differing_share(crop(fetched, PICTURE_AREA), crop(again, PICTURE_AREA)) \
                    if fetched and again else 1
                drawn = drawn_share(again) if again else 0
                check(said and drawn > 0.5 and share < 0.05, '%s: with the picture port stopped the '
                      'popup shows the kept picture (%s, %.0f%% drawn, %.1f%% of its pixels differ)'
                      % (name, said, 100 * drawn, 100 * share))

                # A browser that refuses storage: the game plays on and says it cannot save.
                refused = Phone(w, h, ratio)
                try:
                    refused.refuse_storage()
                    refused.open(server.url + '?args=--headless')
                    line = refused.wait_for(r'^\{"board"', 30)
                    said = [l for l in refused.lines if 'cannot save' in l]
                    check(line is not None and said and refused.d.execute_script(
                        'return window.pairlinkStorage()') == 'refused',
                        name + ': with storage refused the game runs and says it cannot save')
                finally:
                    refused.quit()

                # Offline: the service worker has every file; the game starts and the bot plays.
                server.stop()
                phone.open(server.url + '?args=' + args.replace(' ', '%20'))
                check(phone.wait_for(r'level 1 (cleared|lost)', 120) is not None,
                      name + ': with the server stopped the page still starts and plays')
            finally:
                phone.quit()
    finally:
        server.stop()
    print('browser test: %d failure(s); shots in %s' % (len(failures), work))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
