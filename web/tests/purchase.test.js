// Buying in the browser: the player stops on the first payment field, pays it off, and the
// purchase is in the page's save after a reload.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  objectPosition,
  startAt,
  storeInt,
  touchDrag,
  waitForGame,
  waitForMoreFrames,
  waitUntilStill,
  withGame,
} from "./support/game_page.js";

const timeout = 240_000;
// The first field of the shipped restaurant: save id 201, cost 150, centred on [0, 0, -3.6].
const purchaseKey = "purchase201";

// A save that puts the player on the first field (1.8 wide, centred on x = 0), left of its
// centre, before the first load only.
const startOnTheField = startAt([-0.8, 0, -3.6]);

// Short steps toward the field's centre until the player stands still on the field and pays: how
// far one step glides depends on the machine's frame rate.
async function stopOnTheField(page) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    const [x] = await objectPosition(page, "Player");
    const step = x < 0 ? 12 : -12;
    await touchDrag(page, [195, 620], [195 + step, 620], { steps: 1, holdFrames: 1 });
    await waitUntilStill(page, "Player");
    await waitForMoreFrames(page, 20);
    if ((await storeInt(page, "money")) < 500) return true;
  }
  return false;
}

async function waitForKey(page, key, { limitFrames = 1200 } = {}) {
  for (let waited = 0; waited < limitFrames; waited += 10) {
    if ((await storeInt(page, key)) === 1) return true;
    await waitForMoreFrames(page, 10);
  }
  return false;
}

test("a field bought in the browser is still bought after a reload", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    assert.equal(await storeInt(page, purchaseKey), 0);
    // A short step on the field and a stop: standing still starts the payments.
    assert.ok(await stopOnTheField(page), "no payment started");
    assert.ok(await waitForKey(page, purchaseKey), "the field was not bought");
    assert.equal(await storeInt(page, "money"), 350);
    await waitForMoreFrames(page, 2);

    await page.reload();
    await waitForGame(page, 5);
    assert.equal(await storeInt(page, purchaseKey), 1);
    assert.equal(await storeInt(page, `${purchaseKey}_payment`), 0);
    assert.equal(await storeInt(page, "money"), 350);
  }, { beforeLoad: startOnTheField });
});
