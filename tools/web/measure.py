#!/usr/bin/env python3
"""The browser build's figures beside the desktop's: tools/web/measure.py [SITE-DIR] [GAME].

Serves build-web/site (after ./play --web --no-serve) to headless Chromium (SwiftShader) and
prints: the download (gzip), the first frame after the page starts loading (fresh profiles,
median of 5), frames per second capped and uncapped in the kingdom and stage 1 with the slowest
frame's CPU step, the same for the desktop build (build/game) under a virtual display
(run this under xvfb-run -a -s "-screen 0 540x960x24"), and the wasm heap after the pilot's round."""
import csv
import gzip
import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browser_test  # noqa: E402
import cdp  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")
SITE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "site")
GAME = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "game")
RUNS = {  # name: the game's flags (a run of 20 s; stage 1 played by the pilot)
    "kingdom": "--seconds 20",
    "stage 1": "--scene 1 --autopilot --seconds 20",
}


def slowest_step(rows):
    return max(float(r["step_ms"]) for r in rows[1:]) if len(rows) > 1 else 0.0


def browser_run(site, flags):
    profile = cdp.new_profile()
    browser = cdp.Browser(profile)
    try:
        page = cdp.Page(browser)
        page.open(site.url(flags + " --report /r.json --frame-log /f.csv"))
        report = page.report(180)
        rows = list(csv.DictReader(io.StringIO(page.evaluate("Module.FS.readFile('/f.csv', {encoding: 'utf8'})"))))
        return report, rows
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def native_run(flags):
    with tempfile.TemporaryDirectory() as folder:
        report, log = os.path.join(folder, "r.json"), os.path.join(folder, "f.csv")
        subprocess.run([GAME] + flags.split() + ["--report", report, "--frame-log", log, "--data-dir", folder, "--mute"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        import json
        return json.load(open(report)), list(csv.DictReader(open(log)))


def main():
    total = 0
    for name in sorted(os.listdir(SITE)):
        with open(os.path.join(SITE, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    print("download: %.2f MB gzip (%s)" % (total / 1e6, SITE))

    site = browser_test.Site(SITE)
    firsts = []
    for _ in range(5):
        profile = cdp.new_profile()
        browser = cdp.Browser(profile)
        try:
            page = cdp.Page(browser)
            page.open(site.url("--frames 200"))
            firsts.append(browser_test.first_frame_ms(page))
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    print("first frame after the page starts: median %.0f ms (%s)" % (statistics.median(firsts), ", ".join("%.0f" % f for f in firsts)))

    print("%-8s %-9s %10s %10s %16s %16s" % ("scene", "", "browser", "desktop", "browser slowest", "desktop slowest"))
    for name, flags in RUNS.items():
        for mode, extra in (("capped", ""), ("uncapped", " --unpaced")):
            web, web_rows = browser_run(site, flags + extra)
            desk, desk_rows = native_run(flags + extra)
            print("%-8s %-9s %7.1f fps %7.1f fps %13.2f ms %13.2f ms" % (name, mode, web["fps"], desk["fps"], slowest_step(web_rows),
                                                                       slowest_step(desk_rows)))

    profile = cdp.new_profile()
    browser = cdp.Browser(profile)
    try:
        page = cdp.Page(browser)
        page.open(site.url("--headless --autopilot --seconds 1500 --report /r.json"))
        report = page.report(600)
        heap = page.evaluate("Module.HEAP8.length")
        print("wasm heap after the pilot's round (%d stages won): %.1f MB" % (report["stages_won"], heap / 1048576))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
