// Measures generated sites as a demanding web developer would, and prints
// the figures: pixels delivered against pixels needed for the shown pictures
// and the viewer at device pixel ratios 1, 2 and 3; bytes and requests when a
// page opens; layout shift on a slow line; axe-core's violations per rule;
// with --shots, screenshots at 1280 x 800, 390 x 844 and 844 x 390.
// Usage: node page_figures.js CHROMIUM SITES [--shots DIR] [--json FILE]
// SITES holds one folder per template type, each the output folder of a run
// (tools/measure-pages.sh makes them). Every page is served over HTTP.
"use strict";

const fs = require("fs");
const path = require("path");
const { Browser } = require("./cdp_pipe.js");
const { serve } = require("./static_server.js");

const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const DEVICES = {
  desktop: { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false },
  laptop2x: { width: 1280, height: 800, deviceScaleFactor: 2, mobile: false },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, mobile: true },
  landscape: { width: 844, height: 390, deviceScaleFactor: 3, mobile: true },
};

// The pages a visitor meets first, per template.
function pagesOf(type) {
  if (type >= 7000) return ["gvr00000.htm", "gvr-sld-00001.htm"];
  if (type >= 6000) return ["gvr00005.htm"];
  return ["gvr00000.htm"];
}

// Pictures of the project (not buttons, not the album picture) as shown,
// and what each would need at the device's pixel ratio.
function shownPictures() {
  const dpr = window.devicePixelRatio;
  return Array.from(document.images)
    .filter((img) => /(^|\/)images\//.test(img.getAttribute("src") || "") && !/\/_(gvr|ctrl)_/.test(img.getAttribute("src")))
    .filter((img) => img.getBoundingClientRect().width > 0 && img.naturalWidth > 0)
    .map((img) => ({ src: img.getAttribute("src"), natural: img.naturalWidth,
                     needed: Math.round(img.getBoundingClientRect().width * dpr),
                     sized: img.hasAttribute("width") && img.hasAttribute("height"),
                     lazy: img.loading === "lazy" }));
}

// The viewer's picture against the room the viewer gives it on this screen.
function viewerPicture() {
  const img = document.querySelector(".gvr-viewer:not([hidden]) .gvr-viewer-img");
  if (!img || !img.complete || !img.naturalWidth) return null;
  const stage = img.closest(".gvr-viewer-stage");
  const s = getComputedStyle(stage);
  const w = stage.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
  const h = stage.clientHeight - parseFloat(s.paddingTop) - parseFloat(s.paddingBottom);
  const aspect = img.naturalWidth / img.naturalHeight;
  const fitted = Math.min(w, h * aspect);
  return { src: img.currentSrc || img.src, natural: img.naturalWidth, needed: Math.round(fitted * window.devicePixelRatio) };
}

const LAYOUT_SHIFT_PROBE = `window.__gvrShift = 0;
  new PerformanceObserver((list) => { for (const e of list.getEntries()) if (!e.hadRecentInput) window.__gvrShift += e.value; })
    .observe({ type: "layout-shift", buffered: true });`;

const VIEWER_PICTURE = "img[role='button']";
const VIEWER_LINK = "a[onclick*='Galvora_openimg'], a[onclick*='GalvoraOpenWin'], a[href='javascript:Galvora_openimg()']";

async function tabFor(browser, device) {
  const tab = await browser.newTab(device.width, device.height);
  await tab.send("Emulation.setDeviceMetricsOverride", device);
  if (device.mobile) await tab.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return tab;
}

async function settle(tab, ms) {
  await tab.waitFor("document.readyState === 'complete'");
  await new Promise((r) => setTimeout(r, ms));
}

// Bytes and requests from opening `url` until the page has been quiet a while.
async function bytesOnOpen(browser, url) {
  const tab = await tabFor(browser, DEVICES.desktop);
  await tab.send("Network.enable");
  await tab.send("Network.setCacheDisabled", { cacheDisabled: true });
  const seen = { bytes: 0, requests: 0, images: 0 };
  const listener = (message) => {
    if (message.sessionId !== tab.sessionId) return false;
    if (message.method === "Network.requestWillBeSent") {
      seen.requests++;
      if (/\.(jpe?g|png|gif|bmp|tiff?)$/i.test(message.params.request.url) && !/\/_(gvr|ctrl)_/.test(message.params.request.url)) seen.images++;
    }
    if (message.method === "Network.loadingFinished") seen.bytes += message.params.encodedDataLength;
    return false;
  };
  browser.listeners.push(listener);
  await tab.open(url);
  await settle(tab, 1500);
  browser.listeners = browser.listeners.filter((l) => l !== listener);
  await browser.send("Target.closeTarget", { targetId: tab.targetId });
  return seen;
}

// The layout shift of opening `url` on a slow line (pictures arrive late).
async function layoutShift(browser, url, device) {
  const tab = await tabFor(browser, device);
  await tab.send("Network.enable");
  await tab.send("Network.setCacheDisabled", { cacheDisabled: true });
  await tab.send("Network.emulateNetworkConditions", { offline: false, latency: 150, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024 });
  await tab.send("Page.addScriptToEvaluateOnNewDocument", { source: LAYOUT_SHIFT_PROBE });
  await tab.open(url);
  await settle(tab, 1000);
  const shift = await tab.evaluate("window.__gvrShift");
  await browser.send("Target.closeTarget", { targetId: tab.targetId });
  return shift;
}

async function axeViolations(tab) {
  await tab.evaluate(AXE + ";0");
  return tab.evaluate(`axe.run(document, { resultTypes: ["violations"] }).then((r) =>
    r.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.length })))`);
}

async function pictures(browser, url, device) {
  const tab = await tabFor(browser, device);
  await tab.open(url);
  await settle(tab, 300);
  const shown = await tab.evaluate(`(${shownPictures.toString()})()`);
  let viewer = null;
  // A picture without a link opens the viewer where the page scripts allow it.
  const opener = (await tab.evaluate(`!!document.querySelector("${VIEWER_LINK}")`)) ? VIEWER_LINK : VIEWER_PICTURE;
  if (await tab.evaluate(`!!document.querySelector("${opener}")`)) {
    await tab.click(opener);
    // The viewer may step up to a larger size once the first has arrived.
    const settled = `(() => { const p = (${viewerPicture.toString()})(); if (!p) return false;
      const same = window.__gvrLast === p.src; window.__gvrLast = p.src; return same; })()`;
    if (await tab.waitFor(`${settled} && new Promise((r) => setTimeout(() => r(${settled}), 600))`, 10000)) {
      viewer = await tab.evaluate(`(${viewerPicture.toString()})()`);
    }
  }
  await browser.send("Target.closeTarget", { targetId: tab.targetId });
  return { shown, viewer };
}

// Violations on the page as it opens and, where it has one, with the viewer open.
async function accessibility(browser, url) {
  const tab = await tabFor(browser, DEVICES.desktop);
  await tab.open(url);
  await settle(tab, 300);
  const states = [{ state: "page", violations: await axeViolations(tab) }];
  if (await tab.evaluate(`!!document.querySelector("${VIEWER_LINK}")`)) {
    await tab.click(VIEWER_LINK);
    if (await tab.waitFor("!!document.querySelector('.gvr-viewer:not([hidden])')", 3000)) {
      await settle(tab, 300);
      states.push({ state: "viewer", violations: await axeViolations(tab) });
    }
  }
  const smallText = await tab.evaluate(`Array.from(document.querySelectorAll("body *")).filter((el) =>
    Array.from(el.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim()) && el.getClientRects().length &&
    parseFloat(getComputedStyle(el).fontSize) < 12).map((el) => getComputedStyle(el).fontSize + " " + el.textContent.trim().slice(0, 20))`);
  await browser.send("Target.closeTarget", { targetId: tab.targetId });
  return { states, smallText };
}

async function screenshots(browser, url, dir, name) {
  for (const [label, device] of Object.entries(DEVICES)) {
    if (label === "laptop2x") continue;
    const tab = await tabFor(browser, device);
    await tab.open(url);
    await settle(tab, 500);
    const { data } = await tab.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(dir, `${name}-${label}.png`), Buffer.from(data, "base64"));
    await browser.send("Target.closeTarget", { targetId: tab.targetId });
  }
}

function ratio(natural, needed) { return needed ? +(natural / needed).toFixed(2) : null; }

function median(values) {
  const v = values.filter((x) => x !== null).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
}

async function main() {
  const [chromium, sites] = process.argv.slice(2);
  const option = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : null; };
  const shots = option("--shots");
  if (shots) fs.mkdirSync(shots, { recursive: true });
  const server = await serve(sites);
  const browser = new Browser(chromium);
  const figures = [];
  try {
    const types = fs.readdirSync(sites).filter((t) => /^\d{4}$/.test(t)).sort();
    for (const type of types) {
      for (const page of pagesOf(+type)) {
        const url = server.url + type + "/" + page;
        if (!fs.existsSync(path.join(sites, type, page))) continue;
        const entry = { type, page, pictures: {}, shift: {} };
        for (const label of ["desktop", "laptop2x", "phone"]) {
          const p = await pictures(browser, url, DEVICES[label]);
          entry.pictures[label] = {
            shown: median(p.shown.map((s) => ratio(s.natural, s.needed))),
            viewer: p.viewer ? ratio(p.viewer.natural, p.viewer.needed) : null,
            count: p.shown.length, sized: p.shown.filter((s) => s.sized).length, lazy: p.shown.filter((s) => s.lazy).length,
          };
        }
        entry.open = await bytesOnOpen(browser, url);
        entry.shift.desktop = +(await layoutShift(browser, url, DEVICES.desktop)).toFixed(3);
        entry.shift.phone = +(await layoutShift(browser, url, DEVICES.phone)).toFixed(3);
        const a11y = await accessibility(browser, url);
        entry.axe = a11y.states;
        entry.smallText = a11y.smallText;
        if (shots) await screenshots(browser, url, shots, type + "-" + page.replace(".htm", ""));
        figures.push(entry);
        process.stderr.write(type + " " + page + "\n");
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  if (option("--json")) fs.writeFileSync(option("--json"), JSON.stringify(figures, null, 1));
  print(figures);
}

function print(figures) {
  const pad = (text, n) => String(text).padEnd(n);
  console.log("pictures: delivered / needed (median of the shown pictures; the viewer's picture)");
  console.log(pad("page", 24) + pad("shown@1", 9) + pad("shown@2", 9) + pad("shown@3", 9) + pad("viewer@1", 10) + pad("viewer@2", 10) + pad("viewer@3", 10) + pad("sized", 8) + "lazy");
  for (const f of figures) {
    const p = f.pictures;
    console.log(pad(f.type + " " + f.page, 24) + pad(p.desktop.shown, 9) + pad(p.laptop2x.shown, 9) + pad(p.phone.shown, 9) +
      pad(p.desktop.viewer, 10) + pad(p.laptop2x.viewer, 10) + pad(p.phone.viewer, 10) +
      pad(p.desktop.sized + "/" + p.desktop.count, 8) + p.desktop.lazy + "/" + p.desktop.count);
  }
  console.log("\nopening a page: bytes, requests, pictures fetched; layout shift on a slow line");
  console.log(pad("page", 24) + pad("bytes", 10) + pad("requests", 10) + pad("pictures", 10) + pad("shift desk", 12) + "shift phone");
  for (const f of figures) {
    console.log(pad(f.type + " " + f.page, 24) + pad(f.open.bytes, 10) + pad(f.open.requests, 10) + pad(f.open.images, 10) +
      pad(f.shift.desktop, 12) + f.shift.phone);
  }
  console.log("\naxe-core violations per rule (impact: nodes on pages)");
  const rules = {};
  let states = 0;
  for (const f of figures) {
    for (const s of f.axe) {
      states++;
      for (const v of s.violations) {
        const r = rules[v.id] || (rules[v.id] = { impact: v.impact, nodes: 0, pages: [] });
        r.nodes += v.nodes;
        r.pages.push(f.type + (f.page.includes("sld") ? "s" : "") + (s.state === "viewer" ? "v" : ""));
      }
    }
  }
  console.log(states + " page states");
  for (const [id, r] of Object.entries(rules)) console.log(pad(id, 28) + pad(r.impact, 10) + pad(r.nodes, 6) + r.pages.join(" "));
  const small = figures.filter((f) => f.smallText.length);
  console.log("\ntext under 12 CSS pixels: " + (small.length ? small.map((f) => f.type + " " + f.page + ": " + f.smallText.slice(0, 3).join(", ")).join("; ") : "none"));
}

main().catch((e) => { console.error(e.stack); process.exit(2); });
