// A small DevTools-protocol client for the template tests: starts headless
// Chromium with --remote-debugging-pipe (messages as NUL-separated JSON on
// the child's fds 3 and 4), opens one tab and offers the few commands the
// checks need. Plain node, no packages, so the tests need no download.
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Browser {
  constructor(binary) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "galvora-chromium-"));
    this.child = spawn(binary, [
      "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--remote-debugging-pipe",
      "--user-data-dir=" + this.profile, "about:blank",
    ], { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.buffer = "";
    this.child.stdio[4].on("data", (chunk) => this.receive(chunk.toString("utf8")));
    this.exited = new Promise((resolve) => this.child.on("exit", resolve));
  }

  receive(text) {
    this.buffer += text;
    let end;
    while ((end = this.buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(this.buffer.slice(0, end));
      this.buffer = this.buffer.slice(end + 1);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(JSON.stringify(message.error)));
        else resolve(message.result);
      } else if (message.method) {
        this.listeners = this.listeners.filter((listener) => !listener(message));
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // Resolves with the first event `method` of `sessionId`.
  once(method, sessionId) {
    return new Promise((resolve) => this.listeners.push((message) => {
      if (message.method !== method || message.sessionId !== sessionId) return false;
      resolve(message.params);
      return true;
    }));
  }

  async newTab(width, height) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(this, sessionId, targetId);
    // A dialog would stop the page until answered: dismiss it and keep its text.
    this.listeners.push((message) => {
      if (message.method !== "Page.javascriptDialogOpening" || message.sessionId !== sessionId) return false;
      tab.dialogs.push(message.params.message);
      tab.send("Page.handleJavaScriptDialog", { accept: false });
      return false;
    });
    await tab.send("Page.enable");
    await tab.send("Runtime.enable");
    await tab.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
    return tab;
  }

  async close() {
    try {
      await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 2000))]);
    } catch (e) { /* already gone */ }
    this.child.kill();
    await this.exited;
    // Chromium's helper processes may still be writing into the profile for a
    // moment after the browser has gone: try again, then leave it to the system.
    for (let attempt = 0; attempt < 20; attempt++) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  }
}

class Tab {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.dialogs = [];  // texts of the dialogs the page opened (alert, confirm, prompt)
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // Loads `url` and waits for its load event.
  async open(url) {
    const loaded = this.browser.once("Page.loadEventFired", this.sessionId);
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(expression + ": " + JSON.stringify(exceptionDetails.exception || exceptionDetails));
    return result.value;
  }

  // Polls `expression` until it is truthy; false when it never was.
  async waitFor(expression, timeoutMs = 5000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      try {
        if (await this.evaluate(expression)) return true;
      } catch (e) { /* page in between two documents */ }
      if (Date.now() > until) return false;
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // A real mouse click in the middle of the first element matching `selector`.
  async click(selector) {
    const box = await this.evaluate(`(() => { const el = document.querySelector(${JSON.stringify(selector)});
      if (!el) return null; el.scrollIntoView({ block: "center" }); const r = el.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    if (!box) throw new Error("nothing to click: " + selector);
    for (const type of ["mousePressed", "mouseReleased"]) {
      await this.send("Input.dispatchMouseEvent", { type, x: box.x, y: box.y, button: "left", clickCount: 1 });
    }
  }

  async press(key) {
    const codes = { ArrowLeft: 37, ArrowRight: 39, Home: 36, End: 35, Escape: 27, Tab: 9, " ": 32 };
    const base = { key, code: key === " " ? "Space" : key, windowsVirtualKeyCode: codes[key] || 0 };
    await this.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...base });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
  }

  async colorScheme(scheme) {
    await this.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-color-scheme", value: scheme }] });
  }
}

module.exports = { Browser };
