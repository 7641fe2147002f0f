// A picture of the browser page as a phone shows it: the built page (build-web/page, or
// SUSHI_WEB_PAGE) in headless Chromium at 390 × 844 CSS pixels and a device pixel ratio of 2,
// taken once the game has drawn `--frames` frames, written as a PNG of 780 × 1688 pixels.
//
//   node web/screenshot.js OUT.png [--frames N] [--query "?bot"]

import { writeFileSync } from "node:fs";
import { parseArgs } from "node:util";

import { waitForGame, withGame } from "./tests/support/game_page.js";

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    frames: { type: "string", default: "120" },
    query: { type: "string", default: "" },
  },
});
const frames = Number(values.frames);
if (positionals.length !== 1 || !Number.isInteger(frames) || frames < 1) {
  console.error('usage: node web/screenshot.js OUT.png [--frames N] [--query "?bot"]' +
    " (N a whole number of frames, 1 or more)");
  process.exit(2);
}

await withGame(async ({ page }) => {
  await waitForGame(page, frames);
  writeFileSync(positionals[0], await page.screenshot());
}, { query: values.query });
