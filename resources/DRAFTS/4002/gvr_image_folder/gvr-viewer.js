/* Galvora picture viewer: shows the larger pictures of a page inside the page
   instead of a pop-up window. The page's own Galvora_openimg(x) (and the
   own-page blocks' GalvoraOpenWin(x)) stay the single entry: this script,
   loaded after them, takes the calls over. Without scripts the links open the
   picture itself. The viewer brings its own style, so one file serves every
   template. A plain script on purpose: pages are often opened from file://,
   where browsers refuse modules. */
(function () {
  "use strict";

  var LINKS = 'a[onclick*="Galvora_openimg"], a[onclick*="GalvoraOpenWin"]';
  var HASH = /^#bild-(\d+)$/;

  var STYLE = [
    ".gvr-viewer { position: fixed; inset: 0; z-index: 2147483000; display: flex; flex-direction: column;",
    "  background: #0B0C0E; color: #F2F2F2; font: 15px/1.4 system-ui, 'Segoe UI', 'DejaVu Sans', sans-serif;",
    "  -webkit-user-select: none; user-select: none; }",
    ".gvr-viewer[hidden] { display: none; }",
    ".gvr-viewer-stage { flex: 1; min-height: 0; margin: 0; display: flex; align-items: center; justify-content: center;",
    "  overflow: hidden; padding: 56px 64px 8px; touch-action: pan-x pan-y pinch-zoom; }",
    ".gvr-viewer-img { display: block; max-width: 100%; max-height: 100%; width: auto; height: auto; object-fit: contain;",
    "  box-shadow: 0 6px 30px rgba(0, 0, 0, .5); cursor: zoom-in; }",
    ".gvr-viewer.gvr-loading .gvr-viewer-img { opacity: .25; }",
    ".gvr-viewer.gvr-zoomed .gvr-viewer-stage { overflow: auto; display: block; padding: 0; }",
    ".gvr-viewer.gvr-zoomed .gvr-viewer-img { max-width: none; max-height: none; margin: auto; cursor: zoom-out; }",
    ".gvr-viewer-bar { display: flex; align-items: baseline; justify-content: center; gap: 16px; padding: 8px 72px 16px;",
    "  min-height: 3.2em; text-align: center; }",
    ".gvr-viewer-caption { margin: 0; font-size: 1.05em; overflow-wrap: anywhere; }",
    ".gvr-viewer-counter { margin: 0; color: #C8C8C8; font-variant-numeric: tabular-nums; white-space: nowrap; }",
    ".gvr-viewer-btn { position: absolute; display: flex; align-items: center; justify-content: center;",
    "  width: 48px; height: 48px; padding: 0; border: 0; border-radius: 50%; background: rgba(40, 42, 46, .85);",
    "  color: #FFFFFF; cursor: pointer; }",
    ".gvr-viewer-btn svg { width: 24px; height: 24px; fill: none; stroke: currentColor; stroke-width: 2;",
    "  stroke-linecap: round; stroke-linejoin: round; }",
    ".gvr-viewer-btn:hover { background: rgba(70, 73, 80, .95); }",
    ".gvr-viewer-btn:focus-visible { outline: 3px solid #FFFFFF; outline-offset: 2px; }",
    ".gvr-viewer-btn[hidden] { display: none; }",
    ".gvr-viewer-close { top: 8px; right: 8px; }",
    ".gvr-viewer-full { top: 8px; right: 64px; }",
    ".gvr-viewer-link { top: 8px; left: 8px; }",
    ".gvr-viewer-prev, .gvr-viewer-next { top: 50%; margin-top: -24px; }",
    ".gvr-viewer-prev { left: 8px; }",
    ".gvr-viewer-next { right: 8px; }",
    "html.gvr-viewer-open { overflow: hidden; }",
    "@media (max-width: 600px) {",
    "  .gvr-viewer-stage { padding: 60px 0 4px; }",
    "  .gvr-viewer-bar { padding: 6px 12px 12px; flex-direction: column; align-items: center; gap: 2px; }",
    "  .gvr-viewer-prev, .gvr-viewer-next { top: auto; bottom: 10px; margin-top: 0; }",
    "}"
  ].join("\n");

  // Icons as SVG path data in a 24 x 24 box, drawn with the button's colour.
  var ICONS = {
    close: "M6 6l12 12M18 6L6 18",
    prev: "M15 5l-7 7 7 7",
    next: "M9 5l7 7-7 7",
    full: "M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5",
    link: "M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"
  };

  var items = [];
  var current = -1;
  var pushed = false;
  var returnFocus = null;
  var inerted = [];
  var ui = null;

  // Every picture link of the page, with its thumbnail and caption.
  function collect() {
    var links = document.querySelectorAll(LINKS);
    var single = links.length === 1;
    items = [];
    for (var i = 0; i < links.length; i++) {
      items.push({ link: links[i], href: links[i].href, caption: captionOf(links[i], single) });
    }
  }

  // The caption as the page shows it, as plain text; "&nbsp;" alone is none.
  function captionOf(link, single) {
    var box = link.closest("[data-gvr-item]");
    var el = box ? box.querySelector("[data-gvr-caption]") : null;
    if (!el && single) el = document.querySelector("[data-gvr-caption]");
    var text = el ? el.textContent : "";
    return text.replace(/\u00A0/g, " ").replace(/\s+/g, " ").trim();
  }

  function element(tag, className, parent) {
    var el = document.createElement(tag);
    if (className) el.className = className;
    if (parent) parent.appendChild(el);
    return el;
  }

  function icon(parent, name) {
    var ns = "http://www.w3.org/2000/svg";
    var svg = document.createElementNS(ns, "svg");
    svg.setAttribute("viewBox", "0 0 24 24");
    svg.setAttribute("aria-hidden", "true");
    var path = document.createElementNS(ns, "path");
    path.setAttribute("d", ICONS[name]);
    svg.appendChild(path);
    parent.appendChild(svg);
  }

  function button(className, label, iconName, action) {
    var b = element("button", "gvr-viewer-btn " + className, ui.root);
    b.type = "button";
    b.title = label;
    b.setAttribute("aria-label", label);
    icon(b, iconName);
    b.addEventListener("click", action);
    return b;
  }

  function build() {
    var style = element("style", "", document.head);
    style.textContent = STYLE;
    ui = {};
    ui.root = element("div", "gvr-viewer", document.body);
    ui.root.hidden = true;
    ui.root.setAttribute("role", "dialog");
    ui.root.setAttribute("aria-modal", "true");
    ui.root.setAttribute("aria-label", "Bildbetrachter");
    ui.stage = element("figure", "gvr-viewer-stage", ui.root);
    ui.img = element("img", "gvr-viewer-img", ui.stage);
    ui.img.addEventListener("load", function () { ui.root.classList.remove("gvr-loading"); });
    ui.img.addEventListener("error", function () { ui.root.classList.remove("gvr-loading"); });
    ui.img.addEventListener("dblclick", toggleZoom);
    var bar = element("div", "gvr-viewer-bar", ui.root);
    ui.caption = element("p", "gvr-viewer-caption", bar);
    ui.counter = element("p", "gvr-viewer-counter", bar);
    ui.counter.setAttribute("aria-live", "polite");
    ui.link = element("a", "gvr-viewer-btn gvr-viewer-link", ui.root);
    ui.link.title = "Link zu diesem Bild";
    ui.link.setAttribute("aria-label", "Link zu diesem Bild");
    icon(ui.link, "link");
    ui.prev = button("gvr-viewer-prev", "Vorheriges Bild (Pfeil links)", "prev", function () { step(-1); });
    ui.next = button("gvr-viewer-next", "N\u00E4chstes Bild (Pfeil rechts)", "next", function () { step(1); });
    ui.full = button("gvr-viewer-full", "Vollbild", "full", toggleFullscreen);
    ui.full.hidden = !document.fullscreenEnabled;
    ui.close = button("gvr-viewer-close", "Schlie\u00DFen (Esc)", "close", close);
    ui.stage.addEventListener("click", function (e) { if (e.target === ui.stage) close(); });
    listenForSwipes();
  }

  function hashFor(index) { return "#bild-" + (index + 1); }

  function show(index) {
    if (!ui) build();
    var item = items[index];
    var opening = ui.root.hidden;
    current = index;
    ui.root.classList.remove("gvr-zoomed");
    if (ui.img.getAttribute("src") !== item.href) {
      ui.img.src = item.href;
      ui.root.classList.toggle("gvr-loading", !ui.img.complete);
    }
    var count = "Bild " + (index + 1) + " von " + items.length;
    ui.img.alt = item.caption || count;
    ui.caption.textContent = item.caption;
    ui.counter.textContent = (index + 1) + " / " + items.length;
    ui.counter.setAttribute("aria-label", count);
    ui.link.href = hashFor(index);
    ui.prev.hidden = ui.next.hidden = items.length < 2;
    preload(index - 1);
    preload(index + 1);
    if (!opening) return;
    returnFocus = item.link;
    document.documentElement.classList.add("gvr-viewer-open");
    ui.root.hidden = false;
    setInert(true);
    ui.close.focus();
  }

  function preload(index) {
    if (index < 0 || index >= items.length) return;
    new Image().src = items[index].href;
  }

  // Everything but the viewer is out of reach while it is open.
  function setInert(on) {
    if (!on) {
      inerted.forEach(function (el) { el.inert = false; });
      inerted = [];
      return;
    }
    Array.prototype.forEach.call(document.body.children, function (el) {
      if (el === ui.root || el.inert) return;
      el.inert = true;
      inerted.push(el);
    });
  }

  function hide() {
    if (!ui || ui.root.hidden) return;
    if (document.fullscreenElement) document.exitFullscreen();
    ui.root.hidden = true;
    setInert(false);
    document.documentElement.classList.remove("gvr-viewer-open");
    current = -1;
    if (returnFocus) returnFocus.focus();
  }

  // Opening adds a history entry, so Back closes the viewer.
  function open(index) {
    if (location.hash === hashFor(index)) return show(index);
    try {
      history.pushState({ gvrViewer: true }, "", hashFor(index));
      pushed = true;
    } catch (e) {
      pushed = false;
      location.hash = hashFor(index);
      return;
    }
    show(index);
  }

  function close() {
    if (pushed && history.state && history.state.gvrViewer) {
      pushed = false;
      history.back();
      return;
    }
    try {
      history.replaceState(null, "", location.pathname + location.search);
    } catch (e) {
      location.replace("#");
    }
    hide();
  }

  function go(index) {
    if (index < 0 || index >= items.length || index === current) return;
    try {
      history.replaceState(history.state, "", hashFor(index));
    } catch (e) {
      location.replace(hashFor(index));
    }
    show(index);
  }

  function step(delta) { go((current + delta + items.length) % items.length); }

  // The address decides: #bild-N shows picture N, anything else none.
  function follow() {
    var match = HASH.exec(location.hash);
    var index = match ? parseInt(match[1], 10) - 1 : -1;
    if (index >= 0 && index < items.length) return show(index);
    hide();
  }

  function toggleZoom() {
    ui.root.classList.toggle("gvr-zoomed");
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) return document.exitFullscreen();
    ui.root.requestFullscreen().catch(function () {});
  }

  function focusables() {
    return Array.prototype.filter.call(ui.root.querySelectorAll("button, a[href]"), function (el) { return !el.hidden; });
  }

  function onKey(e) {
    if (!ui || ui.root.hidden || e.altKey || e.ctrlKey || e.metaKey) return;
    var keys = { ArrowLeft: function () { step(-1); }, ArrowRight: function () { step(1); },
                 Home: function () { go(0); }, End: function () { go(items.length - 1); }, Escape: close };
    if (e.key === "Tab") {
      var list = focusables();
      var at = list.indexOf(document.activeElement);
      var to = e.shiftKey ? (at <= 0 ? list.length - 1 : at - 1) : (at + 1) % list.length;
      list[to].focus();
    } else if (keys[e.key] && !e.shiftKey) {
      keys[e.key]();
    } else {
      return;
    }
    e.preventDefault();
    e.stopImmediatePropagation();
  }

  // A horizontal swipe steps, a swipe down closes; pinching and a zoomed
  // page belong to the browser.
  function listenForSwipes() {
    var start = null;
    ui.stage.addEventListener("touchstart", function (e) {
      start = e.touches.length === 1 ? { x: e.touches[0].clientX, y: e.touches[0].clientY } : null;
    }, { passive: true });
    ui.stage.addEventListener("touchend", function (e) {
      if (!start || e.changedTouches.length !== 1) return;
      var zoomed = ui.root.classList.contains("gvr-zoomed") || (window.visualViewport && window.visualViewport.scale > 1.01);
      var dx = e.changedTouches[0].clientX - start.x;
      var dy = e.changedTouches[0].clientY - start.y;
      start = null;
      if (zoomed) return;
      if (Math.abs(dx) > 50 && Math.abs(dx) > 1.5 * Math.abs(dy)) step(dx < 0 ? 1 : -1);
      else if (dy > 90 && dy > 1.5 * Math.abs(dx)) close();
    });
  }

  function openHref(href) {
    var target = new URL(href, location.href).href;
    for (var i = 0; i < items.length; i++) {
      if (items[i].href === target) return open(i);
    }
    window.open(href, "_blank");
  }

  function start() {
    collect();
    if (!items.length) return;
    window.Galvora_openimg = openHref;
    window.GalvoraOpenWin = openHref;
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("popstate", follow);
    window.addEventListener("hashchange", follow);
    follow();
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
