// A game played by touch in the page with ?record is recorded as the native game records it, and
// the native headless build replays that recording to the page's own trace: the two builds agree
// frame by frame.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { touchDrag, waitForGame, waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 180_000;
const here = dirname(fileURLToPath(import.meta.url));

// The native game that replays: SUSHI_EXE, else the one tools/test builds first.
function nativeGame() {
  const path = resolve(process.env.SUSHI_EXE ?? join(here, "../../build-test/sushi"));
  if (!existsSync(path)) {
    throw new Error(`no native game at ${path}: build build-test first, or set SUSHI_EXE`);
  }
  return path;
}

// The first line where two traces part, for a failure that says where.
function firstDifference(page, native) {
  const a = page.split("\n");
  const b = native.split("\n");
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return `line ${i + 1}:\n  page:   ${a[i]}\n  native: ${b[i]}`;
  }
  return "none";
}

test("a game played by touch replays natively to the page's trace", { timeout }, async () => {
  const exe = nativeGame();
  let recording = "";
  let pageTrace = "";
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    // A walk down the screen, a tap on the star button (top right), a walk to the right.
    await touchDrag(page, [195, 600], [195, 680], { steps: 6, holdFrames: 40 });
    await page.touchscreen.tap(343, 47);
    await waitForMoreFrames(page, 30);
    await touchDrag(page, [195, 600], [270, 600], { steps: 4, holdFrames: 30 });
    await waitForMoreFrames(page, 20);
    // Both read in one go, between two frames: the recording's frames are the trace's.
    ({ recording, pageTrace } = await page.evaluate(() => ({
      recording: Module.ccall("sushi_recording", "string", [], []),
      pageTrace: Module.ccall("sushi_trace", "string", [], []),
    })));
  }, { query: "?record&trace" });

  const lines = recording.split("\n");
  assert.match(lines[0], /^\{"recording":1,"level":"fnv1a64:[0-9a-f]{16}","seed":1,/);
  assert.match(recording, /\["down",\d+,/, "the touches are in the recording");
  assert.match(recording, /\["move",\d+,/);
  assert.match(pageTrace, /"key":"position_x"/, "the player walked");

  const folder = mkdtempSync(join(tmpdir(), "sushi-record-"));
  try {
    writeFileSync(join(folder, "game.jsonl"), recording);
    execFileSync(exe, ["--headless", "--scenario", join(folder, "game.jsonl"), "--trace",
      join(folder, "native.jsonl")], { stdio: "pipe", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    const nativeTrace = readFileSync(join(folder, "native.jsonl"), "utf8");
    assert.ok(nativeTrace === pageTrace, firstDifference(pageTrace, nativeTrace));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// What the page hands the browser to download, caught as the link is clicked.
function catchDownloads() {
  window.caughtDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    window.caughtDownloads.push(fetch(this.href).then((answer) => answer.text())
      .then((text) => ({ name: this.download, text })));
    return undefined;
  };
}

function downloads(page) {
  return page.evaluate(() => Promise.all(window.caughtDownloads));
}

test("a long press in the lower left corner downloads the recording; a short one does not",
  { timeout }, async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 5);
      const corner = [{ x: 20, y: 824, id: 3, radiusX: 8, radiusY: 8, force: 1 }];
      const press = async (milliseconds) => {
        await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: corner });
        await new Promise((done) => setTimeout(done, milliseconds));
        await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      };
      await press(300);
      assert.equal((await downloads(page)).length, 0, "a short press downloads nothing");
      await press(2000);
      const [file] = await downloads(page);
      assert.equal(file?.name, "sushi-recording.jsonl");
      assert.match(file.text, /^\{"recording":1,/);
      assert.match(file.text, /\{"frame":5,/);
      // F8 too, on a desktop browser.
      await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "F8", code: "F8",
        windowsVirtualKeyCode: 119 });
      assert.equal((await downloads(page)).length, 2);
    }, { query: "?record", beforeLoad: (page) => page.addInitScript(catchDownloads) });
  });

test("without ?record the page records nothing", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    const recording = await page.evaluate(() => Module.ccall("sushi_recording", "string", [], []));
    assert.equal(recording, "");
  });
});
