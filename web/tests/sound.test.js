// The sound in the browser: the first touch lets the page's audio start (browsers hold it back
// until then), and the mute button in the top-right corner mutes the game and stays muted across
// a reload, as the save keeps the choice under "sound_muted".

import assert from "node:assert/strict";
import { test } from "node:test";

import { storeInt, waitFor, waitForGame, waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 120_000;
// The phone's 390 CSS pixels hold the game's 1080 reference pixels across.
const scale = 390 / 1080;
// The mute button: 130 reference pixels in from the right edge, 300 down from the top.
const muteButton = [(1080 - 130) * scale, 300 * scale];

function isMuted(page) {
  return page.evaluate(() => Module._sushi_is_muted() !== 0);
}

// The state of the page's audio context.
function audioState(page) {
  return page.evaluate(() => ["none", "suspended", "running"][Module._sushi_audio_state()]);
}

async function tap(page, [x, y]) {
  const point = { x, y, id: 5, radiusX: 8, radiusY: 8, force: 1 };
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await waitForMoreFrames(page, 2);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await waitForMoreFrames(page, 2);
}

test("the first touch starts the sound, and a muted game is still muted after a reload",
  { timeout }, async () => {
    await withGame(async ({ page }) => {
      await waitForGame(page, 30);
      assert.equal(await isMuted(page), false, "a new game is heard");
      assert.notEqual(await audioState(page), "none", "the page has an audio context");
      await tap(page, muteButton);
      assert.equal(await isMuted(page), true, "the press muted the game");
      assert.equal(await storeInt(page, "sound_muted"), 1);
      assert.ok(await waitFor(page, async () => (await audioState(page)) === "running", 120),
        `the audio context is ${await audioState(page)} after the first touch`);
      await waitForMoreFrames(page, 2);
      await page.reload();
      await waitForGame(page, 30);
      assert.equal(await isMuted(page), true, "the reloaded game is muted");
      await tap(page, muteButton);
      assert.equal(await isMuted(page), false, "a second press lets it be heard again");
      assert.equal(await storeInt(page, "sound_muted"), 0);
    });
  });
