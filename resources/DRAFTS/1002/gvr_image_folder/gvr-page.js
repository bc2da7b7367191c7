/* Galvora page helper, loaded by every template: gives each picture a text
   alternative (its caption, else "Bild N von M") and each picture button a
   name where the generated tag has none, and keeps them right while a script
   slideshow changes its picture. The generated tags stay as the program
   writes them; without scripts the pages work as they are. */
(function () {
  "use strict";

  // Buttons of the control sets in own pages, named by their action or picture.
  var ACTIONS = {
    Galvora_stop: "Diashow anhalten", Galvora_play: "Diashow abspielen", Galvora_gofirst: "Erstes Bild",
    Galvora_goback: "Vorheriges Bild", Galvora_gonext: "N\u00E4chstes Bild", Galvora_golast: "Letztes Bild"
  };
  var BUTTONS = {
    "home.gif": "Startseite", "first.gif": "Erste Seite", "rev.gif": "Vorherige Seite", "for.gif": "N\u00E4chste Seite",
    "last.gif": "Letzte Seite", "up.gif": "\u00DCbergeordnetes Album", "pause.gif": "Diashow anhalten",
    "back.gif": "Vorheriges Bild", "next.gif": "N\u00E4chstes Bild", "play.gif": "Diashow abspielen"
  };

  function plain(text) {
    return (text || "").replace(/\u00A0/g, " ").replace(/\s+/g, " ").trim();
  }

  function fileName(img) {
    var src = img.getAttribute("src") || "";
    return src.slice(src.lastIndexOf("/") + 1).toLowerCase();
  }

  function isPicture(img) {
    var src = img.getAttribute("src") || "";
    return !/(^|\/)_(gvr|ctrl)_\d+\//.test(src) && !/(^|\/)gvr_image_folder\//.test(src);
  }

  // "N/M" as the page shows it (slide pages and script slideshows), or null.
  function counter() {
    var el = document.getElementById("Galvora_Counter") || document.querySelector(".counter, .where");
    var match = el ? /(\d+)\s*\/\s*(\d+)/.exec(el.textContent) : null;
    return match ? { n: +match[1], m: +match[2] } : null;
  }

  // The caption that belongs to `img`: its cell's, the page's single one, or
  // in an own page the row below the picture.
  function captionOf(img, single) {
    var item = img.closest("[data-gvr-item]");
    var el = item ? item.querySelector("[data-gvr-caption]") : null;
    if (!el && single) el = document.getElementById("Galvora_Comment") || document.querySelector("[data-gvr-caption]");
    if (el) return plain(el.textContent);
    var row = img.closest("tr");
    var next = row && row.nextElementSibling;
    if (single && next && !next.querySelector("img, table")) return plain(next.textContent);
    return "";
  }

  function nameButton(img) {
    var link = img.closest("a");
    var action = link && /Galvora_\w+/.exec(link.getAttribute("onclick") || "");
    img.alt = (action && ACTIONS[action[0]]) || BUTTONS[fileName(img)] || "";
  }

  function describe() {
    var pictures = [];
    Array.prototype.forEach.call(document.images, function (img) {
      if (img.hasAttribute("alt") && img.id !== "Galvora_Image") return;
      if (!isPicture(img)) {
        if (fileName(img) === "folder.gif") img.alt = "";
        else nameButton(img);
        return;
      }
      pictures.push(img);
    });
    var count = counter();
    pictures.forEach(function (img, i) {
      var caption = captionOf(img, pictures.length === 1);
      var n = count && pictures.length === 1 ? count.n : i + 1;
      var m = count && pictures.length === 1 ? count.m : pictures.length;
      img.alt = caption || "Bild " + n + " von " + m;
    });
  }

  // A script slideshow changes the picture, then its caption and counter.
  function follow(img) {
    new MutationObserver(function () {
      var count = counter();
      var caption = plain((document.getElementById("Galvora_Comment") || {}).textContent);
      img.alt = caption || (count ? "Bild " + count.n + " von " + count.m : "Bild");
    }).observe(document.body, { subtree: true, childList: true, characterData: true,
                                attributes: true, attributeFilter: ["src"] });
  }

  function start() {
    describe();
    var shown = document.getElementById("Galvora_Image");
    if (shown) follow(shown);
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
