"""Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe):
no WebSocket library needed. One browser, one page, one user profile (a folder of our own)."""
import base64
import json
import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("no chromium found: install Debian's chromium, or set CHROMIUM to the browser")


class Browser:
    def __init__(self, profile, width=540, height=960, extra=()):
        flags = ["--headless", "--remote-debugging-pipe", "--user-data-dir=" + profile,
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-quic", "--disable-extensions",
                 "--window-size=%d,%d" % (width, height)] + list(extra) + ["about:blank"]
        # Chromium will not start as root without it (and it turns its sandbox off): only then.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()

        ours = (self._to_chrome, self._from_chrome)

        def fds():  # Chromium reads commands on fd 3 and writes answers on fd 4
            # Copied out of the way first: the pipes may already be 3 or 4, and a dup2 onto the
            # same number would leave them closing at exec.
            commands, answers = os.dup(to_chrome_r), os.dup(from_chrome_w)
            os.dup2(commands, 3)
            os.dup2(answers, 4)
            for fd in set(ours + (to_chrome_r, from_chrome_w, commands, answers)) - {3, 4}:
                os.close(fd)

        # close_fds would close 3 and 4 again after fds() has set them.
        self.process = subprocess.Popen([find_chromium()] + flags, preexec_fn=fds, close_fds=False,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._buffer = b""
        self._next = 0
        self.events = []
        self.width, self.height = width, height

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_chrome)
        os.close(self._from_chrome)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.time() > deadline:
                raise TimeoutError("the browser did not answer in time")
            import select
            ready, _, _ = select.select([self._from_chrome], [], [], max(0.0, min(0.5, deadline - time.time())))
            if ready:
                chunk = os.read(self._from_chrome, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser closed the pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def post(self, method, params=None, session=None):
        """Sends a command without waiting for its answer; returns its id."""
        self._next += 1
        message = {"id": self._next, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        return self._next

    def send(self, method, params=None, session=None, timeout=30):
        self.post(method, params, session)
        deadline = time.time() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            self.events.append(reply)

    def pump(self, seconds):
        """Reads events for up to `seconds`."""
        deadline = time.time() + seconds
        try:
            while True:
                self.events.append(self._read_message(deadline))
        except TimeoutError:
            pass


class Page:
    """One tab of the browser, its console gathered as it comes."""

    def __init__(self, browser):
        self.browser = browser
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.console = []
        self.seen = 0
        for domain in ("Runtime.enable", "Page.enable", "Inspector.enable"):
            self.send(domain)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": browser.width, "height": browser.height, "deviceScaleFactor": 1, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def _gather(self):
        events = self.browser.events
        while self.seen < len(events):
            e = events[self.seen]
            self.seen += 1
            if e.get("sessionId") != self.session:
                continue
            if e.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"])
                self.console.append(text)
            elif e.get("method") == "Runtime.exceptionThrown":
                details = e["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))

    def open(self, url):
        self.console = []
        self.send("Page.navigate", {"url": url})

    def wait_for(self, test, timeout, what):
        """The first console line for which test(line) is true; TimeoutError naming `what`."""
        deadline = time.time() + timeout
        checked = 0
        while True:
            self._gather()
            for line in self.console[checked:]:
                if test(line):
                    return line
            checked = len(self.console)
            if time.time() > deadline:
                tail = "\n    ".join(self.console[-15:])
                raise TimeoutError("%s: not within %.0f s; the console's last lines:\n    %s" % (what, timeout, tail))
            self.browser.pump(0.1)

    def report(self, timeout):
        line = self.wait_for(lambda l: l.startswith("report: "), timeout, "the run's report")
        return json.loads(line[len("report: "):])

    def crash(self, timeout=10):
        """Kills the tab's renderer at once, as a phone's system kills a tab: no pagehide, no
        callback that was still to come."""
        self.browser.post("Page.crash", session=self.session)
        deadline = time.time() + timeout
        while not any(e.get("method") == "Inspector.targetCrashed" and e.get("sessionId") == self.session
                      for e in self.browser.events):
            if time.time() > deadline:
                raise TimeoutError("the tab did not crash within %d s" % timeout)
            self.browser.pump(0.05)

    def evaluate(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True},
                           timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y)] in CSS pixels from the top left."""
        self.send("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def screenshot(self):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)


def decode_png(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit PNG, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA PNG expected"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def new_profile():
    return tempfile.mkdtemp(prefix="crown-runner-browser-")
