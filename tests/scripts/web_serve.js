// web_serve.js -- scripts/web-serve.js as a browser meets it: which files
// come gzipped for which Accept-Encoding, that every body is the file once
// unpacked, that the caching headers stay as they were, and that each file
// is compressed once, again only when it changes on disk. Prints one line per
// case and exits 1 on the first wrong answer.
//
//   node tests/scripts/web_serve.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

// Counts the compressions the server makes (it calls zlib.gzipSync).
let compressions = 0;
const gzipSync = zlib.gzipSync;
zlib.gzipSync = (...args) => { compressions++; return gzipSync(...args); };
const { serve } = require('../../scripts/web-serve.js');

const IMMUTABLE = 'max-age=31536000, immutable';
// A folder shaped as scripts/web.sh stages it, with bodies gzip shrinks.
const FILES = {
  'index.html': Buffer.from('<!doctype html><p>Vexmora</p>\n'.repeat(200)),
  'vexmora.0123456789abcdef.js': Buffer.from('console.log("frame");\n'.repeat(500)),
  'vexmora.0123456789abcdef.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(20000, 7)]),
  'vexmora.0123456789abcdef.data': Buffer.alloc(20000, 9),
  'icon.png': Buffer.alloc(3000, 1),
};

function get(port, name, acceptEncoding, method = 'GET') {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    const req = http.request({ host: '127.0.0.1', port, path: '/' + name, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

// [file, Accept-Encoding (undefined: none sent), gzipped?]
const CASES = [
  ['index.html', 'gzip, deflate, br', true],
  ['vexmora.0123456789abcdef.js', 'gzip', true],
  ['vexmora.0123456789abcdef.wasm', 'br, gzip;q=0.5', true],
  ['vexmora.0123456789abcdef.wasm', '*', true],
  ['vexmora.0123456789abcdef.wasm', undefined, false],
  ['vexmora.0123456789abcdef.wasm', 'identity', false],
  ['vexmora.0123456789abcdef.wasm', 'gzip;q=0', false],
  ['vexmora.0123456789abcdef.js', 'br', false],
  ['vexmora.0123456789abcdef.data', 'gzip', false],
  ['icon.png', 'gzip', false],
];

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vexmora-serve-'));
  for (const [name, body] of Object.entries(FILES)) fs.writeFileSync(path.join(folder, name), body);
  const server = await serve(folder, 0);
  const port = server.address().port;
  try {
    for (const [name, accept, gzip] of CASES) {
      const what = `${name}, Accept-Encoding ${accept === undefined ? '(none)' : JSON.stringify(accept)}`;
      const res = await get(port, name, accept);
      assert.strictEqual(res.status, 200, what);
      assert.strictEqual(res.headers['content-encoding'], gzip ? 'gzip' : undefined, `${what}: Content-Encoding`);
      assert.strictEqual(Number(res.headers['content-length']), res.body.length, `${what}: Content-Length`);
      const compressible = /\.(html|js|wasm)$/.test(name);
      assert.strictEqual(res.headers['vary'], compressible ? 'Accept-Encoding' : undefined, `${what}: Vary`);
      assert.strictEqual(res.headers['cache-control'], /\.[0-9a-f]{16}\./.test(name) ? IMMUTABLE : 'no-cache',
                         `${what}: Cache-Control`);
      const body = gzip ? zlib.gunzipSync(res.body) : res.body;
      assert.ok(body.equals(FILES[name]), `${what}: the body is not the file`);
      if (gzip) assert.ok(res.body.length < FILES[name].length / 4, `${what}: ${res.body.length} bytes, hardly smaller`);
      console.log(`ok: ${what} -> ${gzip ? 'gzip' : 'as is'}, ${res.body.length} bytes`);
    }

    // HEAD: the headers a GET would have, no body.
    const head = await get(port, 'vexmora.0123456789abcdef.wasm', 'gzip', 'HEAD');
    const full = await get(port, 'vexmora.0123456789abcdef.wasm', 'gzip');
    assert.strictEqual(head.headers['content-encoding'], 'gzip');
    assert.strictEqual(head.headers['content-length'], full.headers['content-length']);
    assert.strictEqual(head.body.length, 0);
    console.log('ok: HEAD has the gzipped length and no body');

    // Three files were compressed, each once, whatever the requests since.
    assert.strictEqual(compressions, 3, 'compressions after the cases');
    console.log('ok: html, js and wasm compressed once each over', CASES.length + 2, 'requests');

    // A new index.html under the same name: compressed again, sent new.
    const next = Buffer.from('<!doctype html><p>Vexmora, next version</p>\n'.repeat(200));
    fs.writeFileSync(path.join(folder, 'index.html'), next);
    const res = await get(port, 'index.html', 'gzip');
    assert.ok(zlib.gunzipSync(res.body).equals(next), 'index.html after the update');
    assert.strictEqual(compressions, 4, 'compressions after the update');
    console.log('ok: a changed file is compressed again and sent as it is now');
  } finally {
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`FAIL: ${e.message}`);
  process.exit(1);
});
