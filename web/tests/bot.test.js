// The autoplay bot in the browser: the page opened with `?bot` plays by itself, with the same
// stick and presses as headless, from a new game: it walks to the first payment field and buys it.

import assert from "node:assert/strict";
import { test } from "node:test";

import { objectPosition, storeInt, waitFor, waitForGame, withGame } from "./support/game_page.js";

const timeout = 240_000;

test("a page opened with ?bot plays by itself and buys the first field", { timeout }, async () => {
  await withGame(async ({ page, url }) => {
    await waitForGame(page, 5);
    await page.goto(`${url}?bot`);
    // The page the address loads anew: its game's functions exist once its script has run.
    await page.waitForFunction(
      () => typeof Module !== "undefined" && typeof Module._sushi_frames === "function",
      undefined, { timeout: 60_000 });
    await waitForGame(page, 5);
    const [startX, , startZ] = await objectPosition(page, "Player");
    // The first field (save id 201) is bought within seconds of a new game.
    const bought = await waitFor(page, async () => (await storeInt(page, "purchase201")) === 1,
                                 3600);
    assert.ok(bought, "the bot never bought the first payment field");
    const [x, , z] = await objectPosition(page, "Player");
    assert.ok(Math.hypot(x - startX, z - startZ) > 1, "the player never walked");
  });
});
