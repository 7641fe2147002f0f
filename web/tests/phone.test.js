// What the page does for a phone in the hand: it keeps the screen on while the game runs, asking
// again when it is shown after being hidden, and it gives a short vibration on a purchase, but
// none while the game's sound is muted. The browser's vibration and wake lock are stood in for,
// so that the test sees what the page asks of them.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  setHidden,
  startAt,
  stopOnTheField,
  storeInt,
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
