/* Galvora script slideshows load only what they show. The generated
   slideshow script makes an Image of every picture when the page opens,
   which fetches the whole show at once. Loaded (not deferred) before it, this
   script lends it stand-ins that only keep the address; once the document is
   parsed, the generated script has run: the page gets its images back, and
   from then on the shown picture's neighbours are fetched as the show moves. */
(function () {
  "use strict";

  var RealImage = window.Image;
  var fetched = {};
  var ready = false;

  function Address() { this.address = ""; }
  Object.defineProperty(Address.prototype, "src", {
    get: function () { return this.address; },
    set: function (value) { this.address = new URL(value, document.baseURI).href; }
  });

  function fetchAhead(index) {
    var pictures = window.Galvora_imgarray || [];
    var n = pictures.length;
    if (!n) return;
    var item = pictures[((index % n) + n) % n];
    var src = item && item.image_item && item.image_item.src;
    if (!src || fetched[src]) return;
    fetched[src] = new RealImage();
    fetched[src].src = src;
  }

  function around() {
    var at = window.Galvora_pic || 0;
    [at, at + 1, at - 1].forEach(fetchAhead);
  }

  window.Image = function () { return new Address(); };

  function start() {
    if (ready) return;
    ready = true;
    window.Image = RealImage;
    if (typeof window.Galvora_update !== "function") return;
    var update = window.Galvora_update;
    window.Galvora_update = function () {
      update.apply(this, arguments);
      around();
    };
    if (document.readyState === "complete") around();
    else window.addEventListener("load", around);
  }

  document.addEventListener("DOMContentLoaded", start);
})();
