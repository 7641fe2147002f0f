// Buying in the browser: the player stops on the first payment field, pays it off, and the
// purchase is in the page's save after a reload.

import assert from "node:assert/strict";
import { test } from "node:test";

import { storeInt, touchDrag, waitForGame, waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 240_000;
const slot = "sushi.save";
// The first field of the shipped restaurant: save id 201, cost 150, centred on [0, 0, -3.6].
const purchaseKey = "purchase201";

// A save that puts the player on the left end of the first field (1.8 wide), before the first
// load only: the short step to the right below glides on for a while on a slow machine.
function startOnTheField(page) {
  const save = {
    game: "sushi",
    version: 1,
    entries: { position_x: { float: -0.8 }, position_y: { float: 0 }, position_z: { float: -3.6 } },
  };
  return page.addInitScript(([name, value]) => {
    if (!window.sessionStorage.getItem("seeded")) {
      window.sessionStorage.setItem("seeded", "1");
      window.localStorage.setItem(name, value);
    }
  }, [slot, JSON.stringify(save)]);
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
    await touchDrag(page, [195, 620], [210, 620], { steps: 3, holdFrames: 3 });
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
