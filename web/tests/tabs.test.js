// One game per browser: a second tab of the page on the same local storage does not play, says
// that the game is open in another tab, and takes over once that tab is closed; the first tab
// plays on meanwhile.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  gameState,
  phone,
  setStoreInt,
  storeInt,
  waitForGame,
  waitForMoreFrames,
  withGame,
} from "./support/game_page.js";

const timeout = 180_000;
// A key of the tests' own, which the game itself never writes over.
const key = "web_test_value";

// Whether the page has loaded the game's code at all.
function hasGameCode(page) {
  return page.evaluate(() => typeof Module._sushi_frames === "function");
}

test("a second tab says the game is open in another tab, and plays once that tab is closed",
  { timeout }, async () => {
    await withGame(async ({ page: first, url, browser }) => {
      await waitForGame(first, 3);
      await setStoreInt(first, key, 31);

      const second = await browser.newPage(phone);
      try {
        await second.goto(url);
        await second.waitForFunction(() => document.documentElement.dataset.game === "elsewhere",
          null, { timeout: 60_000 });
        await second.waitForSelector("#elsewhere", { state: "visible" });
        await second.waitForSelector("#loading", { state: "hidden" });
        assert.match(await second.textContent("#elsewhere"), /The game is open in another tab\./);

        // The first tab plays on, and the second has not even loaded the game meanwhile.
        await waitForMoreFrames(first, 30);
        assert.equal(await gameState(first), "running");
        assert.equal(await hasGameCode(second), false);
        assert.equal(await gameState(second), "elsewhere");

        // Once the first tab is gone, the second plays on the save the first left.
        await waitForMoreFrames(first, 2);
        await first.send("Page.close");
        await second.waitForFunction(() => document.documentElement.dataset.game !== "elsewhere",
          null, { timeout: 60_000 });
        await waitForGame(second, 3);
        assert.equal(await gameState(second), "running");
        assert.equal(await storeInt(second, key), 31);
      } catch (error) {
        if (second.console.length > 0) {
          error.message += `\nsecond tab's console:\n  ${second.console.join("\n  ")}`;
        }
        throw error;
      }
    });
  });
