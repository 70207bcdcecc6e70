// web-serve.js -- serve a folder of static files on 127.0.0.1 (loopback
// only), as a web host would: the right types, nothing outside the folder,
// the caching a host sets up for files named after their content
// (name.<16 hex digits>.ext): those are kept by the browser for good, every
// other file (index.html) is asked for again each time; and html, js and
// wasm gzipped for a browser that accepts it (Content-Encoding: gzip, with
// Vary: Accept-Encoding), as common static hosts send them. The data
// package and images go as they are: gzip gains little on them.
//
//   node scripts/web-serve.js <folder> [port]   port 0 picks a free one
// Prints "Serving <folder> at http://127.0.0.1:<port>/" once it listens.
// The browser tests use it as a module: require(...).serve(folder, port);
// server.vexmoraFolder may be changed while it runs (a new version uploaded).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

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
const GZIPPED = new Set(['.html', '.js', '.wasm']);

// Does an Accept-Encoding header take gzip? "gzip" or "*" listed without
// q=0 (RFC 9110); an absent header takes only the file as it is.
function acceptsGzip(header) {
  if (!header) return false;
  return header.split(',').some((part) => {
    const [coding, ...params] = part.trim().toLowerCase().split(';').map((x) => x.trim());
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = params.find((x) => x.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Each file is compressed once: the gzipped copy is kept beside the bytes it
// was made from, and made again only when the file on disk changes (a new
// version uploaded under the same name, as index.html is). Level 9, as a
// host that compresses ahead of time would: it costs once, not per request.
const gzipCache = new Map();
function gzipped(file, body) {
  const kept = gzipCache.get(file);
  if (kept && kept.body.equals(body)) return kept.gz;
  const gz = zlib.gzipSync(body, { level: 9 });
  gzipCache.set(file, { body, gz });
  return gz;
}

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
      const ext = path.extname(file);
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': HASHED.test(file) ? 'max-age=31536000, immutable' : 'no-cache',
      };
      if (GZIPPED.has(ext)) {
        headers['Vary'] = 'Accept-Encoding';
        if (acceptsGzip(req.headers['accept-encoding'])) {
          body = gzipped(file, body);
          headers['Content-Encoding'] = 'gzip';
        }
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.vexmoraFolder = folder;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve, acceptsGzip };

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
