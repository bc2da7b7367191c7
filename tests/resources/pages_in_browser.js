// Drives generated pages in headless Chromium as a visitor would and prints
// one line per check: "PASS name" or "FAIL name: why". Called by the template
// tests with a JSON file: { "chromium": path, "checks": [{ "name", "kind", "url", ... }] }.
// Kinds: viewer (an album page with at least three pictures), viewerSingle (a
// page with one picture link), show (a page-per-picture slideshow),
// scriptPlay (a script slideshow opened with #play), noScript (a page written
// without scripts), ownPageButtons (the buttons of a script slideshow in an
// own page), contrast (every text against its background, in the given
// colour scheme; with "fits" also no page wider than the screen),
// textsAsWritten (hostile texts show as text on the given pages), axe
// (axe-core finds nothing critical or serious, also with the viewer open),
// layoutShift (opening on a slow line moves less than 0.02), albumViewer
// (the viewer counts and steps across the album's pages), deepLink (#bild-N
// of a picture on another page), lazyShow (opening a slideshow fetches only
// the pictures it shows), swipe (a swipe in the viewer steps and never
// leaves the page, a double tap zooms), slideSwipe (a swipe on a slide page steps). A check
// with "root" and "page" is served over HTTP from root, as on a web space;
// the others are opened from file://.
"use strict";

const fs = require("fs");
const { Browser } = require("./cdp_pipe.js");
const { serve } = require("./static_server.js");

const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const COUNTER = "document.querySelector('.gvr-viewer-counter').textContent";

const VIEWER_OPEN = "!!document.querySelector('.gvr-viewer:not([hidden])')";
const VIEWER_SRC = "document.querySelector('.gvr-viewer-img').src";
const LINKS = "Array.from(document.querySelectorAll('a[onclick*=\"Galvora_openimg\"]'))";

class Failure extends Error {}

// The viewer shows the picture of `href`, in the size the screen needs: the
// same file name but for the size letter (A, B or C).
function shows(href) {
  const pattern = href.replace(/[.*+?^${}()|[\]\\]/g, "\\$&").replace(/gvr[abc](\d+\\\.\w+)$/, "gvr[abc]$1");
  return `new RegExp(${JSON.stringify("^" + pattern + "$")}).test(${VIEWER_SRC})`;
}

function expect(condition, message) {
  if (!condition) throw new Failure(message);
}

async function expectWait(tab, expression, message) {
  expect(await tab.waitFor(expression), message + " (" + expression + ")");
}

async function axeProblems(tab) {
  await tab.evaluate(AXE + ";0");
  return tab.evaluate(`axe.run(document, { resultTypes: ["violations"] }).then((r) => r.violations
    .filter((v) => v.impact === "critical" || v.impact === "serious")
    .map((v) => v.id + " (" + v.impact + ") " + v.nodes.slice(0, 2).map((n) => n.target.join(" ")).join(", ")))`);
}

// A touch swipe across the stage from (x0, y) to (x1, y) in a few steps.
async function swipe(tab, x0, x1, y) {
  const point = (x) => [{ x, y, id: 1 }];
  await tab.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(x0) });
  for (let i = 1; i <= 6; i++) {
    await tab.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(x0 + (x1 - x0) * i / 6) });
  }
  await tab.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

const checks = {
  async axe(tab, check) {
    await tab.open(check.url);
    await tab.waitFor("document.readyState === 'complete'");
    await new Promise((r) => setTimeout(r, 300));
    const page = await axeProblems(tab);
    expect(page.length === 0, "on the page: " + page.join("; "));
    const link = "a[onclick*='Galvora_openimg'], a[onclick*='GalvoraOpenWin'], a[href='javascript:Galvora_openimg()']";
    if (!(await tab.evaluate(`!!document.querySelector("${link}")`))) return;
    await tab.click(link);
    await expectWait(tab, VIEWER_OPEN, "a picture opens the viewer");
    const viewer = await axeProblems(tab);
    expect(viewer.length === 0, "with the viewer open: " + viewer.join("; "));
  },

  async layoutShift(tab, check) {
    await tab.send("Network.enable");
    await tab.send("Network.setCacheDisabled", { cacheDisabled: true });
    await tab.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024 });
    await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: `window.__gvrShift = 0;
      new PerformanceObserver((l) => { for (const e of l.getEntries()) if (!e.hadRecentInput) window.__gvrShift += e.value; })
        .observe({ type: "layout-shift", buffered: true });` });
    await tab.open(check.url);
    await tab.waitFor("document.readyState === 'complete'");
    await new Promise((r) => setTimeout(r, 800));
    const shift = await tab.evaluate("window.__gvrShift");
    expect(shift < 0.02, "layout shift " + shift.toFixed(3));
  },

  // check.total: the pictures of the album; the page holds check.perPage.
  async albumViewer(tab, check) {
    await tab.open(check.url);
    const links = "a[onclick*='Galvora_openimg']";
    await expectWait(tab, `document.querySelectorAll("${links}").length === ${check.perPage}`, "the page's pictures");
    const nextPage = await tab.evaluate("document.querySelector('a[rel=\"next\"]').href");
    await tab.evaluate(`document.querySelectorAll("${links}")[${check.perPage - 1}].scrollIntoView()`);
    await new Promise((r) => setTimeout(r, 1500));  // the album's pages are read in the background
    await tab.evaluate(`document.querySelectorAll("${links}")[${check.perPage - 1}].click()`);
    await expectWait(tab, VIEWER_OPEN, "the last picture of the page opens the viewer");
    await expectWait(tab, `${COUNTER} === "${check.perPage} / ${check.total}"`, "the counter counts the album");
    expect(await tab.evaluate("location.hash") === "#bild-" + check.perPage, "the address names the picture");
    await tab.press("ArrowRight");
    await expectWait(tab, `${COUNTER} === "${check.perPage + 1} / ${check.total}"`, "→ goes on to the next page's first picture");
    expect(await tab.evaluate("location.hash") === "#bild-" + (check.perPage + 1), "→ moves the address on");
    const second = await tab.evaluate(`fetch(${JSON.stringify(nextPage)}).then((r) => r.text()).then((t) =>
      new URL(new DOMParser().parseFromString(t, "text/html").querySelector("${links}").getAttribute("href"), ${JSON.stringify(nextPage)}).href)`);
    const number = (url) => (/(\d+)\.\w+$/.exec(url) || [])[1];
    await expectWait(tab, `${VIEWER_SRC}.split("/").pop().split(".")[0].endsWith(${JSON.stringify(number(second))})`,
      "the viewer shows the next page's first picture");
    expect(await tab.evaluate("location.href.split('#')[0]") === check.url.split("#")[0], "the page stays");
  },

  // check.url names #bild-N of a picture on another page: check.counter is
  // what the viewer then reads.
  async deepLink(tab, check) {
    await tab.open(check.url);
    await expectWait(tab, VIEWER_OPEN, check.url.split("#")[1] + " opens the viewer");
    await expectWait(tab, `${COUNTER} === ${JSON.stringify(check.counter)}`, "the viewer shows picture " + check.counter);
  },

  // Opening the show fetches at most check.most of its check.pictures pictures.
  async lazyShow(tab, check) {
    await tab.open(check.url);
    await tab.waitFor("document.readyState === 'complete'");
    await new Promise((r) => setTimeout(r, 1000));
    const fetched = tab.served.requests.filter((path) => /\/gvra\d+\.jpg$/.test(path)).length;
    expect(fetched <= check.most, "opening fetched " + fetched + " of the show's " + check.pictures + " pictures");
    await tab.evaluate("Galvora_gonext()");
    await expectWait(tab, "document.getElementById('Galvora_Counter').textContent.trim().startsWith('2/')", "the show steps on");
    await expectWait(tab, "document.getElementById('Galvora_Image').complete", "the next picture shows");
  },

  // A page-per-picture slideshow: a swipe to the left opens the next page.
  async slideSwipe(tab, check) {
    await tab.open(check.url);
    const next = await tab.evaluate("document.querySelector('a[rel=\"next\"]').href");
    const box = await tab.evaluate("(() => { const r = document.querySelector('.picture').getBoundingClientRect(); return [r.left, r.right, r.top + r.height / 2]; })()");
    await swipe(tab, box[1] - 10, box[0] + 10, box[2]);
    await expectWait(tab, `location.href === ${JSON.stringify(next)}`, "a swipe to the left opens the next picture's page");
  },

  async swipe(tab, check) {
    await tab.open(check.url);
    const links = "a[onclick*='Galvora_openimg']";
    await expectWait(tab, `document.querySelectorAll("${links}").length >= 2`, "two pictures");
    await tab.click(links);
    await expectWait(tab, VIEWER_OPEN, "a tap on the first thumbnail opens the viewer");
    const before = await tab.evaluate("[history.length, location.href]");
    const box = await tab.evaluate("(() => { const r = document.querySelector('.gvr-viewer-stage').getBoundingClientRect(); return [r.left, r.right, r.top + r.height / 2]; })()");
    await swipe(tab, box[1] - 20, box[0] + 20, box[2]);
    await expectWait(tab, `${COUNTER}.startsWith("2 / ")`, "a swipe to the left shows the next picture");
    await swipe(tab, box[0] + 20, box[1] - 20, box[2]);
    await expectWait(tab, `${COUNTER}.startsWith("1 / ")`, "a swipe to the right goes back");
    await new Promise((r) => setTimeout(r, 500));
    expect(await tab.evaluate(VIEWER_OPEN), "the viewer stays open");
    const after = await tab.evaluate("[history.length, location.href]");
    expect(after[0] === before[0] && after[1].split("#")[0] === before[1].split("#")[0], "the swipes stay on the page: " + after);


    // A double tap zooms in around the point and out again.
    const tap = async () => {
      const at = [{ x: (box[0] + box[1]) / 2, y: box[2], id: 1 }];
      await tab.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at });
      await tab.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    };
    await tap();
    await tap();
    await expectWait(tab, "document.querySelector('.gvr-viewer').classList.contains('gvr-zoomed')", "a double tap zooms in");
    await new Promise((r) => setTimeout(r, 400));
    await tap();
    await tap();
    await expectWait(tab, "!document.querySelector('.gvr-viewer').classList.contains('gvr-zoomed')", "another zooms out");
  },

  async viewer(tab, check) {
    await tab.open(check.url);
    await expectWait(tab, "typeof Galvora_openimg === 'function' && Galvora_openimg.name === 'openHref'",
      "the viewer takes over Galvora_openimg");
    const hrefs = await tab.evaluate(LINKS + ".map((a) => a.href)");
    expect(hrefs.length >= 3, "at least three picture links, found " + hrefs.length);

    await tab.click("a[onclick*='Galvora_openimg']");
    await expectWait(tab, VIEWER_OPEN, "a click on the first thumbnail opens the viewer");
    await expectWait(tab, shows(hrefs[0]), "the viewer shows the first picture");
    expect(await tab.evaluate("location.hash") === "#bild-1", "the address names the picture");
    expect(await tab.evaluate("document.activeElement.closest('.gvr-viewer') !== null"), "focus moves into the viewer");
    const caption = await tab.evaluate("document.querySelector('[data-gvr-item] [data-gvr-caption], [data-gvr-item][data-gvr-caption]').textContent.trim()");
    expect(await tab.evaluate("document.querySelector('.gvr-viewer-caption').textContent") === caption,
      "the caption is the page's: " + caption);
    expect(await tab.evaluate("document.querySelector('.gvr-viewer-img').alt") === caption, "the caption is the alt text");

    await tab.press("ArrowRight");
    await expectWait(tab, shows(hrefs[1]), "→ shows the second picture");
    expect(await tab.evaluate("location.hash") === "#bild-2", "→ moves the address to #bild-2");
    expect(await tab.evaluate("document.querySelector('.gvr-viewer-counter').textContent") === "2 / " + hrefs.length,
      "the counter reads 2 / " + hrefs.length);
    expect(await tab.evaluate("location.href.split('#')[0]") === check.url.split("#")[0], "→ stays on the album page");
    await tab.press("End");
    await expectWait(tab, shows(hrefs[hrefs.length - 1]), "End shows the last picture");
    await tab.press("Home");
    await expectWait(tab, shows(hrefs[0]), "Home shows the first picture");

    await tab.press("Escape");
    await expectWait(tab, "!" + VIEWER_OPEN, "Esc closes the viewer");
    expect(await tab.evaluate("location.hash") === "", "closing clears the address");
    expect(await tab.evaluate(LINKS + "[0] === document.activeElement"), "focus returns to the thumbnail");

    await tab.click("a[onclick*='Galvora_openimg']");
    await expectWait(tab, VIEWER_OPEN, "the viewer opens again");
    await tab.evaluate("history.back()");
    await expectWait(tab, "!" + VIEWER_OPEN, "Back closes the viewer");

    await tab.open("about:blank");
    await tab.open(check.url.split("#")[0] + "#bild-3");
    await expectWait(tab, VIEWER_OPEN, "#bild-3 opens the viewer");
    await expectWait(tab, shows(hrefs[2]), "#bild-3 shows the third picture");
  },

  async viewerSingle(tab, check) {
    await tab.open(check.url);
    await expectWait(tab, "typeof Galvora_openimg === 'function' && Galvora_openimg.name === 'openHref'",
      "the viewer takes over Galvora_openimg");
    const href = await tab.evaluate(LINKS + "[0].href");
    await tab.click("a[onclick*='Galvora_openimg']");
    await expectWait(tab, VIEWER_OPEN, "a click on the picture opens the viewer");
    await expectWait(tab, shows(href), "the viewer shows the larger picture");
    expect(await tab.evaluate("document.querySelector('.gvr-viewer-next').hidden"), "one picture: no next button");
    const middle = await tab.evaluate("(() => { const r = document.querySelector('.gvr-viewer-stage').getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()");
    await tab.send("Input.dispatchMouseEvent", { type: "mouseWheel", x: middle[0], y: middle[1], deltaX: 0, deltaY: -400 });
    await expectWait(tab, "document.querySelector('.gvr-viewer').classList.contains('gvr-zoomed')", "the wheel zooms in");
    await tab.press("Escape");
    await expectWait(tab, "!" + VIEWER_OPEN, "Esc closes the viewer");
  },

  async show(tab, check) {
    await tab.open(check.url);
    await expectWait(tab, "!document.querySelector('[data-gvr-play]').hidden", "the play control shows");
    const next = await tab.evaluate("document.querySelector('a[rel=\"next\"]').href");
    await tab.evaluate("document.querySelector('[data-gvr-play]').setAttribute('data-gvr-duration', '300')");
    await tab.click("[data-gvr-play]");
    expect(await tab.evaluate("document.querySelector('[data-gvr-play]').getAttribute('aria-pressed')") === "true",
      "the control says it plays");
    await expectWait(tab, `location.href === ${JSON.stringify(next + "#play")}`, "it moves on to the next page");
    await expectWait(tab, "document.readyState === 'complete' && document.querySelector('[data-gvr-play]').getAttribute('aria-pressed') === 'true'",
      "the next page goes on playing");
    await tab.click("[data-gvr-play]");
    expect(await tab.evaluate("location.hash") === "", "pausing clears #play");
    expect(await tab.evaluate("document.querySelector('[data-gvr-play]').getAttribute('aria-pressed')") === "false",
      "the control says it is paused");
  },

  async scriptPlay(tab, check) {
    await tab.open(check.url + "#play");
    await expectWait(tab, "document.getElementById('Galvora_Counter').textContent.trim().startsWith('2/')",
      "opened with #play, the show moves on");
  },

  async noScript(tab, check) {
    await tab.open(check.url);
    expect(await tab.evaluate("document.scripts.length") === 0, "no script in the page");
    expect(await tab.evaluate("document.querySelector('.thumb a[href], .picture a[href]') !== null"),
      "the pictures are plain links");
    expect(await tab.evaluate("document.querySelector('.gvr-viewer') === null"), "no viewer");
  },

  async ownPageButtons(tab, check) {
    await tab.open(check.url);
    const button = "a[onclick*='Galvora_gonext']";
    await tab.evaluate(`document.querySelector("${button}").scrollIntoView({ block: "center" })`);
    const before = await tab.evaluate("window.scrollY");
    await tab.click(button);
    await expectWait(tab, "document.getElementById('Galvora_Counter').textContent.trim().startsWith('2/')",
      "the button shows the next picture");
    expect(await tab.evaluate("window.scrollY") === before, "the page stays where it was");
    expect(!(await tab.evaluate("location.href")).endsWith("#"), "the address stays as it was");
  },

  // Every text of check.texts (UTF-8 bytes as hex) shows as written on one of
  // check.pages, and none became markup. A script slideshow is stepped
  // through, so that each caption its script puts on the page is seen.
  async textsAsWritten(tab, check) {
    const decoder = new TextDecoder("utf-8");
    const normal = (text) => text.replace(/\s+/g, " ").trim();
    const wanted = check.texts.map((hex) => normal(decoder.decode(Buffer.from(hex, "hex"))));
    let shown = "";
    for (const page of check.pages) {
      await tab.open(page);
      await tab.waitFor("document.readyState === 'complete'");
      shown += "\n" + await tab.evaluate(`(${shownTexts.toString()})()`);
      const markup = await tab.evaluate(`(${injectedMarkup.toString()})()`);
      expect(markup.length === 0, page + " has markup from a text: " + markup.join("; "));
      const steps = await tab.evaluate("typeof Galvora_nopic === 'number' ? Galvora_nopic : 0");
      for (let k = 1; k < steps; k++) {
        await tab.evaluate("Galvora_gonext()");
        await expectWait(tab, `document.getElementById('Galvora_Counter').textContent.trim().startsWith('${k + 1}/')`,
          "the slideshow steps to " + (k + 1));
        shown += "\n" + await tab.evaluate("document.getElementById('Galvora_Comment').textContent");
        const later = await tab.evaluate(`(${injectedMarkup.toString()})()`);
        expect(later.length === 0, page + " step " + (k + 1) + " has markup from a text: " + later.join("; "));
      }
    }
    expect(tab.dialogs.length === 0, "a text ran script: dialogs " + JSON.stringify(tab.dialogs));
    const lines = shown.split("\n").map(normal);
    const missing = wanted.filter((text) => !lines.some((line) => line.includes(text)));
    expect(missing.length === 0, "not shown as written: " + missing.map((t) => JSON.stringify(t)).join(", "));
  },

  // With "fits", also that nothing is wider than the screen.
  async contrast(tab, check) {
    await tab.colorScheme(check.scheme || "light");
    await tab.open(check.url);
    await tab.waitFor("document.readyState === 'complete'");
    const low = await tab.evaluate(`(${lowContrastTexts.toString()})(4.5)`);
    await tab.colorScheme("light");
    expect(low.length === 0, "texts below 4.5:1: " + low.join("; "));
    if (!check.fits) return;
    const widths = await tab.evaluate("[document.documentElement.scrollWidth, document.documentElement.clientWidth]");
    expect(widths[0] <= widths[1], "the page is " + widths[0] + " pixels wide on a screen of " + widths[1]);
  },
};

// The title and each text node outside scripts and styles, one a line.
function shownTexts() {
  const texts = [document.title];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement.closest("script, style")) texts.push(node.parentElement.textContent);
  }
  return texts.join("\n");
}

// Elements that only a text turned into markup would make: event handlers
// outside our own links and buttons, italics, scripts made of an alert.
function injectedMarkup() {
  const found = [];
  for (const el of document.querySelectorAll("*")) {
    const handlers = Array.from(el.attributes).filter((a) => a.name.startsWith("on") && !/^Galvora|^GalvoraOpenWin/.test(a.value));
    if (handlers.length) found.push(el.tagName + " " + handlers.map((a) => a.name).join(" "));
    if (el.tagName === "I") found.push("I");
    if (el.tagName === "SCRIPT" && /^\s*alert\(/.test(el.textContent)) found.push("SCRIPT " + el.textContent);
  }
  return found;
}

// Every visible text of the page whose colour (with the opacity of its
// boxes) has less than `minimum` contrast with the background behind it.
function lowContrastTexts(minimum) {
  const parse = (text) => {
    const m = text.match(/rgba?\(([\d.]+),\s*([\d.]+),\s*([\d.]+)(?:,\s*([\d.]+))?\)/);
    return m ? [+m[1], +m[2], +m[3], m[4] === undefined ? 1 : +m[4]] : [0, 0, 0, 0];
  };
  const over = (top, bottom) => [0, 1, 2].map((i) => top[i] * top[3] + bottom[i] * (1 - top[3])).concat(1);
  const luminance = (c) => {
    const [r, g, b] = c.slice(0, 3).map((v) => {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const low = [];
  for (const el of document.querySelectorAll("body *")) {
    const own = Array.from(el.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim());
    if (!own || !el.getClientRects().length) continue;
    const style = getComputedStyle(el);
    if (style.visibility === "hidden") continue;
    const chain = [];
    for (let e = el; e; e = e.parentElement) chain.unshift(e);
    let back = [255, 255, 255, 1];
    let opacity = 1;
    for (const e of chain) {
      const s = getComputedStyle(e);
      back = over(parse(s.backgroundColor), back);
      opacity *= parseFloat(s.opacity);
    }
    const fore = parse(style.color);
    fore[3] *= opacity;
    const text = over(fore, back);
    const [a, b] = [luminance(text), luminance(back)].sort((x, y) => y - x);
    const ratio = (a + 0.05) / (b + 0.05);
    if (ratio < minimum) {
      low.push(JSON.stringify(el.textContent.trim().slice(0, 30)) + " " + ratio.toFixed(2) + ":1 (" + style.color + " on rgb(" + back.slice(0, 3).map(Math.round) + "))");
    }
  }
  return low;
}

async function main() {
  const plan = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const browser = new Browser(plan.chromium);
  const servers = {};
  let failed = 0;
  try {
    for (const check of plan.checks) {
      const tab = await browser.newTab(check.width || 1280, check.height || 800);
      try {
        if (check.root) {
          const server = servers[check.root] || (servers[check.root] = await serve(check.root));
          server.requests.length = 0;
          check.url = server.url + check.page;
          tab.served = server;
        }
        if (check.touch) {
          await tab.send("Emulation.setDeviceMetricsOverride", { width: check.width, height: check.height, deviceScaleFactor: 3, mobile: true });
          await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        }
        await checks[check.kind](tab, check);
        console.log("PASS " + check.name);
      } catch (e) {
        failed++;
        console.log("FAIL " + check.name + ": " + (e instanceof Failure ? e.message : e.stack));
      }
      await browser.send("Target.closeTarget", { targetId: tab.targetId });
    }
  } finally {
    await browser.close();
    for (const server of Object.values(servers)) await server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log("FAIL browser: " + e.stack);
  process.exit(2);
});
