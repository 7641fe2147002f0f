// Playing by touch: a finger dragged on the canvas is the floating joystick under the thumb, and
// the player walks where it points; where it stops is the position the game saves.

import assert from "node:assert/strict";
import { test } from "node:test";

import {
  objectPosition,
  storeFloat,
  touchDrag,
  waitForGame,
  waitForMoreFrames,
  waitUntilStill,
  withGame,
} from "./support/game_page.js";

const timeout = 120_000;
const player = "Player";
// The game saves the player's position once a second of game time; a frame is at most 0.1 s,
// so 15 frames may hold a save, and at 60 frames a second 120 frames surely do.
const framesForASave = 15;
const savePatienceFrames = 120;

// Drags from the middle of the lower screen by `offset` CSS pixels, holds there, and lifts.
function walk(page, offset) {
  const from = [195, 620];
  return touchDrag(page, from, [from[0] + offset[0], from[1] + offset[1]]);
}

test("a touch-drag to the right walks the player to the right", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    const before = await objectPosition(page, player);
    await walk(page, [90, 0]);
    const after = await objectPosition(page, player);
    assert.ok(after[0] - before[0] > 0.5, `x went from ${before[0]} to ${after[0]}`);
    assert.ok(Math.abs(after[2] - before[2]) < 0.5 * (after[0] - before[0]),
      `z went from ${before[2]} to ${after[2]}`);
  });
});

test("a touch-drag up the screen walks the player away from the camera", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    const before = await objectPosition(page, player);
    await walk(page, [0, -90]);
    const after = await objectPosition(page, player);
    assert.ok(after[2] - before[2] > 0.5, `z went from ${before[2]} to ${after[2]}`);
  });
});

test("a tap without a drag leaves the player where it stands", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    const before = await objectPosition(page, player);
    await page.touchscreen.tap(195, 620);
    await waitForMoreFrames(page, 15);
    const after = await objectPosition(page, player);
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved < 0.05, `the player moved ${moved}`);
  });
});

test("the walk changes the saved position to where the player stops", { timeout }, async () => {
  await withGame(async ({ page }) => {
    await waitForGame(page, 5);
    await waitForMoreFrames(page, framesForASave);
    const savedBefore = await storeFloat(page, "position_x");
    // To the right, where no station stands: a zone would take the player and move it on.
    await walk(page, [90, 0]);
    // The player glides on a little after the finger lifts, for longer on a slow machine: wait
    // until it stands still, then for the next save (a second of game time, however many frames).
    const standing = await waitUntilStill(page, player);
    let savedAfter = null;
    for (let waited = 0; waited < savePatienceFrames; waited += 5) {
      savedAfter = await storeFloat(page, "position_x");
      if (savedAfter !== null && Math.abs(savedAfter - standing[0]) < 1e-3) break;
      await waitForMoreFrames(page, 5);
    }
    assert.notEqual(savedAfter, null, "no position_x in the store");
    assert.ok(Math.abs(savedAfter - standing[0]) < 1e-3,
      `saved x ${savedAfter}, the player stands at ${standing[0]}`);
    assert.ok(savedBefore === null || savedAfter - savedBefore > 0.5,
      `saved x went from ${savedBefore} to ${savedAfter}`);
  });
});
