// The first frames of the page: the screen fades in on the scene alone; the upgrades panel, closed,
// shows nothing of itself, not even as it fades.

import assert from "node:assert/strict";
import { test } from "node:test";

import { frameCount, waitForGame, withGame } from "./support/game_page.js";

const timeout = 120_000;
// The speed and capacity cards' green price boxes (the dive card's lies over a price sign of the
// scene), 270 by 150 reference pixels, 165 in from the cards' right edge (at 1000), at 440 and 55
// above the middle of the screen; and beside each, the strip of the panel's paper between the
// cards' edge and the panel's (at 1040).
const prices = [440, 55].map((y) => ({
  price: { left: 1000 - 165 - 135, right: 1000 - 165 + 135, top: 960 - y - 75, bottom: 960 - y + 75 },
  paper: { left: 1008, right: 1032, top: 960 - y - 75, bottom: 960 - y + 75 },
}));

// How much greener (green less red, 0..255) the price box is on average than the paper beside it
// in the screenshot: the floor under both is the same, the panel's price is green on white paper.
async function priceGreenness(page, png, { price, paper }) {
  return page.evaluate(async ([base64, areas]) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const toPixels = image.width / 1080;
    // The phone's screen is taller than the reference: the middle stays the middle.
    const middle = image.height / 2 - 960 * toPixels;
    const greenness = (area) => {
      const pixels = context.getImageData(Math.round(area.left * toPixels),
        Math.round(middle + area.top * toPixels), Math.round((area.right - area.left) * toPixels),
        Math.round((area.bottom - area.top) * toPixels)).data;
      let sum = 0;
      for (let i = 0; i < pixels.length; i += 4) sum += pixels[i + 1] - pixels[i];
      return sum / (pixels.length / 4);
    };
    return greenness(areas[0]) - greenness(areas[1]);
  }, [png.toString("base64"), [price, paper]]);
}

test("the page's first frames show no upgrades panel over the fade-in", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 1);
    // A panel built shown would fade out over the first fifth of a second: the first shots fall
    // in that time.
    for (let shot = 0; shot < 4; ++shot) {
      const frame = await frameCount(page);
      const png = await page.screenshot();
      for (const [card, rect] of prices.entries()) {
        const greenness = await priceGreenness(page, png, rect);
        assert.ok(greenness < 3, `card ${card}'s price shows at frame ${frame} (${greenness})`);
      }
    }
  });
});
