// The tests' own Chromium driver: what goes wrong in the page reaches the test as a failure with
// the page's words, and waiting gives up with a clear message instead of hanging.

import assert from "node:assert/strict";
import { test } from "node:test";

import { launchBrowser, newProfile, phone, removeProfile } from "./support/game_page.js";

const timeout = 60_000;

test("the driver reports the page's errors, console and timeouts", { timeout }, async () => {
  const profile = newProfile();
  const browser = await launchBrowser(profile);
  try {
    const page = await browser.firstPage(phone);
    await page.goto("about:blank");
    assert.deepEqual(await page.evaluate((pair) => pair.map((n) => n * 2), [2, 3]), [4, 6]);
    assert.equal(await page.evaluate(() => Promise.resolve("later")), "later");
    await assert.rejects(page.evaluate(() => { throw new Error("broken in the page"); }),
      /broken in the page/);
    await assert.rejects(page.waitForFunction(() => false, undefined, { timeout: 100 }),
      /timed out after 100 ms/);
    await page.evaluate(() => console.warn("fish", 3));
    await page.waitForFunction(() => true);
    assert.ok(page.console.includes("warning: fish 3"), page.console.join(" | "));
    assert.deepEqual(await page.evaluate(() => [screen.width, screen.height, devicePixelRatio]),
      [phone.width, phone.height, phone.deviceScaleFactor]);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});
