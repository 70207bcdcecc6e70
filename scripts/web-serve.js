// web-serve.js -- serve a folder of static files on 127.0.0.1 (loopback
// only), as a web host would: the right types, nothing outside the folder,
// and the caching a host sets up for files named after their content
// (name.<16 hex digits>.ext): those are kept by the browser for good, every
// other file (index.html) is asked for again each time.
//
//   node scripts/web-serve.js <folder> [port]   port 0 picks a free one
// Prints "Serving <folder> at http://127.0.0.1:<port>/" once it listens.
// The browser tests use it as a module: require(...).serve(folder, port);
// server.vexmoraFolder may be changed while it runs (a new version uploaded).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

const HASHED = /\.[0-9a-f]{16}\.[a-z]+$/;

function serve(folder, port) {
  const server = http.createServer((req, res) => {
    const root = path.resolve(server.vexmoraFolder);
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': HASHED.test(file) ? 'max-age=31536000, immutable' : 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.vexmoraFolder = folder;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node scripts/web-serve.js <folder> [port]');
    process.exit(2);
  }
  serve(folder, Number(process.argv[3] || 8000)).then((server) => {
    console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
  }, (err) => {
    console.error(`web-serve: ${err.message}`);
    process.exit(1);
  });
}
