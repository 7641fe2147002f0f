// Diving in the browser: the player stops on the dive zone, its bar fills, and the game goes under
// water, where the first dive's hint is shown and remembered in the page's save.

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
// The shipped dive zone: centred on [4.6, 0, -3], 1.4 wide.
const zone = { x: 4.6, z: -3 };

// A save that puts the player just left of the dive zone, before the first load only.
const startBesideTheZone = startAt([zone.x - 1.2, 0, zone.z]);

// Short steps to the right until the player stands still inside the zone: how far one step glides
// depends on the machine's frame rate.
async function stopOnTheZone(page) {
  for (let attempt = 0; attempt < 8; ++attempt) {
    const [x] = await objectPosition(page, "Player");
    if (Math.abs(x - zone.x) < 0.5) return true;
    const step = x < zone.x ? 12 : -12;
    await touchDrag(page, [195, 620], [195 + step, 620], { steps: 1, holdFrames: 1 });
    await waitUntilStill(page, "Player");
  }
  return false;
}

test("standing on the dive zone takes the player under water", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    assert.ok(await stopOnTheZone(page), "the player never stood on the dive zone");
    // The bar fills for a second, the dive takes one more and the fade another; the hint is
    // remembered a second into the first dive.
    let hinted = false;
    for (let waited = 0; waited < 900 && !hinted; waited += 10) {
      hinted = (await storeInt(page, "underwater_tutorial")) === 1;
      await waitForMoreFrames(page, 10);
    }
    assert.ok(hinted, "no dive: the underwater hint was never shown");
  }, { beforeLoad: startBesideTheZone });
});
