// The browser page's frame rate on a phone-sized screen: the built page (build-web/page, or
// SUSHI_WEB_PAGE) in headless Chromium drawing through SwiftShader, at 390 × 844 CSS pixels and a
// device pixel ratio of 2, as the browser tests see it. After a warm-up, counts the frames the
// game draws in a stretch of real time and prints the rate; it asserts nothing.
//
//   node bench/web_fps.mjs [--seconds N] [--query "?bot"]

import { parseArgs } from "node:util";

import { phone, waitForGame, withGame } from "../web/tests/support/game_page.js";

const { values } = parseArgs({
  options: {
    seconds: { type: "string", default: "10" },
    query: { type: "string", default: "" },
  },
});
const seconds = Number(values.seconds);
if (!(seconds > 0)) {
  console.error(`--seconds must be a positive number of seconds, not "${values.seconds}"`);
  process.exit(2);
}

await withGame(async ({ page }) => {
  await waitForGame(page, 60);
  const measured = await page.evaluate((milliseconds) => new Promise((done) => {
    const startFrames = Module._sushi_frames();
    const start = performance.now();
    const gaps = [];
    let last = start;
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      if (now - start < milliseconds) {
        requestAnimationFrame(tick);
        return;
      }
      gaps.sort((a, b) => a - b);
      done({
        frames: Module._sushi_frames() - startFrames,
        elapsed: now - start,
        slowestGap: gaps[gaps.length - 1],
        gap95: gaps[Math.floor(gaps.length * 0.95)],
        drawing: [Module.canvas.width, Module.canvas.height],
      });
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const fps = (measured.frames * 1000) / measured.elapsed;
  console.log(`web page at ${phone.width}x${phone.height} CSS px, ratio ${phone.deviceScaleFactor}` +
    ` (drawing ${measured.drawing.join("x")}): ${fps.toFixed(1)} fps over` +
    ` ${(measured.elapsed / 1000).toFixed(1)} s, 95% of frames within` +
    ` ${measured.gap95.toFixed(1)} ms, slowest ${measured.slowestGap.toFixed(1)} ms`);
}, { query: values.query });
