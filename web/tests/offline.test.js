// The page as an installed game: its manifest names it, draws its icons and asks for an upright
// full screen, and the browser finds it installable; its service worker keeps every file in a cache named after the build, so the game
// starts again with the server gone, and a new build replaces the old cache.

import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import {
  objectPosition,
  pageFolder,
  servePage,
  touchDrag,
  waitForGame,
  withGame,
} from "./support/game_page.js";

const timeout = 180_000;
const cachedFiles = [
  "", "index.html", "index.js", "index.wasm", "index.data", "manifest.json",
  "icon-192.png", "icon-512.png", "icon-maskable-512.png",
];

// The build identity the worker of a page folder carries.
function buildOf(folder) {
  const match = /const build = "([^"]+)";/.exec(readFileSync(join(folder, "sw.js"), "utf8"));
  assert.ok(match, "sw.js carries no build identity");
  return match[1];
}

// Waits until the page's service worker runs it and its cache holds every file; resolves to the
// names of the page's caches and the files in them.
async function waitForOfflineCopy(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = await caches.keys();
    if (names.length !== 1) return false;
    return (await (await caches.open(names[0])).keys()).length >= 9;
  }, null, { timeout: 60_000 });
  return page.evaluate(async () => {
    const names = await caches.keys();
    const requests = await (await caches.open(names[0])).keys();
    return { names, files: requests.map((request) => new URL(request.url).pathname.slice(1)) };
  });
}

test("the page loads a second time with the server stopped, and a drag still walks",
  { timeout }, async () => {
    const server = await servePage();
    let stopped = false;
    try {
      await withGame(async ({ page }) => {
        await waitForGame(page);
        const copy = await waitForOfflineCopy(page);
        assert.deepEqual(copy.names, [`sushi-dive-${buildOf(pageFolder)}`]);
        assert.deepEqual(copy.files.sort(), [...cachedFiles].sort());

        await server.close();
        stopped = true;
        await page.reload();
        await waitForGame(page, 5);
        // Nothing answers any more but the cache.
        const fetched = await page.evaluate(() =>
          fetch("not-cached.txt").then(() => "answered", () => "no server"));
        assert.equal(fetched, "no server");

        const before = await objectPosition(page, "Player");
        await touchDrag(page, [195, 620], [285, 620]);
        const after = await objectPosition(page, "Player");
        assert.ok(after[0] - before[0] > 0.5, `x went from ${before[0]} to ${after[0]}`);
      }, { server });
    } finally {
      if (!stopped) await server.close();
    }
  });

test("the manifest names the game, asks for an upright full screen and has its icons",
  { timeout }, async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page);
      // The browser's own reading of the manifest, with what it finds wrong.
      const { url, errors } = await page.send("Page.getAppManifest");
      assert.match(url, /\/manifest\.json$/);
      assert.deepEqual(errors, []);
      const manifest = await page.evaluate(async (address) => (await fetch(address)).json(), url);
      assert.equal(manifest.name, "Sushi Dive");
      assert.equal(manifest.short_name, "Sushi Dive");
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "portrait");
      assert.equal(manifest.start_url, "./");
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
      assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);

      // Each icon is a PNG of the size it claims; one is drawn for a launcher's mask.
      const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
        const response = await fetch(icon.src);
        const image = new Image();
        image.src = URL.createObjectURL(await response.blob());
        await image.decode();
        return { ...icon, contentType: response.headers.get("Content-Type"),
          drawn: `${image.naturalWidth}x${image.naturalHeight}` };
      })), manifest.icons);
      for (const icon of icons) {
        assert.equal(icon.type, "image/png", icon.src);
        assert.equal(icon.contentType, "image/png", icon.src);
        assert.equal(icon.drawn, icon.sizes, icon.src);
      }
      const sizes = icons.map((icon) => icon.sizes);
      assert.ok(sizes.includes("192x192") && sizes.includes("512x512"), `sizes ${sizes}`);
      assert.ok(icons.some((icon) => icon.purpose === "maskable"), "no maskable icon");

      // With its worker running the page, the browser finds nothing that stops an install.
      await waitForOfflineCopy(page);
      const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
    });
  });

// A page folder of its own, served, so that the test can make a new build of it.
async function withCopiedPage(use) {
  const folder = mkdtempSync(join(tmpdir(), "sushi-web-page-"));
  cpSync(pageFolder, folder, { recursive: true });
  const server = await servePage(folder);
  try {
    await use(folder, server);
  } finally {
    await server.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// Resolves once the page has fired its load event `count` times from now on; rejects when it
// has not within a minute.
function loads(page, count) {
  let seen = 0;
  let stop = () => {};
  let timer;
  return new Promise((done, fail) => {
    timer = setTimeout(() => fail(new Error(`the page loaded ${seen} of ${count} times`)), 60_000);
    stop = page.connection.listen((method, _params, session) => {
      if (session === page.sessionId && method === "Page.loadEventFired" && ++seen >= count) {
        done();
      }
    });
  }).finally(() => {
    clearTimeout(timer);
    stop();
  });
}

test("a new build replaces the old one's cache when the game starts again", { timeout },
  async () => {
    await withCopiedPage(async (folder, server) => {
      await withGame(async ({ page }) => {
        await waitForGame(page);
        const old = buildOf(folder);
        assert.deepEqual((await waitForOfflineCopy(page)).names, [`sushi-dive-${old}`]);

        // The next build: another identity, the worker the browser finds when it looks again.
        const worker = join(folder, "sw.js");
        writeFileSync(worker, readFileSync(worker, "utf8").replace(old, "nextbuild0000001"));
        await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update();
          const waiting = registration.waiting ?? registration.installing;
          if (waiting && waiting.state !== "installed") {
            await new Promise((done) => waiting.addEventListener("statechange", () => {
              if (waiting.state === "installed") done();
            }));
          }
        });
        // The old build still runs this page; started again, the page hands over to the new one
        // and loads once more from it.
        const twice = loads(page, 2);
        await page.send("Page.reload");
        await twice;
        await waitForGame(page);
        assert.deepEqual((await waitForOfflineCopy(page)).names, ["sushi-dive-nextbuild0000001"]);
      }, { server });
    });
  });
