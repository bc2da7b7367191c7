/* Galvora picture viewer: shows the larger pictures of a page inside the page
   instead of a pop-up window. The page's own Galvora_openimg(x) (and the
   own-page blocks' GalvoraOpenWin(x)) stay the single entry: this script,
   loaded after them, takes the calls over; a slide page's picture without a
   link and a script slideshow's picture open it too. On a served site it reads
   the album's other pages once, in the background, so that it counts and
   steps across the whole album and #bild-N names a picture of the album; from
   file:// it keeps to the page. It picks the size of each picture that the
   screen needs (sizes B and C by their file names), shows the thumbnail at
   once while that loads, and follows the finger: swipe to step, swipe down to
   close, pinch, double-tap or the wheel to zoom. Without scripts the links
   open the picture itself. The viewer brings its own style, so one file
   serves every template. A plain script on purpose: pages are often opened
   from file://, where browsers refuse modules. */
(function () {
  "use strict";

  var LINKS = 'a[onclick*="Galvora_openimg"], a[onclick*="GalvoraOpenWin"]';
  var PAGER = "nav.pager a[href], .numbers a[href], td.GalvoraNAV[valign] a[href], " +
              ["first", "rev", "for", "last"].map(function (b) { return 'a[href] > img[src$="/' + b + '.gif"]'; }).join(", ");
  var HASH = /^#bild-(\d+)$/;
  var SIZE = /^(.*\/)?(gvr)([abc])(\d+)(\.[A-Za-z]+)$/;
  var PAGE = /^(.*\/)?([^\/]*?)(\d{5,})\.htm$/;

  var STYLE = [
    ".gvr-viewer { position: fixed; inset: 0; z-index: 2147483000; display: flex; flex-direction: column;",
    "  background: #0B0C0E; color: #F2F2F2; font: 15px/1.4 system-ui, 'Segoe UI', 'DejaVu Sans', sans-serif;",
    "  -webkit-user-select: none; user-select: none; overscroll-behavior: contain; }",
    ".gvr-viewer[hidden] { display: none; }",
    ".gvr-viewer-stage { position: relative; flex: 1; min-height: 0; margin: 56px 64px 8px; overflow: hidden;",
    "  touch-action: none; }",
    ".gvr-viewer-frame { position: absolute; left: 0; top: 0; transform-origin: 0 0; will-change: transform; }",
    ".gvr-viewer-frame.gvr-moving { transition: transform .22s ease-out, opacity .22s ease-out; }",
    ".gvr-viewer-frame img { position: absolute; inset: 0; width: 100%; height: 100%; object-fit: contain; display: block; }",
    ".gvr-viewer-img { opacity: 0; transition: opacity .25s; box-shadow: 0 6px 30px rgba(0, 0, 0, .5); cursor: zoom-in; }",
    ".gvr-viewer-img.gvr-shown { opacity: 1; }",
    ".gvr-viewer.gvr-zoomed .gvr-viewer-img { cursor: grab; }",
    ".gvr-viewer-bar { display: flex; align-items: baseline; justify-content: center; gap: 16px; padding: 8px 72px 16px;",
    "  min-height: 3.2em; text-align: center; }",
    ".gvr-viewer-caption { margin: 0; font-size: 1.05em; overflow-wrap: anywhere; }",
    ".gvr-viewer-counter { margin: 0; color: #C8C8C8; font-variant-numeric: tabular-nums; white-space: nowrap; }",
    ".gvr-viewer-btn { position: absolute; z-index: 1; display: flex; align-items: center; justify-content: center;",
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
    "html.gvr-viewer-open, html.gvr-viewer-open body { overflow: hidden; overscroll-behavior: none; }",
    "@media (max-width: 600px) {",
    "  .gvr-viewer-stage { margin: 60px 0 4px; }",
    "  .gvr-viewer-bar { padding: 6px 12px 12px; flex-direction: column; align-items: center; gap: 2px; }",
    "  .gvr-viewer-prev, .gvr-viewer-next { top: auto; bottom: 10px; margin-top: 0; }",
    "}",
    "@media (prefers-reduced-motion: reduce) { .gvr-viewer-frame.gvr-moving, .gvr-viewer-img { transition: none; } }"
  ].join("\n");

  // Icons as SVG path data in a 24 x 24 box, drawn with the button's colour.
  var ICONS = {
    close: "M6 6l12 12M18 6L6 18",
    prev: "M15 5l-7 7 7 7",
    next: "M9 5l7 7-7 7",
    full: "M4 9V4h5M20 9V4h-5M4 15v5h5M20 15v5h-5",
    link: "M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"
  };

  var items = [];       // { href, thumb, caption, link, page }
  var offset = 0;       // the album position of this page's first picture
  var current = -1;
  var pushed = false;
  var returnFocus = null;
  var inerted = [];
  var ui = null;
  var missing = {};     // size letters the project did not make
  var tooSmall = {};    // size letters found smaller than the screen needs
  var view = { scale: 1, x: 0, y: 0 };
  var fit = { left: 0, top: 0, width: 0, height: 0 };

  function plain(text) {
    return (text || "").replace(/\u00A0/g, " ").replace(/\s+/g, " ").trim();
  }

  // The caption of a picture link in `doc`, as plain text; "&nbsp;" alone is none.
  function captionIn(doc, link, single) {
    var box = link.closest("[data-gvr-item]");
    var el = box ? box.querySelector("[data-gvr-caption]") : null;
    if (!el && single) el = doc.querySelector("[data-gvr-caption]");
    return plain(el ? el.textContent : "");
  }

  function absolute(url, base) { return new URL(url, base).href; }

  // The pictures of a document: its picture links, or a slide page's one picture.
  function picturesIn(doc, base, page) {
    var found = [];
    var links = doc.querySelectorAll(LINKS);
    Array.prototype.forEach.call(links, function (link) {
      var thumb = link.querySelector("img");
      found.push({ href: absolute(link.getAttribute("href"), base), link: doc === document ? link : null, page: page,
                   thumb: thumb ? absolute(thumb.getAttribute("src"), base) : "", caption: captionIn(doc, link, links.length === 1) });
    });
    if (found.length) return found;
    var shown = doc.querySelector(".picture img[src]");
    if (shown && !shown.closest("a")) {
      var src = absolute(shown.getAttribute("src"), base);
      found.push({ href: src, thumb: src, link: doc === document ? shown : null, page: page,
                   caption: plain((doc.querySelector("[data-gvr-caption]") || {}).textContent) });
    }
    return found;
  }

  // A script slideshow's pictures, from the arrays its script made.
  function slideshowPictures() {
    var pictures = window.Galvora_imgarray;
    if (!pictures || !pictures.length) return [];
    var links = window.Galvora_lnkarray || [];
    var captions = window.Galvora_comarray || [];
    var parser = new DOMParser();
    return Array.prototype.map.call(pictures, function (picture, i) {
      var thumb = picture.image_item.src;
      var caption = plain(parser.parseFromString("<p>" + (captions[i] || ""), "text/html").body.textContent);
      return { href: links[i] ? absolute(links[i], location.href) : thumb, thumb: thumb, caption: caption, page: location.href };
    });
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
    ui.frame = element("div", "gvr-viewer-frame", ui.stage);
    ui.thumb = element("img", "gvr-viewer-thumb", ui.frame);
    ui.thumb.alt = "";
    ui.thumb.setAttribute("aria-hidden", "true");
    ui.img = element("img", "gvr-viewer-img", ui.frame);
    ui.img.addEventListener("load", onPictureLoad);
    ui.img.addEventListener("error", onPictureError);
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
    listenForGestures();
    window.addEventListener("resize", function () { if (!ui.root.hidden) layout(); });
  }

  function hashFor(index) { return "#bild-" + (index + 1); }

  // ---- Sizes: the smallest the screen needs, else the largest there is ----

  function sizesOf(item) {
    var m = SIZE.exec(item.href);
    if (!m) return [{ letter: "", src: item.href }];
    // Size A is on the page already: where it is enough, it costs nothing.
    return ["a", "b", "c"].filter(function (letter) { return letter === m[3] || !missing[letter]; })
      .map(function (letter) { return { letter: letter, src: (m[1] || "") + m[2] + letter + m[4] + m[5] }; });
  }

  // Pixels the picture needs across, at the screen's pixel ratio and zoom.
  function needed() { return fit.room * (window.devicePixelRatio || 1) * view.scale; }

  function choose(item, largest) {
    var sizes = sizesOf(item);
    if (largest) return sizes[sizes.length - 1];
    for (var i = 0; i < sizes.length; i++) {
      if (!tooSmall[sizes[i].letter]) return sizes[i];
    }
    return sizes[sizes.length - 1];
  }

  function load(size) {
    ui.img.dataset.letter = size.letter;
    if (ui.img.getAttribute("src") === size.src) return;
    ui.img.classList.remove("gvr-shown");
    ui.img.src = size.src;
    if (ui.img.complete && ui.img.naturalWidth) onPictureLoad();
  }

  function onPictureLoad() {
    ui.img.classList.add("gvr-shown");
    ui.root.classList.remove("gvr-loading");
    if (view.scale === 1) layout();
    var letter = ui.img.dataset.letter;
    if (letter && ui.img.naturalWidth < needed() * 0.9) {
      tooSmall[letter] = true;
      var better = choose(items[current]);
      if (better.letter !== letter) load(better);
    }
  }

  // A size the project did not make: never asked for again; the link's own picture stands.
  function onPictureError() {
    var letter = ui.img.dataset.letter;
    var item = items[current];
    if (!item || !letter || ui.img.getAttribute("src") === item.href) return;
    missing[letter] = true;
    load({ letter: "", src: item.href });
  }

  // ---- Layout and zoom ----

  function aspect() {
    var source = ui.img.naturalWidth ? ui.img : ui.thumb;
    return source.naturalWidth ? source.naturalWidth / source.naturalHeight : 4 / 3;
  }

  function layout() {
    var w = ui.stage.clientWidth;
    var h = ui.stage.clientHeight;
    var a = aspect();
    var room = Math.min(w, h * a);
    // Never larger than the picture itself, as a browser shows a picture.
    var width = ui.img.naturalWidth ? Math.min(room, ui.img.naturalWidth) : room;
    fit = { room: room, width: width, height: width / a, left: (w - width) / 2, top: (h - width / a) / 2 };
    ui.frame.style.width = fit.width + "px";
    ui.frame.style.height = fit.height + "px";
    place(0, 0);
  }

  function place(dx, dy) {
    var x = fit.left + view.x + dx;
    var y = fit.top + view.y + dy;
    ui.frame.style.transform = "translate(" + x + "px, " + y + "px) scale(" + view.scale + ")";
  }

  // Zooms to `scale` keeping the stage point (px, py) where it is.
  function zoomTo(scale, px, py) {
    scale = Math.max(1, Math.min(scale, 6));
    var fx = px - fit.left - view.x;
    var fy = py - fit.top - view.y;
    view.x -= fx * (scale / view.scale - 1);
    view.y -= fy * (scale / view.scale - 1);
    view.scale = scale;
    if (scale === 1) view.x = view.y = 0;
    clamp();
    ui.root.classList.toggle("gvr-zoomed", scale > 1);
    place(0, 0);
    if (scale > 1) load(choose(items[current], true));
  }

  // A zoomed picture is never dragged so far that the stage shows an empty side.
  function clamp() {
    var w = fit.width * view.scale;
    var h = fit.height * view.scale;
    var sw = ui.stage.clientWidth;
    var sh = ui.stage.clientHeight;
    var limit = function (pos, size, room, base) {
      if (size <= room) return (room - size) / 2 - base;
      return Math.min(-base, Math.max(room - size - base, pos));
    };
    view.x = limit(view.x, w, sw, fit.left);
    view.y = limit(view.y, h, sh, fit.top);
  }

  function toggleZoom(px, py) {
    if (view.scale > 1) return zoomTo(1, px, py);
    var full = ui.img.naturalWidth ? ui.img.naturalWidth / (window.devicePixelRatio || 1) / fit.width : 2.5;
    zoomTo(Math.max(2.5, Math.min(full, 4)), px, py);
  }

  // ---- Showing a picture ----

  // The texts that name the picture at `index` of `items`.
  function label(index) {
    var item = items[index];
    var count = "Bild " + (index + 1) + " von " + items.length;
    ui.img.alt = item.caption || count;
    ui.caption.textContent = item.caption;
    ui.counter.textContent = (index + 1) + " / " + items.length;
    ui.counter.setAttribute("aria-label", count);
    ui.link.href = hashFor(index);
    ui.prev.hidden = ui.next.hidden = items.length < 2;
  }

  function show(index) {
    if (!ui) build();
    var item = items[index];
    var opening = ui.root.hidden;
    current = index;
    view = { scale: 1, x: 0, y: 0 };
    ui.root.classList.remove("gvr-zoomed");
    label(index);
    if (opening) {
      returnFocus = item.link;
      document.documentElement.classList.add("gvr-viewer-open");
      ui.root.hidden = false;
      setInert(true);
      ui.close.focus();
    }
    // The thumbnail at once, scaled up, until the picture is there.
    ui.img.removeAttribute("src");
    ui.img.classList.remove("gvr-shown");
    ui.thumb.src = item.thumb || item.href;
    ui.root.classList.add("gvr-loading");
    layout();
    load(choose(item));
    layout();
    preload(index - 1);
    preload(index + 1);
  }

  function preload(index) {
    if (index < 0 || index >= items.length) return;
    new Image().src = choose(items[index]).src;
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
    var shown = items[current];
    current = -1;
    if (typeof window.Galvora_update === "function" && shown && window.Galvora_imgarray) {
      window.Galvora_pic = items.indexOf(shown);
      window.Galvora_update();
    }
    if (returnFocus) returnFocus.focus();
  }

  // Opening adds a history entry, so Back closes the viewer.
  function open(index) {
    requestAlbum();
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

  // ---- Gestures: the picture follows the finger ----

  function animate(dx, dy, opacity, then) {
    ui.frame.classList.add("gvr-moving");
    ui.frame.style.opacity = opacity;
    place(dx, dy);
    setTimeout(function () {
      ui.frame.classList.remove("gvr-moving");
      if (then) then();
    }, 230);
  }

  function listenForGestures() {
    var pointers = {};
    var gesture = null;
    var lastTap = null;
    var stagePoint = function (e) {
      var r = ui.stage.getBoundingClientRect();
      return { x: e.clientX - r.left, y: e.clientY - r.top };
    };
    var both = function () { return Object.keys(pointers).map(function (id) { return pointers[id]; }); };

    ui.stage.addEventListener("pointerdown", function (e) {
      if (e.button > 0) return;
      ui.stage.setPointerCapture(e.pointerId);
      pointers[e.pointerId] = stagePoint(e);
      var p = both();
      if (p.length === 2) {
        gesture = { kind: "pinch", distance: Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y), scale: view.scale };
      } else if (p.length === 1) {
        gesture = { kind: "drag", start: p[0], x: view.x, y: view.y, time: Date.now(), moved: false };
      }
    });

    ui.stage.addEventListener("pointermove", function (e) {
      if (!pointers[e.pointerId] || !gesture) return;
      pointers[e.pointerId] = stagePoint(e);
      var p = both();
      if (gesture.kind === "pinch" && p.length === 2) {
        var distance = Math.hypot(p[0].x - p[1].x, p[0].y - p[1].y);
        zoomTo(gesture.scale * distance / gesture.distance, (p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2);
        return;
      }
      if (gesture.kind !== "drag") return;
      var dx = p[0].x - gesture.start.x;
      var dy = p[0].y - gesture.start.y;
      if (Math.abs(dx) + Math.abs(dy) > 8) gesture.moved = true;
      if (view.scale > 1) {
        view.x = gesture.x + dx;
        view.y = gesture.y + dy;
        clamp();
        place(0, 0);
      } else if (Math.abs(dx) >= Math.abs(dy)) {
        place(dx, 0);
      } else if (dy > 0) {
        ui.frame.style.opacity = Math.max(0.3, 1 - dy / 400);
        place(0, dy);
      }
      gesture.dx = dx;
      gesture.dy = dy;
    });

    var end = function (e) {
      if (!pointers[e.pointerId]) return;
      delete pointers[e.pointerId];
      var g = gesture;
      if (!g) return;
      if (g.kind === "pinch") {
        if (!both().length) gesture = null;
        return;
      }
      gesture = null;
      var point = stagePoint(e);
      if (!g.moved) return tap(point, e);
      if (view.scale > 1) return;
      var dx = g.dx || 0;
      var dy = g.dy || 0;
      var quick = Date.now() - g.time < 300;
      if (Math.abs(dx) > Math.abs(dy) && (Math.abs(dx) > ui.stage.clientWidth / 4 || (quick && Math.abs(dx) > 40)) && items.length > 1) {
        var sign = dx < 0 ? 1 : -1;
        return animate(-sign * ui.stage.clientWidth, 0, 0, function () {
          step(sign);
          ui.frame.style.opacity = 0;
          place(sign * ui.stage.clientWidth / 3, 0);
          requestAnimationFrame(function () { animate(0, 0, 1); });
        });
      }
      if (dy > 120 || (quick && dy > 60)) return close();
      animate(0, 0, 1);
    };
    ui.stage.addEventListener("pointerup", end);
    ui.stage.addEventListener("pointercancel", end);

    // A double tap zooms around the point, a tap beside the picture closes.
    var tap = function (point, e) {
      var now = Date.now();
      if (lastTap && now - lastTap.time < 320 && Math.hypot(point.x - lastTap.x, point.y - lastTap.y) < 40) {
        lastTap = null;
        return toggleZoom(point.x, point.y);
      }
      lastTap = { x: point.x, y: point.y, time: now };
      if (e.target === ui.stage && view.scale === 1) {
        setTimeout(function () { if (lastTap && lastTap.time === now) close(); }, 330);
      }
    };

    ui.stage.addEventListener("wheel", function (e) {
      e.preventDefault();
      var p = stagePoint(e);
      zoomTo(view.scale * Math.exp(-e.deltaY * (e.deltaMode === 1 ? 0.05 : 0.002)), p.x, p.y);
    }, { passive: false });
  }

  // ---- The album's other pages (served sites only) ----

  // This page's number and the numbers of the album's pages, from its pager.
  function albumPages() {
    var here = PAGE.exec(location.pathname);
    if (!here) return [];
    var low = +here[3];
    var high = low;
    Array.prototype.forEach.call(document.querySelectorAll(PAGER), function (el) {
      var link = el.closest("a");
      var m = link && PAGE.exec(new URL(link.getAttribute("href"), location.href).pathname);
      if (!m || m[2] !== here[2] || m[1] !== here[1]) return;
      low = Math.min(low, +m[3]);
      high = Math.max(high, +m[3]);
    });
    var pages = [];
    for (var k = low; k <= high && pages.length < 2000; k++) {
      var number = String(k);
      while (number.length < here[3].length || number.length < 5) number = "0" + number;
      pages.push({ number: k, url: new URL(here[1] + here[2] + number + ".htm", location.href).href, current: k === +here[3] });
    }
    return pages;
  }

  function fetchPage(page) {
    return fetch(page.url).then(function (response) {
      if (!response.ok) throw new Error(response.status);
      return response.text();
    }).then(function (html) {
      var doc = new DOMParser().parseFromString(html, "text/html");
      return picturesIn(doc, page.url, page.url);
    });
  }

  // Reads the album's pages a few at a time; resolves with the whole list, or
  // with this page's own when any page cannot be read.
  function loadAlbum(own) {
    var pages = albumPages();
    if (pages.length < 2 || !/^https?:$/.test(location.protocol) || !window.fetch) return Promise.resolve(null);
    var lists = [];
    var next = 0;
    var worker = function () {
      if (next >= pages.length) return Promise.resolve();
      var i = next++;
      var page = pages[i];
      var read = page.current ? Promise.resolve(own) : fetchPage(page);
      return read.then(function (list) { lists[i] = list; return worker(); });
    };
    return Promise.all([worker(), worker(), worker()]).then(function () {
      var all = [];
      var at = 0;
      lists.forEach(function (list, i) {
        if (pages[i].current) at = all.length;
        all = all.concat(list);
      });
      return { items: all, offset: at };
    }).catch(function () { return null; });
  }

  // The album's list replaces the page's, also while the viewer is open.
  function adopt(album, own) {
    var shown = items[current];
    items = album.items;
    offset = album.offset;
    own.forEach(function (item, i) { items[offset + i].link = item.link; });
    if (current < 0 || !shown) return;
    current = Math.max(0, items.indexOf(shown));
    label(current);
    try {
      history.replaceState(history.state, "", hashFor(current));
    } catch (e) { /* the address keeps the page's number */ }
  }

  var pageItems = null;  // this page's own pictures, while the album is not read
  function requestAlbum() {
    var own = pageItems;
    if (!own) return Promise.resolve(null);
    pageItems = null;
    return loadAlbum(own).then(function (album) {
      if (album) adopt(album, own);
      return album;
    });
  }

  function openHref(href) {
    var target = new URL(href, location.href).href;
    for (var i = offset; i < items.length; i++) {
      if (items[i].href === target) return open(i);
    }
    for (var j = 0; j < items.length; j++) {
      if (items[j].href === target) return open(j);
    }
    window.open(href, "_blank");
  }

  function openShown() {
    return open(window.Galvora_imgarray ? (window.Galvora_pic || 0) : offset);
  }

  // A picture without a link (a slide page, a script slideshow) opens the viewer too.
  function takeOverPicture() {
    var shown = document.getElementById("Galvora_Image") || document.querySelector(".picture img[src]");
    if (!shown || shown.closest("a")) return;
    shown.style.cursor = "zoom-in";
    shown.tabIndex = 0;
    shown.setAttribute("role", "button");
    shown.addEventListener("click", openShown);
    shown.addEventListener("keydown", function (e) {
      if (e.key === "Enter" || e.key === " ") {
        e.preventDefault();
        openShown();
      }
    });
  }

  function start() {
    var script = slideshowPictures();
    var own = script.length ? script : picturesIn(document, location.href, location.href);
    items = own;
    offset = 0;
    if (!items.length) return;
    window.Galvora_openimg = script.length ? openShown : openHref;
    Object.defineProperty(window.Galvora_openimg, "name", { value: "openHref" });
    window.GalvoraOpenWin = openHref;
    takeOverPicture();
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("popstate", follow);
    window.addEventListener("hashchange", follow);
    if (script.length) return follow();
    // A few album pages are read at once; a long row of slide pages only
    // when the viewer opens or the address names a picture.
    var waiting = HASH.test(location.hash);
    pageItems = own;
    if (waiting || albumPages().length <= 12) requestAlbum().then(function () { if (waiting) follow(); });
    if (!waiting || !/^https?:$/.test(location.protocol)) follow();
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
