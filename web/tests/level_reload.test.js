// A designer testing on a phone: F9 fetches the level file anew from the page's server and swaps
// it in while the game runs (a station moved, a price changed); a broken file leaves the game
// running in the last good level with its problem over it, until the fixed file is fetched.

import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { frameCount, objectPosition, pageFolder, servePage, waitFor, waitForGame,
  waitForMoreFrames, withGame } from "./support/game_page.js";

const timeout = 180_000;
const station = "SalmonDrop";
const field = "Second Counter Field";

// The shipped level with the station's z and the field's price set.
function edited(shipped, z, cost) {
  const level = JSON.parse(shipped);
  for (const entry of level.layout) {
    if (entry.name === station) entry.position = [entry.position[0], entry.position[1], z];
    if (entry.name === field) entry.cost = cost;
  }
  return JSON.stringify(level, null, 1);
}

async function pressF9(page) {
  for (const type of ["keyDown", "keyUp"]) {
    await page.send("Input.dispatchKeyEvent", { type, key: "F9", code: "F9",
      windowsVirtualKeyCode: 120 });
  }
}

function problems(page) {
  return page.evaluate(() => Module.ccall("sushi_level_problems", "string", [], []));
}

async function stationZ(page) {
  return (await objectPosition(page, station))[2];
}

test("F9 swaps in the level the server holds now, and a broken one only shows its problem",
  { timeout }, async () => {
    // The built page, with a level file of the test's own beside it.
    const folder = mkdtempSync(join(tmpdir(), "sushi-reload-"));
    try {
      for (const name of readdirSync(pageFolder)) {
        if (name !== "assets") symlinkSync(join(pageFolder, name), join(folder, name));
      }
      mkdirSync(join(folder, "assets"));
      const level = join(folder, "assets", "level.json");
      const shipped = readFileSync(join(pageFolder, "assets", "level.json"), "utf8");
      writeFileSync(level, shipped);
      const served = await servePage(folder);
      try {
        await withGame(async ({ page }) => {
          await waitForGame(page, 5);
          const before = await stationZ(page);

          writeFileSync(level, edited(shipped, 0.1, 90));
          await pressF9(page);
          assert.ok(await waitFor(page, async () => Math.abs((await stationZ(page)) - 0.1) < 1e-4,
            300), "the station moved");
          assert.equal(await problems(page), "");

          writeFileSync(level, edited(shipped, 0.1, "ninety"));
          await pressF9(page);
          assert.ok(await waitFor(page, async () => (await problems(page)) !== "", 300),
            "the problem is shown");
          assert.match(await problems(page),
            /^assets\/level\.json: \$\.layout\[\d+\]\.cost: expected a whole\s+number/);
          const frames = await frameCount(page);
          await waitForMoreFrames(page, 30);
          assert.ok((await frameCount(page)) >= frames + 30, "the game plays on");
          assert.ok(Math.abs((await stationZ(page)) - 0.1) < 1e-4, "in the last good level");

          writeFileSync(level, shipped);
          await pressF9(page);
          assert.ok(await waitFor(page, async () => (await problems(page)) === "" &&
            Math.abs((await stationZ(page)) - before) < 1e-4, 300), "the fixed file came in");
        }, { server: served });
      } finally {
        await served.close();
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
