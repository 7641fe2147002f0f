// What the page does for a phone in the hand: it keeps the screen on while the game runs, asking
// again when it is shown after being hidden, and it gives a short vibration on a purchase and on
// a catch, but none while the game's sound is muted. The browser's vibration and wake lock are stood in for,
// so that the test sees what the page asks of them.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  hold,
  objectPosition,
  sceneName,
  setHidden,
  startAt,
  stepToward,
  stopOnTheField,
  storeInt,
  swim,
  waitFor,
  waitForGame,
  waitForMoreFrames,
  withGame,
} from "./support/game_page.js";

const timeout = 240_000;

// Records every vibration and wake lock the page asks for, in window.asked.
function standInForTheDevice(page) {
  return page.addInitScript(() => {
    window.asked = { vibrations: [], wakeLocks: 0 };
    window.wakeLockHeld = null;
    Object.defineProperty(Navigator.prototype, "vibrate", {
      configurable: true,
      value: (pattern) => {
        window.asked.vibrations.push(pattern);
        return true;
      },
    });
    const wakeLock = {
      request: async (type) => {
        if (type !== "screen") throw new TypeError(`no wake lock of type ${type}`);
        ++window.asked.wakeLocks;
        const sentinel = new EventTarget();
        sentinel.released = false;
        window.wakeLockHeld = sentinel;
        return sentinel;
      },
    };
    Object.defineProperty(Navigator.prototype, "wakeLock", { configurable: true, get: () => wakeLock });
  });
}

function asked(page) {
  return page.evaluate(() => window.asked);
}

test("the screen is kept on while the game runs, and again once the page is back", { timeout },
  async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 5);
      assert.equal((await asked(page)).wakeLocks, 1);
      // A hidden page loses its lock, as the browser lets it go.
      await setHidden(page, true);
      await page.evaluate(() => {
        window.wakeLockHeld.released = true;
        window.wakeLockHeld.dispatchEvent(new Event("release"));
      });
      assert.equal((await asked(page)).wakeLocks, 1, "no lock is asked for while hidden");
      await setHidden(page, false);
      await waitForMoreFrames(page, 2);
      assert.equal((await asked(page)).wakeLocks, 2);
    }, { beforeLoad: standInForTheDevice });
  });

// The first field of the shipped restaurant (save id 201, cost 150, centred on [0, 0, -3.6]),
// paid off from a start on it with 500.
const onTheField = [-0.8, 0, -3.6];
const purchaseKey = "purchase201";

// Buys the first field with the sound on or muted, and resolves to the vibrations asked for.
async function vibrationsOfAPurchase(muted) {
  let vibrations = null;
  const beforeLoad = async (page) => {
    await standInForTheDevice(page);
    await startAt(onTheField, { sound_muted: muted ? 1 : 0 })(page);
  };
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    assert.equal(await page.evaluate(() => Module._sushi_is_muted()), muted ? 1 : 0);
    assert.deepEqual((await asked(page)).vibrations, [], "a vibration before any purchase");
    assert.ok(await stopOnTheField(page, 0, 500), "no payment started");
    const bought = async () => (await storeInt(page, purchaseKey)) === 1;
    assert.ok(await waitFor(page, bought, 1200), "the field was not bought");
    await waitForMoreFrames(page, 2);
    vibrations = (await asked(page)).vibrations;
  }, { beforeLoad });
  return vibrations;
}

test("a purchase gives a short vibration, and none while the sound is muted", { timeout },
  async () => {
    const heard = await vibrationsOfAPurchase(false);
    assert.equal(heard.length, 1, `vibrations ${JSON.stringify(heard)}`);
    assert.ok(heard[0] > 0 && heard[0] <= 100, `a vibration of ${heard[0]} ms`);
    assert.deepEqual(await vibrationsOfAPurchase(true), []);
  });

// Beside the shipped dive zone (centred on [4.6, 0, -3]), the fastest swimmer, no first-dive hint.
const diveZoneX = 4.6;
const besideTheZone = [diveZoneX - 1.2, 0, -3];
const quickDive = { speed_level: 10, underwater_tutorial: 1 };

test("a catch under water gives a short vibration", { timeout }, async () => {
  const beforeLoad = async (page) => {
    await standInForTheDevice(page);
    await startAt(besideTheZone, quickDive)(page);
  };
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    for (let attempt = 0; attempt < 8; ++attempt) {
      const [x] = await objectPosition(page, "Player");
      if (Math.abs(x - diveZoneX) < 0.5) break;
      await stepToward(page, diveZoneX);
    }
    const underWater = async () => (await sceneName(page)) === "Water";
    assert.ok(await waitFor(page, underWater, 900), "the player never dived");
    assert.deepEqual((await asked(page)).vibrations, [], "a vibration before any catch");
    const caught = async () => (await hold(page)).count >= 1;
    const directions = [[0, -60], [60, 0], [0, 60], [-60, 0]];
    let isCaught = false;
    for (let leg = 0; leg < 40 && !isCaught; ++leg) {
      isCaught = await swim(page, directions[leg % 4], 40 + 10 * (leg % 8), caught);
    }
    assert.ok(isCaught, "no fish caught");
    await waitForMoreFrames(page, 2);
    const { vibrations } = await asked(page);
    assert.ok(vibrations.length >= 1, "no vibration on the catch");
    for (const each of vibrations) {
      assert.ok(each > 0 && each <= 100, `a catch's vibration of ${each} ms`);
    }
  }, { beforeLoad });
});
