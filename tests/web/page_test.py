#!/usr/bin/python3
"""The browser build in headless Chromium, driven over WebDriver.

Serves the built page folder (build/web/app) on 127.0.0.1 and checks, in a real browser:
  * the level 0 walkthrough plays to its end: the level completes ("UnlockedLevel" = 1), the console
    shows no error, a screenshot of the level is not blank;
  * a reload keeps "UnlockedLevel" = 1 (the data folder lives in the browser's storage);
  * the ad configuration is downloaded by the page's fetch from the loopback server, and a failing
    server gives the same fall-back as the desktop (the same warning);
  * mouse and touch reach the screen controls: PLAY clicked with the mouse, the level button
    tapped with a finger, the level loads.

  tests/web/page_test.py [--build build/web] [--desktop build/debug/app/tallowby] [--figures FILE]

--desktop also plays the walkthrough headless with that program and compares the two final save
files byte for byte. --figures writes the run's measurements as JSON.
Exit code 0 when every check passed; the last line reads "N passed, N failed".
"""

import argparse
import base64
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from pathlib import Path

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = Path(__file__).resolve().parents[2]
SAVE_FILE = "Pellworth.Data"
WALKTHROUGH = "/content/scripts/level0.json"
FIXED_STEP = "0.016666666666666666"


class Server:
    """The page's folder, plus /test/ routes: the ad configuration and a server error."""

    def __init__(self, folder):
        self.requests = []
        owner = self
        ad_config = (ROOT / "content" / "config" / "AdConfig.json").read_bytes()

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *a, **kw):
                super().__init__(*a, directory=str(folder), **kw)

            def log_message(self, *_):
                pass

            def do_GET(self):
                owner.requests.append(self.path)
                if self.path == "/test/AdConfig.json":
                    self.send_response(200)
                    self.send_header("Content-Type", "application/json")
                    self.send_header("Content-Length", str(len(ad_config)))
                    self.end_headers()
                    self.wfile.write(ad_config)
                elif self.path == "/test/broken":
                    body = b"server broke"
                    self.send_response(500)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path, **query):
        q = urllib.parse.urlencode(query)
        return f"http://127.0.0.1:{self.port}/{path}" + (f"?{q}" if q else "")

    def close(self):
        self.httpd.shutdown()


def find_chromium():
    for name in (os.environ.get("CHROMIUM", ""), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = find_chromium()
    for flag in ("--headless=new", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-quic", "--window-size=" + os.environ.get("TALLOWBY_WEB_WINDOW", "1280,800"),
                 # WebGL 2 on the CPU (SwiftShader): the test machine has no GPU.
                 "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--autoplay-policy=no-user-gesture-required", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver_path), options=options)


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.console = []

    def open(self, url):
        self.driver.get(url)
        self.console = []

    def forget_storage(self, same_origin_url):
        """Deletes the page's persistent folder (its IndexedDB databases), from a page of the same
        origin that holds none of them open."""
        self.driver.get(same_origin_url)
        self.driver.set_script_timeout(30)
        left = self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "indexedDB.databases().then(dbs => Promise.all(dbs.map(d => new Promise(r => {"
            "  const q = indexedDB.deleteDatabase(d.name); q.onsuccess = q.onerror = q.onblocked = () => r(); }))))"
            ".then(() => indexedDB.databases()).then(dbs => done(dbs.length), () => done(-1));")
        assert left == 0, f"the page's storage was not emptied ({left} databases left)"

    def drain_console(self):
        self.console += self.driver.get_log("browser")
        return self.console

    def state(self):
        text = self.driver.execute_script(
            "return typeof Module !== 'undefined' && Module.calledRun && Module._tallowby_page_state"
            " ? UTF8ToString(Module._tallowby_page_state()) : null")
        return json.loads(text) if text else None

    def control(self, name):
        text = self.driver.execute_script(
            "return Module.calledRun ? Module.ccall('tallowby_control_rect', 'string', ['string'], [arguments[0]]) : 'null'",
            name)
        return json.loads(text)

    def wait(self, what, predicate, timeout):
        end = time.monotonic() + timeout
        last = None
        while time.monotonic() < end:
            last = self.state()
            if last is not None and predicate(last):
                return last
            time.sleep(0.2)
        raise AssertionError(f"timed out after {timeout} s waiting for {what}; last state {last}")

    def client_point(self, rect):
        """The centre of an engine rectangle (pixels from the bottom-left) in the canvas's CSS pixels."""
        box = self.driver.execute_script(
            "const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        dw, dh = rect["drawable"]
        cx = rect["x"] + rect["width"] / 2
        cy = rect["y"] + rect["height"] / 2
        return box[0] + cx * box[2] / dw, box[1] + (dh - cy) * box[3] / dh

    def mouse_click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none",
                "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})
            time.sleep(0.1)

    def touch_tap(self, x, y):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        time.sleep(0.15)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def read_file(self, path):
        data = self.driver.execute_script(
            "try { const b = FS.readFile(arguments[0]); let s = ''; for (const x of b) s += String.fromCharCode(x);"
            " return btoa(s); } catch (e) { return null; }", path)
        return None if data is None else base64.b64decode(data)


def errors_in(console):
    return [e["message"] for e in console if e.get("level") == "SEVERE"]


def warnings_with(console, text):
    return [e["message"] for e in console if text in e.get("message", "")]


def not_blank(png):
    """True when the picture has real content: many distinct colours, not one flat fill."""
    image = Image.open(io.BytesIO(png)).convert("RGB").resize((160, 90))
    colours = image.getcolors(maxcolors=160 * 90)
    distinct = len(colours) if colours else 160 * 90
    return distinct >= 64, distinct


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, fn):
        start = time.monotonic()
        try:
            fn()
        except Exception as e:  # a failed check is reported and the others still run
            self.failed += 1
            print(f"FAIL {name} ({time.monotonic() - start:.1f} s): {e}", flush=True)
        else:
            self.passed += 1
            print(f"ok   {name} ({time.monotonic() - start:.1f} s)", flush=True)


def desktop_walkthrough(program, settings_file):
    """The same walkthrough headless on the desktop: its final save and the error lines it logs."""
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([str(program), "--headless", "--script", str(ROOT / "content/scripts/level0.json"),
                              "--dt", FIXED_STEP, "--data-dir", data, "--config", str(settings_file)],
                             capture_output=True, text=True, timeout=600,
                             env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        if run.returncode != 0:
            raise AssertionError(f"the desktop walkthrough ended with code {run.returncode}: {run.stderr[-500:]}")
        errors = [line for line in run.stderr.splitlines() if line.startswith("[error]")]
        return (Path(data) / SAVE_FILE).read_bytes(), errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build" / "web"))
    parser.add_argument("--desktop", default="")
    parser.add_argument("--figures", default="")
    args = parser.parse_args()

    folder = Path(args.build) / "app"
    if not (folder / "tallowby.html").exists():
        print(f"page_test: no page at {folder}/tallowby.html (build the web preset)")
        print("0 passed, 1 failed")
        return 1
    if not find_chromium():
        print("page_test: no chromium on PATH (scripts/setup-web installs it)")
        print("0 passed, 1 failed")
        return 1

    server = Server(folder)
    profile = tempfile.mkdtemp(prefix="tallowby-web-")
    driver = start_browser(profile)
    page = Page(driver)
    checks = Checks()
    figures = {}
    good_settings = json.dumps({"ads": {"configUrl": server.url("test/AdConfig.json")}})
    broken_settings = json.dumps({"ads": {"configUrl": server.url("test/broken")}})
    walkthrough = {}

    def play_walkthrough():
        started = time.monotonic()
        page.open(server.url("tallowby.html", script=WALKTHROUGH, dt=FIXED_STEP, settings=good_settings))
        page.wait("the main menu", lambda s: s.get("scene") == "MainMenu", 120)
        figures["pageLoadToMainMenuSeconds"] = round(time.monotonic() - started, 2)
        # The level itself, for the screenshot and the frame time.
        level = page.wait("the level", lambda s: s.get("scene", "").startswith("Level") or s.get("scene") == "House", 300)
        page.wait("the walk into the house", lambda s: s.get("time", 0) >= 20, 600)
        walkthrough["png"] = driver.get_screenshot_as_png()
        walkthrough["level"] = level["scene"]
        figures["frameMsLevel0"] = round(page.state()["frameMs"], 2)
        seen = {}

        def finished(s):
            if "unlockedLevel" in s:
                seen["unlocked"] = s["unlockedLevel"]
            return s.get("exitCode") is not None

        done = page.wait("the end of the walkthrough", finished, 900)
        walkthrough["unlocked"] = seen.get("unlocked")
        figures["walkthroughSeconds"] = round(time.monotonic() - started, 1)
        walkthrough["exit"] = done["exitCode"]
        page.wait("the data folder stored", lambda s: s.get("pendingStores") == 0, 30)
        walkthrough["save"] = page.read_file("/data/" + SAVE_FILE)
        walkthrough["console"] = list(page.drain_console())
        assert done["exitCode"] == 0, f"the run ended with code {done['exitCode']}"

    def level_completes():
        assert walkthrough, "the walkthrough did not play"
        # The completion is what the game stores: "UnlockedLevel" goes from 0 to 1.
        assert walkthrough["unlocked"] == 1, f'"UnlockedLevel" at the end is {walkthrough["unlocked"]}'
        assert walkthrough["save"], "the walkthrough left no save file in the data folder"

    def console_clean():
        # The game's own error lines that the desktop logs for the same run offline (a lookup of
        # the player's region that has no server) are the game's, not the page's.
        expected = set(desktop.get("errors", []))
        errors = [m for m in errors_in(walkthrough.get("console", []))
                  if not any(line in m for line in expected)]
        assert not errors, "console errors: " + " | ".join(errors[:5])

    def screenshot_not_blank():
        ok, distinct = not_blank(walkthrough["png"])
        (Path(args.build) / "page-level0.png").write_bytes(walkthrough["png"])
        assert ok, f"the screenshot of {walkthrough['level']} has only {distinct} colours"

    def reload_keeps_unlocked_level():
        page.open(server.url("tallowby.html", settings=good_settings))
        state = page.wait("the game after a reload", lambda s: s.get("running") and s.get("frames", 0) > 10, 120)
        assert state["unlockedLevel"] == 1, f'"UnlockedLevel" after a reload is {state["unlockedLevel"]}'

    def ad_configuration_by_fetch():
        assert "/test/AdConfig.json" in server.requests, "the page never asked the loopback server for the ad configuration"
        applied = warnings_with(walkthrough["console"], "Ad configuration not applied")
        assert not applied, "the configuration was not applied: " + applied[0]

    def failing_server_falls_back():
        page.open(server.url("tallowby.html", settings=broken_settings))
        page.wait("the game", lambda s: s.get("running") and s.get("frames", 0) > 30, 120)
        deadline = time.monotonic() + 30
        found = []
        while not found and time.monotonic() < deadline:
            found = warnings_with(page.drain_console(), "Ad configuration not applied")
            time.sleep(0.2)
        assert "/test/broken" in server.requests, "the page never asked the failing server"
        assert found, "no fall-back warning"
        # The desktop's words for a server error: its result, the status and the error text.
        expected = "Ad configuration not applied: ProtocolError (HTTP 500): HTTP status 500"
        assert any(expected in m for m in found), f"fall-back says {found[0]!r}, not {expected!r}"

    def mouse_and_touch():
        # A first-time player: the earlier checks left a played level in the browser's storage, and a
        # returning player's menu may open with the rate dialog over PLAY.
        page.forget_storage(server.url("tallowby.js"))
        page.open(server.url("tallowby.html"))
        page.wait("the main menu", lambda s: s.get("scene") == "MainMenu", 120)
        play = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            play = page.control("PlayButton")
            if play and play["width"] > 0:
                break
            time.sleep(0.3)
        assert play and play["width"] > 0, "no PlayButton on the main menu"
        time.sleep(1.0)  # the menu's own entrance
        level_button = None
        for _ in range(5):
            page.mouse_click(*page.client_point(page.control("PlayButton")))
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                level_button = page.control("Level1Button")
                if level_button and level_button["width"] > 0:
                    break
                time.sleep(0.2)
            if level_button and level_button["width"] > 0:
                break
        assert level_button and level_button["width"] > 0, "a mouse click on PLAY did not open the level list"
        time.sleep(1.0)
        page.touch_tap(*page.client_point(page.control("Level1Button")))
        page.wait("a level after a tap", lambda s: s.get("scene") not in ("MainMenu", "Splash"), 60)

    desktop = {}
    if args.desktop:
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            f.write(good_settings)
        try:
            desktop["save"], desktop["errors"] = desktop_walkthrough(args.desktop, f.name)
        finally:
            os.unlink(f.name)

    checks.run("walkthrough plays to its end", play_walkthrough)
    checks.run("level completes and leaves a save", level_completes)
    checks.run("console shows no error", console_clean)
    checks.run("screenshot of the level is not blank", screenshot_not_blank)
    checks.run('reload keeps "UnlockedLevel" = 1', reload_keeps_unlocked_level)
    checks.run("ad configuration downloaded by fetch", ad_configuration_by_fetch)
    checks.run("failing ad server gives the desktop's fall-back", failing_server_falls_back)
    checks.run("mouse click and touch tap reach the controls", mouse_and_touch)

    if args.desktop:
        def same_save_as_desktop():
            assert walkthrough.get("save"), "no save from the page"
            figures["saveIdenticalToDesktop"] = desktop["save"] == walkthrough["save"]
            figures["saveBytes"] = len(desktop["save"])
            assert desktop["save"] == walkthrough["save"], "the page's final save differs from the desktop's"
        checks.run("final save identical to the desktop headless one", same_save_as_desktop)

    driver.quit()
    server.close()
    shutil.rmtree(profile, ignore_errors=True)
    if args.figures:
        Path(args.figures).write_text(json.dumps(figures, indent=1) + "\n")
    print(json.dumps(figures))
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
