// What every browser test needs: the built page served on 127.0.0.1, Debian's Chromium with a
// phone's touch screen, and the game's state read back from the running page.

import { accessSync, constants, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, dirname, extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

import { Browser } from "./browser.js";

const here = dirname(fileURLToPath(import.meta.url));

// The folder the web build writes the page to; SUSHI_WEB_PAGE points elsewhere.
export const pageFolder = resolve(process.env.SUSHI_WEB_PAGE ?? join(here, "../../../build-web/page"));

// A phone held upright: the viewport in CSS pixels and a dense screen.
// (A ratio of 2 rather than 3 keeps the software renderer of the tests fast enough.)
export const phone = { width: 390, height: 844, deviceScaleFactor: 2 };

const kinds = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

// Serves `folder` on 127.0.0.1 at a free port. Resolves to { url, close }. `holdBack(name)` may
// return a promise for a file's path ("/index.wasm"): its answer waits until that resolves.
export async function servePage(folder = pageFolder, { holdBack = () => null } = {}) {
  if (!existsSync(join(folder, "index.html"))) {
    throw new Error(`no page built in ${folder}: build the "web" preset first (tools/test-web does)`);
  }
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://page").pathname);
    await holdBack(name);
    const file = resolve(folder, "." + (name === "/" ? "/index.html" : name));
    if (!file.startsWith(folder + sep) || request.method !== "GET") {
      response.writeHead(404).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": kinds[extname(file)] ?? "application/octet-stream",
      "Cache-Control": "no-store",
    });
    response.end(body);
  });
  await new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(0, "127.0.0.1", done);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    // Stopped for good: the connections the browser keeps open go too.
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  };
}

// Debian's Chromium: CHROMIUM_PATH, else `chromium` on PATH.
export function chromiumPath() {
  const candidates = process.env.CHROMIUM_PATH
    ? [process.env.CHROMIUM_PATH]
    : (process.env.PATH ?? "").split(delimiter).filter(Boolean).map((d) => join(d, "chromium"));
  for (const candidate of candidates) {
    try {
      accessSync(candidate, constants.X_OK);
      if (statSync(candidate).isFile()) return candidate;
    } catch {
      // not this one
    }
  }
  throw new Error(
    "No Chromium found: install Debian's chromium, or set CHROMIUM_PATH to the browser to use");
}

const chromiumFlags = [
  "--headless=new",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// A fresh profile folder for one browser, removed by `removeProfile`.
export function newProfile() {
  return mkdtempSync(join(tmpdir(), "sushi-web-profile-"));
}

export function removeProfile(profile) {
  rmSync(profile, { recursive: true, force: true });
}

// Starts Chromium on `profile`. Its local storage lives in the profile folder, so a second
// launch on the same folder is a browser restart.
export function launchBrowser(profile) {
  const flags = [...chromiumFlags];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return Browser.launch(chromiumPath(), { profile, flags });
}

// The page's own word on the game: "loading", "running", "paused" or "failed".
export function gameState(page) {
  return page.evaluate(() => document.documentElement.dataset.game);
}

// Waits until the game has drawn frames (or says it failed, which throws with the reason).
export async function waitForGame(page, frames = 1) {
  // The game's functions may only be called once it has drawn its first frame.
  await page.waitForFunction(
    (count) => {
      const state = document.documentElement.dataset.game;
      return state === "failed" || (state !== "loading" && Module._sushi_frames() >= count);
    },
    frames,
    { timeout: 60_000 });
  if ((await gameState(page)) === "failed") {
    const reason = await page.evaluate(() => document.getElementById("problem-text").textContent);
    throw new Error(`the game failed to start: ${reason}`);
  }
}

export function frameCount(page) {
  return page.evaluate(() => Module._sushi_frames());
}

// Waits until `count` more frames have run than had when called.
export async function waitForMoreFrames(page, count) {
  const start = await frameCount(page);
  await page.waitForFunction((target) => Module._sushi_frames() >= target, start + count, {
    timeout: 60_000,
  });
}

// The game's store as the running page sees it: a float key, or null when the key is missing.
export function storeFloat(page, key) {
  return page.evaluate((name) => {
    if (!Module.ccall("sushi_store_has", "number", ["string"], [name])) return null;
    return Module.ccall("sushi_store_float", "number", ["string"], [name]);
  }, key);
}

// An int key as the running page reads it (0 when missing), and one written as the game would.
export function storeInt(page, key) {
  return page.evaluate((name) => Module.ccall("sushi_store_int", "number", ["string"], [name]), key);
}

export function setStoreInt(page, key, value) {
  return page.evaluate(([name, number]) =>
    Module.ccall("sushi_store_set_int", null, ["string", "number"], [name, number]), [key, value]);
}

// The world position [x, y, z] of the first object with this name.
export function objectPosition(page, name) {
  return page.evaluate((objectName) =>
    [0, 1, 2].map((axis) =>
      Module.ccall("sushi_object_position", "number", ["string", "number"], [objectName, axis])),
    name);
}

// The name of the scene that runs: "Game" ashore, "Water" under water ("" before the first).
export function sceneName(page) {
  return page.evaluate(() => Module.ccall("sushi_scene", "string", [], []));
}

// The fish hold as the game counts it: { count, capacity } (both 0 before the game instance).
export function hold(page) {
  return page.evaluate(() => {
    const part = (which) => Module.ccall("sushi_hold", "number", ["number"], [which]);
    return { count: part(0), capacity: part(1) };
  });
}

// Waits until the named object has kept its place for `frames` frames in a row, and returns that
// place; throws when it is still moving after `limitFrames` frames.
export async function waitUntilStill(page, name, { frames = 10, limitFrames = 600 } = {}) {
  let place = await objectPosition(page, name);
  let still = 0;
  for (let waited = 0; waited < limitFrames; ++waited) {
    await waitForMoreFrames(page, 1);
    const now = await objectPosition(page, name);
    still = now.every((value, axis) => value === place[axis]) ? still + 1 : 0;
    place = now;
    if (still >= frames) return place;
  }
  throw new Error(`${name} was still moving after ${limitFrames} frames, at ${place}`);
}

// Checks `condition` every ten frames until it holds; false when it still does not after
// `limitFrames` frames.
export async function waitFor(page, condition, limitFrames) {
  for (let waited = 0; waited < limitFrames; waited += 10) {
    if (await condition()) return true;
    await waitForMoreFrames(page, 10);
  }
  return condition();
}

// A finger put down at `from`, moved to `to` in `steps` moves, held there for `holdFrames` frames
// and lifted: real touch events, in CSS pixels of the viewport.
export async function touchDrag(page, from, to, { steps = 5, holdFrames = 30 } = {}) {
  const point = (x, y) => [{ x, y, id: 7, radiusX: 8, radiusY: 8, force: 1 }];
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(...from) });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + ((to[0] - from[0]) * i) / steps;
    const y = from[1] + ((to[1] - from[1]) * i) / steps;
    await page.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(x, y) });
    await waitForMoreFrames(page, 1);
  }
  await waitForMoreFrames(page, holdFrames);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// One short step of the player along x toward `targetX`, by a touch on the lower screen, and the
// stop after it: how far one step glides depends on the machine's frame rate, so a test steps
// until the player stands where it should.
export async function stepToward(page, targetX) {
  const [x] = await objectPosition(page, "Player");
  const step = x < targetX ? 12 : -12;
  await touchDrag(page, [195, 620], [195 + step, 620], { steps: 1, holdFrames: 1 });
  await waitUntilStill(page, "Player");
}

// Short steps toward the centre of a payment field the player starts on (`fieldX` its centre's
// x), until the player stands still on it and pays; false when no payment started (the balance
// stays at or above `startMoney`).
export async function stopOnTheField(page, fieldX, startMoney) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    await stepToward(page, fieldX);
    await waitForMoreFrames(page, 20);
    if ((await storeInt(page, "money")) < startMoney) return true;
  }
  return false;
}

// A finger held on the screen, pushed toward `direction` ([x, y] CSS pixels) for up to `frames`
// frames; lifted early once `done()` holds, checked every five frames. Resolves to done().
export async function swim(page, direction, frames, done) {
  const at = (x, y) => [{ x, y, id: 8, radiusX: 8, radiusY: 8, force: 1 }];
  const [x, y] = [195, 620];
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(x, y) });
  await page.send("Input.dispatchTouchEvent", {
    type: "touchMove", touchPoints: at(x + direction[0], y + direction[1]) });
  let isDone = false;
  for (let held = 0; held < frames && !isDone; held += 5) {
    await waitForMoreFrames(page, 5);
    isDone = await done();
  }
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  return isDone;
}

// The browser tells the page it is hidden (or shown again) as it does when the player switches
// tabs or apps.
export function setHidden(page, isHidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", {
      configurable: true, get: () => (hidden ? "hidden" : "visible"),
    });
    document.dispatchEvent(new Event("visibilitychange"));
  }, isHidden);
}

// How much of a PNG is one colour, and how many colours it has, decoded by the browser.
export function pictureColours(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const colour = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(colour, (counts.get(colour) ?? 0) + 1);
    }
    const largest = Math.max(...counts.values());
    return { colours: counts.size, largestShare: largest / (pixels.length / 4) };
  }, png.toString("base64"));
}

// A `beforeLoad` for withGame: a save that starts the player at `position` ([x, y, z]), with the
// int keys of `ints` ({ speed_level: 10 }) besides, written before the first load only, so a
// reload keeps what the game saved since.
export function startAt(position, ints = {}) {
  const entries = {
    position_x: { float: position[0] },
    position_y: { float: position[1] },
    position_z: { float: position[2] },
  };
  for (const [key, value] of Object.entries(ints)) entries[key] = { int: value };
  const save = { game: "sushi", version: 1, entries };
  return (page) => page.addInitScript(([name, value]) => {
    if (!window.sessionStorage.getItem("seeded")) {
      window.sessionStorage.setItem("seeded", "1");
      window.localStorage.setItem(name, value);
    }
  }, ["sushi.save", JSON.stringify(save)]);
}

// Opens the game in a fresh phone browser; `use` gets { page, url, browser } and the browser,
// profile and server are cleaned up afterwards, whatever happens. A failure shows what the page's
// console said. `query` ("?record&trace") goes after the page's address.
export async function withGame(use, { profile = null, server = null, beforeLoad = null, query = "" } = {}) {
  const ownServer = server === null;
  const ownProfile = profile === null;
  const served = ownServer ? await servePage() : server;
  const folder = ownProfile ? newProfile() : profile;
  let browser = null;
  try {
    browser = await launchBrowser(folder);
    const page = await browser.firstPage(phone);
    if (beforeLoad) await beforeLoad(page);
    try {
      await page.goto(served.url + query);
      await use({ page, url: served.url, browser });
    } catch (error) {
      if (page.console.length > 0) {
        error.message += `\npage console:\n  ${page.console.join("\n  ")}`;
      }
      throw error;
    }
  } finally {
    if (browser) await browser.close();
    if (ownProfile) removeProfile(folder);
    if (ownServer) await served.close();
  }
}

// Opens the game with the player started at `position` and the int keys of `ints` (as startAt
// writes them), waits until it has drawn a few frames and hands the page to `use`.
export function withGameAt(position, use, ints = {}) {
  return withGame(async ({ page }) => {
    await waitForGame(page, 5);
    await use(page);
  }, { beforeLoad: startAt(position, ints) });
}
