// The save in the browser: the game's own keys in the page's local storage, committed with the
// frame that wrote them, kept across a reload and across closing and reopening the browser; a
// save that cannot be read is kept aside.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  newProfile,
  removeProfile,
  servePage,
  setStoreInt,
  storeFloat,
  storeInt,
  waitForGame,
  waitForMoreFrames,
  withGame,
} from "./support/game_page.js";

const timeout = 180_000;
const slot = "sushi.save";
// A key of the tests' own, which the game itself never writes over.
const key = "web_test_value";

// The save as the page's local storage holds it.
function storedSave(page) {
  return page.evaluate((name) => JSON.parse(window.localStorage.getItem(name)), slot);
}

// Every slot of the page's local storage, name to text.
function allSlots(page) {
  return page.evaluate(() => Object.fromEntries(
    Object.keys(window.localStorage).map((key) => [key, window.localStorage.getItem(key)])));
}

// Puts `text` in the save's slot before the first load only: later loads find the game's own.
function seedSlot(text) {
  return (page) => page.addInitScript(([name, value]) => {
    if (!window.sessionStorage.getItem("seeded")) {
      window.sessionStorage.setItem("seeded", "1");
      window.localStorage.setItem(name, value);
    }
  }, [slot, text]);
}

test("a write reaches local storage with its frame, under the game's own key", { timeout },
  async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 3);
      await setStoreInt(page, key, 1234);
      await waitForMoreFrames(page, 2);
      const stored = await storedSave(page);
      assert.equal(stored.game, "sushi");
      assert.deepEqual(stored.entries[key], { int: 1234 });
    });
  });

test("a reload keeps the save", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 3);
    await setStoreInt(page, key, 777);
    await waitForMoreFrames(page, 2);
    await page.reload();
    await waitForGame(page, 3);
    assert.equal(await storeInt(page, key), 777);
  });
});

test("closing and reopening the browser keeps the save", { timeout }, async () => {
  const profile = newProfile();
  const server = await servePage();
  try {
    await withGame(async ({ page }) => {
      await waitForGame(page, 3);
      await setStoreInt(page, key, 4242);
      await waitForMoreFrames(page, 2);
    }, { profile, server });
    await withGame(async ({ page }) => {
      await waitForGame(page, 3);
      assert.equal(await storeInt(page, key), 4242);
    }, { profile, server });
  } finally {
    await server.close();
    removeProfile(profile);
  }
});

test("a save is read back under the same keys as the native save", { timeout }, async () => {
  const save = {
    game: "sushi",
    version: 1,
    entries: { [key]: { int: 900 }, position_x: { float: 1.5 }, position_z: { float: -2.25 } },
  };
  await withGame(async ({ page }) => {
    await waitForGame(page, 3);
    assert.equal(await storeInt(page, key), 900);
    assert.equal(await storeFloat(page, "position_x"), 1.5);
    assert.equal(await storeFloat(page, "position_z"), -2.25);
    assert.equal(await storeFloat(page, "position_y"), null);
  }, { beforeLoad: seedSlot(JSON.stringify(save)) });
});

test("a save that cannot be read is kept aside and a new one starts", { timeout }, async () => {
  const damaged = '{"game": "sushi", "version": 1, "entries": {"money": ';
  await withGame(async ({ page }) => {
    await waitForGame(page, 3);
    const slots = await allSlots(page);
    const aside = Object.keys(slots).filter((key) => key.startsWith(`${slot}.damaged-`));
    assert.equal(aside.length, 1, `slots: ${Object.keys(slots)}`);
    assert.equal(slots[aside[0]], damaged);
    assert.equal(JSON.parse(slots[slot]).game, "sushi");

    // The next start finds a readable save and moves nothing more.
    await page.reload();
    await waitForGame(page, 3);
    const after = Object.keys(await allSlots(page));
    assert.equal(after.filter((key) => key.startsWith(`${slot}.`)).length, 1);
  }, { beforeLoad: seedSlot(damaged) });
});
