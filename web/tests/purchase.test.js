// Buying in the browser: the player stops on the first payment field, pays it off, and the
// purchase is in the page's save after a reload.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  stopOnTheField,
  storeInt,
  waitFor,
  waitForGame,
  waitForMoreFrames,
  withGameAt,
} from "./support/game_page.js";

const timeout = 240_000;
// The first field of the shipped restaurant: save id 201, cost 150, centred on [0, 0, -3.6].
const purchaseKey = "purchase201";

// Where the player starts: on the first field (1.8 wide, centred on x = 0), left of its centre.
const onTheField = [-0.8, 0, -3.6];

test("a field bought in the browser is still bought after a reload", { timeout }, async () => {
  await withGameAt(onTheField, async (page) => {
    assert.equal(await storeInt(page, purchaseKey), 0);
    // A short step on the field and a stop: standing still starts the payments.
    assert.ok(await stopOnTheField(page, 0, 500), "no payment started");
    const bought = async () => (await storeInt(page, purchaseKey)) === 1;
    assert.ok(await waitFor(page, bought, 1200), "the field was not bought");
    assert.equal(await storeInt(page, "money"), 350);
    await waitForMoreFrames(page, 2);

    await page.reload();
    await waitForGame(page, 5);
    assert.equal(await storeInt(page, purchaseKey), 1);
    assert.equal(await storeInt(page, `${purchaseKey}_payment`), 0);
    assert.equal(await storeInt(page, "money"), 350);
  });
});
