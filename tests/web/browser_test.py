#!/usr/bin/env python3
"""The web build in a real browser: serves build/web on 127.0.0.1, opens it in headless
Chromium (WebGL 2 through SwiftShader) as a phone-sized page, lets the bot play one level to
its outcome, checks the report line on the console and that the player's hole levelling up
buzzed the phone (navigator.vibrate, stubbed), saves a screenshot a few seconds into play and one
of the last frame and checks they show the arena, then reloads and checks that the stored
"Level" survived and the game continued from it.

    tests/web/browser_test.py [--site build/web] [--out build/web-test] [--timeout 900]

Exit code 0 when every check passes; each failure is one line naming the check.
"""

import argparse
import functools
import http.server
import json
import os
import struct
import sys
import threading
import time
import zlib
import base64

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Chromium  # noqa: E402

# A phone in portrait: CSS pixels and device pixel ratio (the canvas draws 2x).
PHONE_W, PHONE_H, PHONE_DPR = 180, 320, 2
SEED = 5
PLAY_SHOT_AFTER = 8  # seconds of play before the screenshot of the full arena
# Progress from an earlier session, stored before the bot's run: the game must start there.
EARLIER_LEVEL = 2
# Headless Chromium refuses vibration without a real touch: the page gets a recording stand-in.
VIBRATE_STUB = """
window.__vibrations = [];
Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true, writable: true,
    value: function (pattern) { window.__vibrations.push(pattern); return true; }});
"""


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def decode_png(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and ctype in (2, 6), "unexpected PNG layout"
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def arena_share(png):
    """The share of the middle of the picture that is neither the page's backdrop nor one flat
    colour: the arena's lit floor, blocks and characters."""
    w, h, bpp, rows = decode_png(png)
    colours = set()
    lit = total = 0
    for y in range(h // 4, 3 * h // 4, 4):
        row = rows[y]
        for x in range(w // 8, 7 * w // 8, 4):
            r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
            colours.add((r >> 3, g >> 3, b >> 3))
            total += 1
            if abs(r - 0x1b) + abs(g - 0x1f) + abs(b - 0x3b) > 30:
                lit += 1
    return lit / max(total, 1), len(colours)


def main():
    ap = argparse.ArgumentParser()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--site", default=os.path.join(root, "build", "web"))
    ap.add_argument("--out", default=os.path.join(root, "build", "web-test"))
    ap.add_argument("--timeout", type=float, default=900, help="seconds for the level to be decided")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"browser test: {args.site}/index.html is missing (scripts/web --build-only builds it)")
        return 1
    os.makedirs(args.out, exist_ok=True)
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if not ok:
            failures.append(what)
        return ok

    server = serve(args.site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Chromium(PHONE_W, PHONE_H)
    try:
        page = browser.page()

        def screenshot(name):
            """Saves the page as `name` under --out; the share drawn and the colours, as arena_share."""
            shot = base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"])
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(shot)
            return arena_share(shot)

        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=PHONE_W, height=PHONE_H,
                  deviceScaleFactor=PHONE_DPR, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.call("Page.addScriptToEvaluateOnNewDocument", source=VIBRATE_STUB)

        # A hostile query: one clear error line, nothing started, nothing stored.
        page.call("Page.navigate", url=base + "?levels=%3Cscript%3E&autoplay=1")
        i = page.wait_for(lambda t: t.startswith("blockyard: error:"), 120)
        check(i >= 0 and "levels" in page.console[i][1], "a hostile query is refused with one error line")
        shown = page.evaluate("document.getElementById('error').textContent") or ""
        check("not a whole number" in shown, "the page shows the error")
        check(page.evaluate("localStorage.length") == 0, "a refused query stores nothing")

        # Progress from an earlier session (in the store's own format), then one level played
        # by the bot: the game starts at the stored level and stores its outcome.
        page.evaluate(f"localStorage.setItem('blockyard/Level', 'i:{EARLIER_LEVEL}')")
        started = time.monotonic()
        mark = len(page.console)
        page.call("Page.navigate", url=base + f"?autoplay=1&levels=1&seed={SEED}")
        ok = page.wait_for(lambda t: t.startswith("blockyard: running"), 300, mark) >= 0
        check(ok, "the page loads and the game runs")
        size = page.evaluate("[canvas.width, canvas.height, window.devicePixelRatio]")
        check(size == [PHONE_W * PHONE_DPR, PHONE_H * PHONE_DPR, PHONE_DPR],
              f"the canvas fills the phone's screen at its pixel ratio ({size})")

        # A few seconds into play the arena is full: its floor, walls, blocks and characters.
        # (At the end of a level most blocks may be gone, and the last frame is checked only
        # for being drawn.)
        time.sleep(PLAY_SHOT_AFTER)
        share, colours = screenshot("web-play.png")
        check(share > 0.5 and colours > 40,
              f"a screenshot in play shows the arena ({share:.0%} drawn, {colours} colours; {args.out}/web-play.png)")

        def is_report(text):
            try:
                line = json.loads(text)
            except ValueError:
                return False
            return isinstance(line, dict) and line.get("outcome") in ("Success", "Fail")

        i = page.wait_for(is_report, args.timeout, mark) if ok else -1
        report = json.loads(page.console[i][1]) if i >= 0 else None
        check(report is not None and isinstance(report.get("level"), int) and "totals" in report,
              f"the bot's level is decided with a report line ({report})")
        check(report is not None and report.get("level") == EARLIER_LEVEL,
              f"the game started at the level stored earlier ({EARLIER_LEVEL})")
        stopped = page.wait_for(lambda t: t.startswith("blockyard: stopped"), 60, mark) >= 0
        check(stopped, "the page stops after the one level asked for")
        # Each level-up of the player's hole grows the avatar with a medium impact: a 50 ms buzz.
        buzzes = page.evaluate("window.__vibrations") or []
        check(bool(buzzes) and all(b == 50 for b in buzzes),
              f"the player's hole levelling up buzzes the phone through navigator.vibrate ({buzzes[:8]})")
        print(f"     the level took {time.monotonic() - started:.0f} s in the browser", flush=True)

        share, colours = screenshot("web-arena.png")
        check(share > 0.5 and colours > 16,
              f"the last frame is drawn ({share:.0%} drawn, {colours} colours; {args.out}/web-arena.png)")

        stored = page.evaluate("localStorage.getItem('blockyard/Level')")
        after = EARLIER_LEVEL + (1 if report and report.get("outcome") == "Success" else 0)
        check(stored == f"i:{after}", f"the outcome's \"Level\" is in the browser's storage ({stored}, expected i:{after})")

        # A reload continues from the stored level.
        mark = len(page.console)
        page.call("Page.navigate", url=base + "?frames=30")
        i = page.wait_for(lambda t: t.startswith("blockyard: continuing at stored level"), 300, mark)
        said = page.console[i][1] if i >= 0 else ""
        check(stored is not None and said.endswith(" " + stored[2:]),
              f"after a reload the game continues at the stored level ({said or 'no line'})")
        page.wait_for(lambda t: t.startswith("blockyard: stopped"), 120, mark)
        check(page.evaluate("localStorage.getItem('blockyard/Level')") == stored, "the stored \"Level\" is unchanged")

        errors = [t for kind, t in page.console if kind == "error" and not t.startswith("blockyard: error: ?")]
        check(not page.exceptions, f"no uncaught exceptions ({page.exceptions[:3]})")
        if errors:
            print("     console errors: " + " | ".join(errors[:5]))
    finally:
        browser.close()
        server.shutdown()
    if failures:
        print(f"browser test: {len(failures)} check(s) failed")
        return 1
    print("browser test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
