/* Galvora slideshow player for slideshows made of one page per picture: a
   play/pause button that moves on to the next page after the display time,
   across pages, until it is paused. The state travels in the address
   (#play), so a shared or bookmarked link plays too. After the last page the
   show starts again at the first. Without scripts the button stays hidden
   and the page links work as they are. */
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

  function start() {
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
