// The upgrades panel by touch: the star opens it, a finger on a card buys the next level, and the
// level and the balance are in the page's save.

import assert from "node:assert/strict";
import { test } from "node:test";

import { storeInt, touchDrag, waitForGame, waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 120_000;
// The phone's 390 CSS pixels hold the game's 1080 reference pixels across.
const scale = 390 / 1080;
// The star, 130 reference pixels in from the top-right corner; the speed card, 440 above the
// middle of the screen.
const star = [390 - 130 * scale, 130 * scale];
const speedCard = [195, 844 / 2 - 440 * scale];

// A finger put down on one spot, held for a few frames and lifted.
function press(page, at) {
  return touchDrag(page, at, at, { steps: 1, holdFrames: 4 });
}

test("the star opens the panel and a touch on the speed card buys a level", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    await press(page, speedCard);
    await waitForMoreFrames(page, 5);
    assert.equal(await storeInt(page, "speed_level"), 0, "a closed panel sells nothing");
    await press(page, star);
    await waitForMoreFrames(page, 20);
    await press(page, speedCard);
    await waitForMoreFrames(page, 5);
    assert.equal(await storeInt(page, "speed_level"), 1);
    // The shipped speed card's first level costs 100 of the new game's 500.
    assert.equal(await storeInt(page, "money"), 400);
  });
});
