// Headless Chromium driven over its DevTools protocol, through the pipe the browser opens for it
// (--remote-debugging-pipe): no driver or library beyond Node.js itself. A `Browser` is one
// Chromium process on one profile folder; its `Page` has what the tests use of a tab: running
// script in it, waiting for a condition, touches, reloads, screenshots and its console.

import { spawn } from "node:child_process";

// Chromium reads commands from its file descriptor 3 and answers on 4, one JSON text each,
// ended by a NUL character.
const commandFd = 3;
const answerFd = 4;
const closeMilliseconds = 10_000;

class Connection {
  constructor(writable, readable) {
    this.writable = writable;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    this.closedError = null;
    // Rejects when the browser goes away, so that nothing waits for it for ever.
    this.closed = new Promise((_, reject) => { this.rejectClosed = reject; });
    this.closed.catch(() => {});
    let buffered = "";
    readable.setEncoding("utf8");
    readable.on("data", (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const text = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        this.receive(JSON.parse(text));
      }
    });
    readable.on("close", () => this.fail(new Error("the browser closed its DevTools pipe")));
    writable.on("error", (error) => this.fail(error));
  }

  // Sends one command (to a page when `sessionId` is given) and resolves to its result.
  send(method, params = {}, sessionId = undefined) {
    if (this.closedError) return Promise.reject(this.closedError);
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.writable.write(JSON.stringify(message) + "\0");
    });
  }

  // Calls `listener(method, params, sessionId)` for every event; returns the call that stops it.
  listen(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  receive(message) {
    if (message.id === undefined) {
      for (const listener of [...this.listeners]) {
        listener(message.method, message.params, message.sessionId);
      }
      return;
    }
    const call = this.waiting.get(message.id);
    if (!call) return;
    this.waiting.delete(message.id);
    if (message.error) {
      call.reject(new Error(`${call.method}: ${message.error.message}`));
    } else {
      call.resolve(message.result);
    }
  }

  fail(error) {
    if (this.closedError) return;
    this.closedError = error;
    this.rejectClosed(error);
    for (const call of this.waiting.values()) call.reject(error);
    this.waiting.clear();
  }
}

// How a function and its argument become one expression for the page: the function's own text,
// called with the argument as JSON.
function callText(fn, arg) {
  return `(${fn.toString()})(${arg === undefined ? "" : JSON.stringify(arg)})`;
}

// What a console call's arguments read as: their values, or the page's description of them.
function consoleText(args) {
  return args
    .map((arg) => (arg.value !== undefined ? String(arg.value) : (arg.description ?? arg.type)))
    .join(" ");
}

export class Page {
  constructor(connection, sessionId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.console = [];
    connection.listen((method, params, session) => {
      if (session !== sessionId) return;
      if (method === "Runtime.consoleAPICalled") {
        this.console.push(`${params.type}: ${consoleText(params.args)}`);
      } else if (method === "Runtime.exceptionThrown") {
        const details = params.exceptionDetails;
        this.console.push(`page error: ${details.exception?.description ?? details.text}`);
      }
    });
    this.touchscreen = {
      tap: async (x, y) => {
        const point = [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
        await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
        await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      },
    };
  }

  // A DevTools command for this page.
  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  // Resolves to the first event `method` of this page for which `accept(params)` holds.
  nextEvent(method, accept = () => true) {
    let stop = () => {};
    const event = new Promise((resolve) => {
      stop = this.connection.listen((name, params, session) => {
        if (session !== this.sessionId || name !== method || !accept(params)) return;
        stop();
        resolve(params);
      });
    });
    return Promise.race([event, this.connection.closed]).finally(stop);
  }

  // Runs `fn(arg)` in the page (awaiting a promise it returns) and resolves to its value, which
  // must be JSON; a throw in the page rejects with the page's message.
  async evaluate(fn, arg) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression: callText(fn, arg),
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) {
      throw new Error(
        `in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  // Waits until `fn(arg)` is true in the page, asking every 20 ms for at most `timeout` ms.
  async waitForFunction(fn, arg, { timeout = 30_000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, arg)) return;
      if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${fn}`);
      await new Promise((done) => setTimeout(done, 20));
    }
  }

  // Runs `fn(arg)` in every document this page loads from now on, before the page's own script.
  addInitScript(fn, arg) {
    return this.send("Page.addScriptToEvaluateOnNewDocument", { source: callText(fn, arg) });
  }

  // Loads `url` and resolves once the page has fired its load event.
  async goto(url) {
    const loaded = this.nextEvent("Page.loadEventFired");
    const { errorText } = await this.send("Page.navigate", { url });
    if (errorText) throw new Error(`cannot open ${url}: ${errorText}`);
    await loaded;
  }

  async reload() {
    const loaded = this.nextEvent("Page.loadEventFired");
    await this.send("Page.reload");
    await loaded;
  }

  // The page as the screen shows it, as PNG bytes.
  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  textContent(selector) {
    return this.evaluate((query) => document.querySelector(query)?.textContent ?? null, selector);
  }

  // Waits until the element is shown ("visible": it is there, takes room and is not hidden) or
  // not ("hidden").
  waitForSelector(selector, { state = "visible", timeout = 30_000 } = {}) {
    return this.waitForFunction(([query, wanted]) => {
      const element = document.querySelector(query);
      const box = element?.getBoundingClientRect();
      const shown = !!element && box.width > 0 && box.height > 0 &&
        getComputedStyle(element).visibility !== "hidden";
      return shown === (wanted === "visible");
    }, [selector, state], { timeout });
  }
}

// One Chromium process with the DevTools pipe, on the profile folder given.
export class Browser {
  static async launch(executable, { profile, flags = [] }) {
    const child = spawn(executable, [
      ...flags,
      "--remote-debugging-pipe",
      `--user-data-dir=${profile}`,
      "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    let errorOutput = "";
    child.stderr.setEncoding("utf8");
    child.stderr.on("data", (text) => {
      errorOutput = (errorOutput + text).slice(-4000);
    });
    const exited = new Promise((done) => child.once("exit", done));
    const started = new Promise((done, fail) => {
      child.once("spawn", done);
      child.once("error", fail);
    });
    await started;
    const browser = new Browser(child, exited, () => errorOutput);
    try {
      await browser.connection.send("Browser.getVersion");
    } catch (error) {
      child.kill("SIGKILL");
      throw new Error(`Chromium did not start (${error.message}):\n${errorOutput}`);
    }
    return browser;
  }

  constructor(child, exited, errorOutput) {
    this.child = child;
    this.exited = exited;
    this.errorOutput = errorOutput;
    this.connection = new Connection(child.stdio[commandFd], child.stdio[answerFd]);
  }

  // The tab the browser opened with, attached, its events on, shown as `screen` says
  // ({ width, height, deviceScaleFactor } in CSS pixels) with a touch screen.
  async firstPage(screen) {
    const { targetInfos } = await this.connection.send("Target.getTargets");
    const tab = targetInfos.find((target) => target.type === "page");
    if (!tab) throw new Error("the browser opened no tab");
    return this.attach(tab.targetId, screen);
  }

  // Another tab of this browser, on the same profile (and so the same local storage), attached
  // and shown as `firstPage` shows its own. It opens in a window of its own, so that neither tab
  // hides the other.
  async newPage(screen) {
    const { targetId } = await this.connection.send(
      "Target.createTarget", { url: "about:blank", newWindow: true });
    return this.attach(targetId, screen);
  }

  // The tab `targetId`, attached, its events on, shown as `screen` says with a touch screen.
  async attach(targetId, screen) {
    const { sessionId } = await this.connection.send(
      "Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this.connection, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride", {
      width: screen.width,
      height: screen.height,
      deviceScaleFactor: screen.deviceScaleFactor,
      mobile: true,
    });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return page;
  }

  // Closes the browser as a user would, so that it writes its profile (local storage among it)
  // out; kills it when it does not end in time.
  async close() {
    const closing = this.connection.send("Browser.close").catch(() => {});
    let timer;
    const ended = await Promise.race([
      this.exited.then(() => true),
      new Promise((done) => { timer = setTimeout(() => done(false), closeMilliseconds); }),
    ]);
    clearTimeout(timer);
    await closing;
    if (!ended) {
      this.child.kill("SIGKILL");
      await this.exited;
    }
  }
}
