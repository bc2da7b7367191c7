// Serves a folder over HTTP on a free loopback port, as a web space would:
// the browser tests and the page figures need pages that are served, since
// a page opened from file:// may not read its neighbours. Each request is
// logged, so a check can tell what a page fetched.
"use strict";

const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".htm": "text/html; charset=utf-8", ".html": "text/html; charset=utf-8", ".css": "text/css",
  ".js": "text/javascript", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".png": "image/png",
  ".gif": "image/gif", ".bmp": "image/bmp", ".tif": "image/tiff",
};

// Resolves with { url, requests, close() }; `url` ends in "/".
function serve(root) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests.push(name);
    const file = path.join(root, name);
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: "http://127.0.0.1:" + server.address().port + "/",
    requests,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

module.exports = { serve };
