// Diving in the browser: the player stops on the dive zone, its bar fills, and the game goes under
// water, where the first dive's hint is shown and remembered in the page's save; there the
// tentacles fill the hold, the return pulls the player up and the land scene takes it back ashore.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  hold,
  objectPosition,
  sceneName,
  stepToward,
  storeInt,
  swim,
  waitFor,
  waitForMoreFrames,
  waitUntilStill,
  withGameAt,
} from "./support/game_page.js";

const timeout = 240_000;
// The shipped dive zone: centred on [4.6, 0, -3], 1.4 wide.
const zone = { x: 4.6, z: -3 };

// Where the player starts: just left of the dive zone.
const besideTheZone = [zone.x - 1.2, 0, zone.z];

// The field has stood its north wall on its far edge: the game is under water.
async function isUnderWater(page) {
  return (await objectPosition(page, "North Wall"))[2] > 0;
}

// The dive zone stands again: the land scene is back.
async function isOnLand(page) {
  const [x, , z] = await objectPosition(page, "DiveZone");
  return Math.abs(x - zone.x) < 1e-3 && Math.abs(z - zone.z) < 1e-3;
}

// Short steps toward the zone until the player stands still inside it.
async function stopOnTheZone(page) {
  for (let attempt = 0; attempt < 8; ++attempt) {
    const [x] = await objectPosition(page, "Player");
    if (Math.abs(x - zone.x) < 0.5) return true;
    await stepToward(page, zone.x);
  }
  return false;
}

test("standing on the dive zone takes the player under water", { timeout }, async () => {
  await withGameAt(besideTheZone, async (page) => {
    assert.equal(await sceneName(page), "Game", "the game should start ashore");
    assert.ok(await stopOnTheZone(page), "the player never stood on the dive zone");
    // The bar fills for a second, the dive takes one more and the fade another; the hint is
    // remembered a second into the first dive.
    let hinted = false;
    for (let waited = 0; waited < 900 && !hinted; waited += 10) {
      hinted = (await storeInt(page, "underwater_tutorial")) === 1;
      await waitForMoreFrames(page, 10);
    }
    assert.ok(hinted, "no dive: the underwater hint was never shown");
    assert.equal(await sceneName(page), "Water", "the hint was shown, but not under water");
  });
});

// The fish counter has a row for a caught kind (its rows come with the first catch of a kind).
async function showsACatch(page) {
  return (await objectPosition(page, "Fish Counter Row")).some((axis) => axis !== 0);
}

// The shipped first hold takes 5 fish (capacity level 0); the fastest swimmer (speed level 10)
// meets them sooner, and a later dive's sea shows no hint.
const quickDive = { speed_level: 10, underwater_tutorial: 1 };

test("a full hold takes the player back to the dive zone with the catch", { timeout }, async () => {
  await withGameAt(besideTheZone, async (page) => {
    assert.deepEqual(await hold(page), { count: 0, capacity: 5 },
      "the first hold should be empty, with room for 5");
    assert.ok(await stopOnTheZone(page), "the player never stood on the dive zone");
    assert.ok(await waitFor(page, () => isUnderWater(page), 900), "the player never dived");
    assert.equal(await sceneName(page), "Water", "the sea stands, but another scene runs");
    // Swimming round the field, the tentacles catch fish one a second until the hold is full;
    // a second later the return lowers the rope and the player rises out of the water. The hold
    // is read at every check until the rise, so the last reading is from just before it.
    let holdBeforeRising = null;
    const rising = async () => {
      if ((await objectPosition(page, "Player"))[1] > 1) return true;
      holdBeforeRising = await hold(page);
      return false;
    };
    const directions = [[0, -60], [60, 0], [0, 60], [-60, 0]];
    let risen = false;
    for (let leg = 0; leg < 60 && !risen; ++leg) {
      assert.ok(await isUnderWater(page), "the sea went before the player rose");
      risen = await swim(page, directions[leg % 4], 40 + 10 * (leg % 8), rising);
    }
    assert.ok(risen, "the hold never filled: no return");
    assert.deepEqual(holdBeforeRising, { count: 5, capacity: 5 },
      "the player rose before the hold was full");
    assert.ok(await isUnderWater(page), "the player should rise in the sea first");
    assert.ok(await showsACatch(page), "the fish counter under water shows no catch");
    // "Game" loads again; the player comes up beside the zone and lands on it.
    const isAshore = async () => (await sceneName(page)) === "Game";
    assert.ok(await waitFor(page, isAshore, 1200), "the land scene never came back");
    assert.ok(await isOnLand(page), "the land scene runs, but its dive zone is not in place");
    const [x, y, z] = await waitUntilStill(page, "Player", { limitFrames: 1200 });
    assert.ok(Math.abs(x - zone.x) < 1 && Math.abs(z - zone.z) < 1,
      `the player landed at ${x}, ${z}, away from the dive zone`);
    assert.ok(Math.abs(y) < 0.05, `the player stands at height ${y}, not ashore`);
    assert.ok(await showsACatch(page), "the catch is not on the land scene's fish counter");
  }, quickDive);
});
