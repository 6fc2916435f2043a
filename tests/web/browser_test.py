#!/usr/bin/env python3
"""The browser build in headless Chromium: browser_test.py SITE-DIR [CASE...].

Serves the site on a free port of 127.0.0.1, then for each case starts a browser with a profile
of its own and drives the page through the DevTools protocol (tests/web/cdp.py). Prints one line
per case and closes on "N passed, N failed"; exits 1 when any failed."""
import functools
import os
import re
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import cdp  # noqa: E402
import serve  # noqa: E402

# The kingdom's gold play button, in the 540 x 960 page's CSS pixels
# ("Quick Start" of the kingdom, at reference pixels (901, 250) of 1080 x 1920, y up).
PLAY_BUTTON = (450, 835)
STORE = "/persistent/crown-runner/progress.db"
ANALYTICS = "/persistent/crown-runner/analytics.jsonl"
# A page of the site that does not start the game: the saves in IndexedDB are read there as the
# next visit would find them, untouched by a run.
QUIET_PAGE = "icon.svg"


class QuietHandler(serve.Handler):
    """The site's server, without a word for the icon a browser asks of every page it shows."""

    def log_message(self, format, *args):
        if self.path != "/favicon.ico":
            super().log_message(format, *args)


class Site:
    def __init__(self, folder):
        self.folder = folder
        self.server = serve.serve(folder, 0, False)
        self.server.RequestHandlerClass = functools.partial(QuietHandler, directory=folder)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def url(self, args):
        return self.base + "index.html?args=" + urllib.parse.quote(args)


def colours(png):
    """The distinct colours of a screenshot, sampled on a grid."""
    width, height, channels, rows = cdp.decode_png(png)
    seen = set()
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            seen.add(bytes(row[x * channels:x * channels + 3]))
    return seen


def first_frame_ms(page, timeout=60):
    line = page.wait_for(lambda l: l.startswith("first frame at "), timeout, "the first frame")
    return float(line.split()[3])


def test_fresh_profile_draws_the_kingdom(site, page, figures):
    page.open(site.url("--frames 100000"))
    figures["first_frame_ms"] = first_frame_ms(page)
    time.sleep(0.5)
    seen = colours(page.screenshot())
    assert len(seen) > 40, "the first frame looks blank: %d colours" % len(seen)
    problems = [l for l in page.console if "could not" in l or "exception" in l or "abort" in l.lower()]
    assert not problems, "a fresh profile reported problems: %s" % problems


def test_touch_opens_stage_1_and_steers_the_hero(site, page, figures):
    page.open(site.url("--headless --scene 1 --frames 30 --report /r.json"))
    spawn = page.report(60)["player"]["position"]
    page.open(site.url("--frames 700 --report /r.json"))
    first_frame_ms(page)
    wait_for_frame(page, 200)  # the play button shows once the bounty's count is over
    page.touch("touchStart", [PLAY_BUTTON])
    wait_for_frame(page, 206)
    page.touch("touchEnd", [])
    wait_for_frame(page, 330)  # stage 1 loads and its hero spawns
    # Hold and steer: down in the lower middle, then a slow drag to the left and back.
    x, y = 270, 760
    page.touch("touchStart", [(x, y)])
    for step in list(range(0, 60, 3)) + list(range(60, 0, -3)):
        page.touch("touchMove", [(x - step, y)])
        time.sleep(0.05)
    report = page.report(60)
    assert report["scene"] == 1, "stage 1 expected after the play button, not scene %s" % report["scene"]
    hero = report["player"]
    assert hero["present"], "no hero in stage 1"
    moved = sum((a - b) ** 2 for a, b in zip(hero["position"], spawn)) ** 0.5
    figures["hero_moved_m"] = round(moved, 1)
    assert moved > 5.0, "the held touch moved the hero %.2f m from its spawn %s" % (moved, spawn)


def test_pilot_wins_stage_1_and_progress_survives_a_reload(site, page, figures):
    page.open(site.url("--headless --autopilot --seconds 200 --report /r.json"))
    started = time.time()
    first = page.report(120)
    figures["pilot_200s_wall_s"] = round(time.time() - started, 1)
    assert first["visits"][1].startswith("stage 1: won"), "the pilot's stage 1: %s" % first["visits"][:2]
    tier = first["macros"]["Tier"]
    assert tier > 0, "the pilot's round came back to the kingdom with no tier: %s" % first["visits"]
    wait_for_saves_kept(page)
    page.open(site.url("--headless --frames 5 --report /r.json"))
    again = page.report(60)
    assert again["macros"]["Tier"] == tier, "tier %s after the reload, %s before" % (again["macros"]["Tier"], tier)
    assert again["macros"]["Score"] == first["macros"]["Score"], "the score was not kept across the reload"


def test_corrupt_store_is_moved_aside_and_play_starts(site, page, figures):
    page.open(site.url("--headless --frames 5 --report /r.json"))
    page.report(60)
    wait_for_saves_kept(page)
    kept = page.evaluate("Module.savesKept")
    page.evaluate("Module.FS.writeFile(%r, 'this is not a database, '.repeat(200)); Module.keepSaves();" % STORE)
    wait_for_saves_kept(page, more_than=kept)
    page.open(site.url("--frames 60 --report /r.json"))
    first_frame_ms(page)
    report = page.report(60)
    log = " ".join(report["log"])
    assert "could not be read" in log, "the unreadable store was not reported: %s" % report["log"]
    names = page.evaluate("Module.FS.readdir('/persistent/crown-runner')")
    assert any(n.startswith("progress.db.unreadable-") for n in names), "the unreadable store was not kept aside: %s" % names
    assert report["frames"] == 60 and report["macros"]["Tier"] == 0


def test_plays_offline_after_the_first_visit(site, page, figures):
    own = Site(site.folder)  # a server of its own, to stop
    page.open(own.url("--frames 600"))
    first_frame_ms(page)
    deadline = time.time() + 30
    while page.evaluate("navigator.serviceWorker.ready.then(r => !!r.active)") is not True:
        if time.time() > deadline:
            raise TimeoutError("the service worker did not start within 30 s")
        time.sleep(0.2)
    own.server.shutdown()
    own.server.server_close()
    page.open(own.url("--frames 600"))
    figures["offline_first_frame_ms"] = first_frame_ms(page, timeout=30)


def test_without_webgl_2_the_page_says_so(site, page, figures):
    page.open(site.url("--frames 60"))
    deadline = time.time() + 30
    said = ""
    while time.time() < deadline:
        said = page.evaluate("(document.getElementById('message') || {}).textContent || ''")
        if "WebGL 2" in said:
            return
        time.sleep(0.2)
    raise AssertionError("no word about WebGL 2 on the page: %r" % said)


def kept_saves(page):
    """What IndexedDB holds of the store now (the keys and values), {} when nothing, read on a
    page of the site that does not run the game."""
    data = page.evaluate("""new Promise((resolve, reject) => {
        const open = indexedDB.open('/persistent');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(%r);
            get.onerror = () => reject(get.error);
            get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
        };
    })""" % STORE)
    if not data:
        return {}
    with tempfile.NamedTemporaryFile(suffix=".db") as f:
        f.write(bytes(data))
        f.flush()
        db = sqlite3.connect(f.name)
        try:
            return dict(db.execute("SELECT key, value FROM prefs"))
        finally:
            db.close()


def milestones(text):
    """The highest tier and the sum of the stage bounties an analytics queue reports."""
    tiers = [int(t) for t in re.findall(r"Reached (\d+) Level!", text)]
    bounties = [float(b) for b in re.findall(r"Aquired ([0-9.]+) bounty!", text)]
    return max(tiers, default=0), sum(bounties)


def test_a_milestone_is_never_ahead_of_what_a_reload_finds(site, page, figures):
    # The pilot plays from a fresh profile; each time a new milestone reaches the analytics queue
    # (where an uploader would take it) the tab is killed at once, and what IndexedDB kept must
    # hold it. The next round plays on from what was kept.
    browser = page.browser
    crashes = 0
    for round_ in range(6):
        page.open(site.url("--headless --autopilot --seconds 100000"))
        first_frame_ms(page)
        before = None
        deadline = time.time() + 60
        while True:
            queue = page.evaluate("(() => { try { return Module.FS.readFile(%r, {encoding: 'utf8'}); } catch (e) { return ''; } })()"
                                  % ANALYTICS) or ""
            lines = queue.count("\n")
            if before is None:
                before = lines
            elif lines > before:
                break
            if time.time() > deadline:
                raise TimeoutError("round %d: no new milestone within 60 s" % round_)
        page.crash()
        crashes += 1
        page = cdp.Page(browser)
        page.open(site.base + QUIET_PAGE)
        time.sleep(0.3)
        kept = kept_saves(page)
        tier, bounty = milestones(queue)
        assert tier <= kept.get("Tier", 0), "round %d: analytics said tier %d, the saves kept %s" % (round_, tier, kept)
        assert bounty <= kept.get("Score", 0) + kept.get("ScoreBounty", 0), \
            "round %d: analytics counted %s bounty, the saves kept %s" % (round_, bounty, kept)
    figures["milestone_crashes"] = crashes


# Storage as slow as a busy phone's: a copy of the files to IndexedDB takes the list of what to copy
# at once, then writes it a while later. Installed before the page's own scripts run.
SLOW_STORAGE = """(() => {
    let module;
    Object.defineProperty(window, 'Module', {configurable: true, get: () => module, set: m => {
        module = m;
        (m.preRun = m.preRun || []).push(() => {
            const idbfs = m.IDBFS, write = idbfs.reconcile;
            idbfs.reconcile = (src, dst, done) => dst.type === 'remote'
                ? setTimeout(() => write.call(idbfs, src, dst, done), 300) : write.call(idbfs, src, dst, done);
        });
    }});
})()"""


def test_a_save_is_acknowledged_only_once_indexeddb_holds_it(site, page, figures):
    # On slow storage, a file written while a copy is already under way: the page acknowledges it
    # only once IndexedDB holds it, after a copy that started later (the game releases what waited
    # for a save on that acknowledgement alone).
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": SLOW_STORAGE})
    page.open(site.url("--headless --frames 5 --report /r.json"))
    page.report(60)
    found = page.evaluate("""new Promise((resolve, reject) => {
        const file = '/persistent/crown-runner/acknowledged';
        Module.keepSaves();
        Module.FS.writeFile(file, 'kept');
        Module.keepSaves(kept => {
            const open = indexedDB.open('/persistent');
            open.onerror = () => reject(open.error);
            open.onsuccess = () => {
                const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
                get.onerror = () => reject(get.error);
                get.onsuccess = () => resolve({kept: kept, held: !!(get.result && get.result.contents)});
            };
        });
    })""")
    assert found == {"kept": True, "held": True}, "acknowledged before IndexedDB held it: %s" % found


def test_two_tabs_one_saves_and_the_other_says_so(site, page, figures):
    # The first tab holds the saves while it is open; a second one plays without saving and says so.
    page.open(site.url("--headless --frames 5 --report /r.json"))
    page.report(60)
    wait_for_saves_kept(page)
    page.open(site.url("--frames 100000"))
    first_frame_ms(page)
    second = cdp.Page(page.browser)
    second.open(site.url("--headless --frames 5 --report /r.json"))
    log = " ".join(second.report(60)["log"])
    assert "another tab of the game" in log, "the second tab did not say it plays without saving: %s" % log
    names = second.evaluate("Module.FS.readdir('/persistent/crown-runner')")
    assert "progress.db" in names, "the second tab did not read the saves: %s" % names
    assert second.evaluate("Module.savesKept") == 0, "the second tab copied its files to IndexedDB"
    # Once the first tab is gone, the next one saves again.
    page.open("about:blank")
    second.open(site.url("--headless --frames 5 --report /r.json"))
    log = " ".join(second.report(60)["log"])
    assert "another tab" not in log and "will not be saved" not in log, "the tab left alone did not save: %s" % log


def test_saves_that_cannot_be_read_back_are_left_alone(site, page, figures):
    # A store in IndexedDB, and beside it an entry the page cannot read back: the game starts
    # without saving, says so, and what IndexedDB keeps is left as it was.
    page.open(site.url("--headless --autopilot --seconds 200 --report /r.json"))
    page.report(120)
    wait_for_saves_kept(page)
    page.open(site.base + QUIET_PAGE)
    time.sleep(0.3)
    before = kept_saves(page)
    assert before.get("Tier", 0) > 0, "the pilot's round kept no tier: %s" % before
    page.evaluate("""new Promise((resolve, reject) => {
        const open = indexedDB.open('/persistent');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
            const put = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
                .put({timestamp: new Date(), mode: 0}, '/persistent/crown-runner/unreadable');
            put.onerror = () => reject(put.error);
            put.onsuccess = () => resolve(true);
        };
    })""")
    page.open(site.url("--headless --autopilot --seconds 200 --report /r.json"))
    report = page.report(120)
    log = " ".join(report["log"])
    assert "could not be read back from the browser's storage" in log, "the failed read was not told: %s" % report["log"]
    assert page.evaluate("Module.savesKept") == 0, "a page that could not read the saves copied its own over them"
    page.open(site.base + QUIET_PAGE)
    time.sleep(0.3)
    assert kept_saves(page) == before, "the saves kept changed: %s, then %s" % (before, kept_saves(page))


def wait_for_frame(page, frame, timeout=30):
    """Until the page has drawn `frame` frames (Module.frames)."""
    deadline = time.time() + timeout
    while (page.evaluate("Module.frames || 0") or 0) < frame:
        if time.time() > deadline:
            raise TimeoutError("frame %d not drawn within %d s" % (frame, timeout))
        time.sleep(0.02)


def wait_for_saves_kept(page, more_than=0, timeout=20):
    deadline = time.time() + timeout
    while (page.evaluate("Module.savesKept || 0") or 0) <= more_than:
        if time.time() > deadline:
            raise TimeoutError("the saves were not copied to IndexedDB within %d s" % timeout)
        time.sleep(0.1)


CASES = [test_fresh_profile_draws_the_kingdom, test_touch_opens_stage_1_and_steers_the_hero,
         test_pilot_wins_stage_1_and_progress_survives_a_reload, test_corrupt_store_is_moved_aside_and_play_starts,
         test_a_milestone_is_never_ahead_of_what_a_reload_finds,
         test_a_save_is_acknowledged_only_once_indexeddb_holds_it, test_two_tabs_one_saves_and_the_other_says_so,
         test_saves_that_cannot_be_read_back_are_left_alone, test_plays_offline_after_the_first_visit,
         test_without_webgl_2_the_page_says_so]
# A browser's flags for a case, beyond the usual ones.
BROWSER_FLAGS = {test_without_webgl_2_the_page_says_so: ["--disable-webgl", "--disable-webgl2"]}


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: browser_test.py SITE-DIR [CASE...]")
    site = Site(sys.argv[1])
    wanted = sys.argv[2:]
    passed = failed = 0
    figures = {}
    for case in CASES:
        if wanted and not any(w in case.__name__ for w in wanted):
            continue
        profile = cdp.new_profile()
        browser = cdp.Browser(profile, extra=BROWSER_FLAGS.get(case, ()))
        started = time.time()
        try:
            case(site, cdp.Page(browser), figures)
            passed += 1
            print("ok     %s (%.1f s)" % (case.__name__, time.time() - started), flush=True)
        except Exception as e:  # one line and the reason; the next case still runs
            failed += 1
            print("FAILED %s: %s" % (case.__name__, e), flush=True)
            if not isinstance(e, (AssertionError, TimeoutError)):
                traceback.print_exc()
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    if figures:
        print("figures: " + ", ".join("%s %s" % kv for kv in sorted(figures.items())))
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
