// The testers' reset by touch: a finger held on the top-left corner shows a bar filling, wipes the
// page's save after two seconds of game time and then says so; a finger lifted earlier wipes
// nothing.

import assert from "node:assert/strict";
import { test } from "node:test";

import { waitFor, waitForGame, waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 120_000;
// The phone's 390 CSS pixels hold the game's 1080 reference pixels across.
const scale = 390 / 1080;
// The corner control, 60 reference pixels in from the top-left corner.
const corner = [60 * scale, 60 * scale];
// The notice's bar, 700 by 44 reference pixels, 485 below the top of the screen in the middle;
// the box around it ends 410 from the middle on either side.
const bar = { left: 540 - 350, right: 540 + 350, top: 485 - 22, bottom: 485 + 22 };
const boxEdge = { left: 540 + 385, right: 540 + 405, top: 330, bottom: 520 };

function hasKey(page, key) {
  return page.evaluate((name) => Module.ccall("sushi_store_has", "number", ["string"], [name]) !== 0,
    key);
}

function touch(page, type) {
  const touchPoints = type === "touchEnd" ? [] : [{ x: corner[0], y: corner[1], id: 3, radiusX: 8,
    radiusY: 8, force: 1 }];
  return page.send("Input.dispatchTouchEvent", { type, touchPoints });
}

// In a screenshot, the shares of red fill and of the dark box in a rectangle of reference pixels,
// for the columns from `from` to `to` (fractions of its width).
async function shares(page, rect, from = 0, to = 1) {
  const png = await page.screenshot();
  return page.evaluate(async ([base64, area]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const toPixels = image.width / 1080;
    const width = area.right - area.left;
    const x0 = Math.round((area.left + width * area.from) * toPixels);
    const x1 = Math.round((area.left + width * area.to) * toPixels);
    const y0 = Math.round(area.top * toPixels);
    const y1 = Math.round(area.bottom * toPixels);
    const pixels = context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
    let red = 0;
    let dark = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (r > 190 && g < 77 && b < 77) ++red;
      if (r < 77 && g < 64 && b < 64) ++dark;
    }
    const count = pixels.length / 4;
    return { red: red / count, dark: dark / count };
  }, [png.toString("base64"), { ...rect, from, to }]);
}

test("a finger held on the corner fills the bar, wipes the save and says so", { timeout },
  async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 30);
      assert.ok(await hasKey(page, "money"), "a new game saves its balance");
      await touch(page, "touchStart");
      // Part of the way, the bar is filled from the left and not yet at the right.
      let partWay = false;
      while (!partWay && await hasKey(page, "money")) {
        await waitForMoreFrames(page, 2);
        const left = await shares(page, bar, 0.02, 0.12);
        const right = await shares(page, bar, 0.88, 0.98);
        partWay = left.red > 0.8 && right.red < 0.05;
      }
      assert.ok(partWay, "no screenshot showed the bar part of the way");
      assert.ok(await waitFor(page, async () => !(await hasKey(page, "money")), 600),
        "the save still holds the balance");
      await touch(page, "touchEnd");
      await waitForMoreFrames(page, 2);
      assert.ok((await shares(page, boxEdge)).dark > 0.8, "no notice after the wipe");
      assert.ok((await shares(page, bar)).red < 0.02, "the bar still shows after the wipe");
    });
  });

test("a finger lifted from the corner before two seconds wipes nothing", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 30);
    await touch(page, "touchStart");
    await waitForMoreFrames(page, 10);
    await touch(page, "touchEnd");
    await waitForMoreFrames(page, 2);
    assert.ok((await shares(page, bar)).red < 0.02, "the bar still shows after the lift");
    // Well past two seconds after the finger went down, in frames (of a sixtieth of a second or
    // more each) and on the clock.
    await Promise.all([waitForMoreFrames(page, 150), new Promise((done) => setTimeout(done, 2500))]);
    assert.ok(await hasKey(page, "money"), "the save was wiped");
  });
});
