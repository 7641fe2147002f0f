// The page on a phone: it loads and runs the game, fills the upright screen at the device's
// pixel density, keeps still under the finger, shows a loading indicator until the first frame,
// pauses while the tab is hidden, and says so when the browser cannot draw the game.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  frameCount,
  gameState,
  pageFolder,
  phone,
  pictureColours,
  servePage,
  setHidden,
  touchDrag,
  waitForGame,
  waitForMoreFrames,
  withGame,
} from "./support/game_page.js";

const timeout = 120_000;

test("the page loads the game and keeps running frames", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page);
    assert.equal(await gameState(page), "running");
    const before = await frameCount(page);
    await waitForMoreFrames(page, 30);
    assert.ok((await frameCount(page)) >= before + 30);
  });
});

test("the canvas fills the upright screen at the device pixel ratio", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 2);
    const canvas = await page.evaluate(() => {
      const element = document.getElementById("canvas");
      const box = element.getBoundingClientRect();
      return {
        left: box.left, top: box.top, width: box.width, height: box.height,
        drawingWidth: element.width, drawingHeight: element.height,
      };
    });
    assert.deepEqual([canvas.left, canvas.top], [0, 0]);
    assert.deepEqual([canvas.width, canvas.height], [phone.width, phone.height]);
    assert.deepEqual(
      [canvas.drawingWidth, canvas.drawingHeight],
      [phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor]);
  });
});

test("a drag on the canvas neither scrolls, zooms nor selects on the page", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page);
    const settings = await page.evaluate(() => ({
      viewport: document.querySelector('meta[name="viewport"]').content,
      canvasTouch: getComputedStyle(document.getElementById("canvas")).touchAction,
      bodyTouch: getComputedStyle(document.body).touchAction,
      canvasSelect: getComputedStyle(document.getElementById("canvas")).userSelect,
      bodySelect: getComputedStyle(document.body).userSelect,
    }));
    assert.match(settings.viewport, /user-scalable=no/);
    assert.equal(settings.canvasTouch, "none");
    assert.equal(settings.bodyTouch, "none");
    assert.equal(settings.canvasSelect, "none");
    assert.equal(settings.bodySelect, "none");
    await touchDrag(page, [200, 700], [120, 300], { holdFrames: 5 });
    const view = await page.evaluate(() => ({
      scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
    }));
    assert.deepEqual(view, { scrollX: 0, scrollY: 0, scale: 1 });
    assert.equal(await page.evaluate(() => String(window.getSelection())), "");
  });
});

test("a loading indicator shows until the first frame is drawn", { timeout }, async () => {
  let releaseWasm = () => {};
  const wasmHeld = new Promise((release) => { releaseWasm = release; });
  // The game's code arrives only when the test has looked at the page.
  const server = await servePage(pageFolder, {
    holdBack: (name) => (name === "/index.wasm" ? wasmHeld : null),
  });
  try {
    await withGame(async ({ page }) => {
      await page.waitForSelector("#loading", { state: "visible" });
      assert.equal(await gameState(page), "loading");
      releaseWasm();
      await waitForGame(page);
      await page.waitForSelector("#loading", { state: "hidden" });
    }, { server });
  } finally {
    releaseWasm();
    await server.close();
  }
});

test("what the canvas shows is a drawn scene, not one flat colour", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 30);
    const picture = await pictureColours(page, await page.screenshot());
    assert.ok(picture.colours >= 16, `only ${picture.colours} colours`);
    assert.ok(picture.largestShare < 0.9, `one colour covers ${picture.largestShare}`);
  });
});

test("the game pauses while the tab is hidden and goes on when it is back", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    await setHidden(page, true);
    assert.equal(await gameState(page), "paused");
    const paused = await frameCount(page);
    // Enough animation frames of the browser for a running game to have stepped many times.
    await page.evaluate(() => new Promise((done) => {
      let left = 20;
      const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done());
      requestAnimationFrame(tick);
    }));
    assert.equal(await frameCount(page), paused);
    assert.equal(await page.evaluate(() => Module._sushi_is_paused()), 1);

    await setHidden(page, false);
    assert.equal(await gameState(page), "running");
    await waitForMoreFrames(page, 10);
  });
});

test("without WebGL2 the page says why instead of loading forever", { timeout }, async () => {
  const beforeLoad = (page) => page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  await withGame(async ({ page }) => {
    await page.waitForFunction(() => document.documentElement.dataset.game === "failed",
      null, { timeout: 60_000 });
    assert.match(await page.textContent("#problem-text"), /WebGL2/);
    await page.waitForSelector("#problem", { state: "visible" });
  }, { beforeLoad });
});

test("the game draws again when the browser gives back a lost WebGL context", { timeout },
  async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 5);
      await page.evaluate(() => {
        window.loseContext = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
        window.loseContext.loseContext();
      });
      await page.waitForFunction(() => Module.canvas.getContext("webgl2").isContextLost());
      // The game goes on unseen meanwhile.
      await waitForMoreFrames(page, 5);
      await page.evaluate(() => window.loseContext.restoreContext());
      await page.waitForFunction(() => !Module.canvas.getContext("webgl2").isContextLost());
      await waitForMoreFrames(page, 10);
      assert.equal(await gameState(page), "running");
      const picture = await pictureColours(page, await page.screenshot());
      assert.ok(picture.colours >= 16, `only ${picture.colours} colours`);
      assert.ok(picture.largestShare < 0.9, `one colour covers ${picture.largestShare}`);
    });
  });
