/* Galvora slideshow player for slideshows made of one page per picture: a
   play/pause button that moves on to the next page after the display time,
   across pages, until it is paused. The state travels in the address
   (#play), so a shared or bookmarked link plays too. After the last page the
   show starts again at the first. The next page's picture is fetched ahead,
   so the step is quick, and a swipe on the picture steps as the arrows do.
   Without scripts the button stays hidden and the page links work as they
   are. */
(function () {
  "use strict";

  // These templates lock the display time at the program's 5000 ms; a draft
  // may name another one in data-gvr-duration on the button.
  var DEFAULT_DURATION = 5000;
  var timer = 0;
  var playing = false;
  var control = null;

  // The page that comes next: the next link, or the first page after the last.
  function nextPage() {
    var next = document.querySelector('a[rel="next"]');
    if (next && next.getAttribute("href") !== "#") return next.href;
    var first = document.querySelector('a[data-gvr-nav="first"]');
    return first && first.href !== location.href.split("#")[0] ? first.href : "";
  }

  function duration() {
    var value = parseInt(control.getAttribute("data-gvr-duration"), 10);
    return value > 0 ? value : DEFAULT_DURATION;
  }

  function setAddress(hash) {
    try {
      history.replaceState(history.state, "", location.pathname + location.search + hash);
    } catch (e) {
      location.replace(hash || "#");
    }
  }

  function show() {
    control.setAttribute("aria-pressed", playing ? "true" : "false");
    control.title = playing ? "Diashow anhalten (Leertaste)" : "Diashow abspielen (Leertaste)";
    control.textContent = playing ? "\u275A\u275A Anhalten" : "\u25B6 Diashow";
  }

  // Waits while the picture still loads or the picture viewer is open.
  function tick() {
    var picture = document.querySelector(".picture img");
    var busy = document.documentElement.classList.contains("gvr-viewer-open") || (picture && !picture.complete);
    if (busy) {
      timer = setTimeout(tick, 500);
      return;
    }
    var target = nextPage();
    if (!target) return pause();
    location.href = target + "#play";
  }

  function play() {
    var target = nextPage();
    if (!target) return;
    playing = true;
    setAddress("#play");
    show();
    clearTimeout(timer);
    timer = setTimeout(tick, duration());
  }

  function pause() {
    playing = false;
    clearTimeout(timer);
    if (location.hash === "#play") setAddress("");
    show();
  }

  function toggle() {
    if (playing) pause();
    else play();
  }

  function onKey(e) {
    if (e.key !== " " || e.altKey || e.ctrlKey || e.metaKey) return;
    if (document.documentElement.classList.contains("gvr-viewer-open")) return;
    var tag = e.target.tagName;
    if (tag === "BUTTON" || tag === "A" || tag === "INPUT" || tag === "TEXTAREA") return;
    e.preventDefault();
    toggle();
  }

  // The next page, and on a served site its picture too, fetched ahead.
  function fetchAhead() {
    var target = nextPage();
    if (!target) return;
    var hint = document.createElement("link");
    hint.rel = "prefetch";
    hint.href = target;
    document.head.appendChild(hint);
    if (!/^https?:$/.test(location.protocol) || !window.fetch) return;
    fetch(target).then(function (response) { return response.text(); }).then(function (html) {
      var doc = new DOMParser().parseFromString(html, "text/html");
      var picture = doc.querySelector(".picture img[src]");
      if (picture) new Image().src = new URL(picture.getAttribute("src"), target).href;
    }).catch(function () {});
  }

  // A horizontal swipe on the page steps to the next or the previous page;
  // the viewer, when open, has its own.
  function listenForSwipes() {
    var start = null;
    document.addEventListener("touchstart", function (e) {
      start = e.touches.length === 1 ? { x: e.touches[0].clientX, y: e.touches[0].clientY, t: Date.now() } : null;
    }, { passive: true });
    document.addEventListener("touchend", function (e) {
      if (!start || e.changedTouches.length !== 1) return;
      if (document.documentElement.classList.contains("gvr-viewer-open")) return;
      if (window.visualViewport && window.visualViewport.scale > 1.01) return;
      var dx = e.changedTouches[0].clientX - start.x;
      var dy = e.changedTouches[0].clientY - start.y;
      var quick = Date.now() - start.t < 600;
      start = null;
      if (!quick || Math.abs(dx) < 60 || Math.abs(dx) < 2 * Math.abs(dy)) return;
      var link = document.querySelector('a[rel="' + (dx < 0 ? "next" : "prev") + '"]');
      if (link && link.getAttribute("href") !== "#") location.href = link.href;
    });
  }

  function start() {
    fetchAhead();
    listenForSwipes();
    control = document.querySelector("[data-gvr-play]");
    if (!control || !nextPage()) return;
    control.hidden = false;
    control.addEventListener("click", toggle);
    document.addEventListener("keydown", onKey);
    show();
    if (location.hash === "#play") play();
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
