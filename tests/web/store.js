// store.js -- the browser build's files, store and crashes, in Debian's
// Chromium: one browser profile, one page, loaded again and again from a
// server set up as a web host is (scripts/web-serve.js). It writes down what
// it saw and judges nothing; test_browser_storage.cpp judges.
//
//   node tests/web/store.js <site folder> <build folder> <results folder>
//
// In order, with what the page fetches noted throughout: a best of 500
// written and kept by hiding the page; IndexedDB blocked, then an IndexedDB
// that answers only after 5 s (each run tries to store a best of 3); the
// reload that finds 500 still; the same page with no network at all, a game
// played there to its end (the service worker's copy); an update to a second
// version (the same wasm, another boot data part, made here from data/ plus
// one file), online again, with the first version's cache dropped; a crash
// in the middle of a game; a damaged best-score file, a lost game, the
// game-over screen and the menu (last: a game that cannot read the file
// stops the script). The results folder gets results.json,
// console.txt ("<phase> <type>: <text>"), errors.txt ("<phase> <error>")
// and <step>-<n>.png canvas frames; results.requests lists what the server
// was asked, by the page and by its worker alike.
'use strict';
const crypto = require('crypto');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchProfile, sleep } = require('./chromium.js');
const { serve } = require('../../scripts/web-serve.js');

const ROOT = path.resolve(__dirname, '../..');
const UPDATE_FILE = 'vexmora-update.txt';
const UPDATE_TEXT = 'the second version\n';
const BEST_500 = '{"hiscore":500,"name":"Unnamed"}';
const BEST_3 = '{"hiscore":3,"name":"Unnamed"}';
const DAMAGED = '{"hiscore":12';
const IGNORED = 'High score file userdata.kdat ignored: ';
const NEW_LOG = '=========== New Log';

// In the page, before its own scripts: ?idb=blocked makes every IndexedDB
// open fail as a browser that blocks storage does; ?idb=late makes the first
// one answer only after 5 s; both note when that open was asked
// (__vxOpenAt), and every page notes when the boot screen, which waits for
// the store, started (__vxBootAt). window.__vxThrowOnce makes the next canvas
// copy throw.
function pageHooks() {
  const print = console.log;
  console.log = function (...args) {
    if (window.__vxBootAt === undefined && String(args[0]).includes('Initialized StartGameState!')) {
      window.__vxBootAt = performance.now();
    }
    return print.apply(this, args);
  };
  window.__vxThrowOnce = false;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.__vxThrowOnce) {
      window.__vxThrowOnce = false;
      throw new Error('the canvas failed once (test)');
    }
    return put.apply(this, args);
  };
  const mode = new URLSearchParams(location.search).get('idb');
  if (!mode) return;
  const open = IDBFactory.prototype.open;
  let first = true;
  IDBFactory.prototype.open = function (...args) {
    if (mode === 'late' && !first) return open.apply(this, args);
    first = false;
    window.__vxOpenAt = performance.now();
    const req = { result: undefined, error: null, readyState: 'pending' };
    const answer = (kind, event, real) => {
      req.readyState = 'done';
      try { req.result = real.result; } catch (e) { /* no result on an error */ }
      req.error = real.error;
      if (req[kind]) req[kind].call(req, event);
    };
    if (mode === 'blocked') {
      setTimeout(() => answer('onerror', { target: req, preventDefault() {} },
                              { error: new DOMException('The user denied permission to access the database.', 'UnknownError') }), 10);
    } else {
      setTimeout(() => {
        const real = open.apply(indexedDB, args);
        for (const kind of ['onsuccess', 'onerror', 'onupgradeneeded']) real[kind] = (e) => answer(kind, e, real);
      }, 5000);
    }
    return req;
  };
}

// The second version: the same build with another data/ (its first part changes, the music's does not).
function makeUpdate(site, build, work) {
  const data = path.join(work, 'data');
  const files = path.join(work, 'build');
  fs.cpSync(path.join(ROOT, 'data'), data, { recursive: true });
  fs.writeFileSync(path.join(data, UPDATE_FILE), UPDATE_TEXT);
  fs.mkdirSync(files);
  for (const name of ['vexmora.html', 'vexmora.js', 'vexmora.wasm']) fs.copyFileSync(path.join(build, name), path.join(files, name));
  execFileSync('sh', [path.join(build, 'package-data.sh'), data, files], { stdio: 'inherit' });
  const out = path.join(work, 'site-b');
  execFileSync(path.join(ROOT, 'scripts/web.sh'), ['--stage', files, out], { stdio: 'inherit' });
  return out;
}

// name -> SHA-256 of every file of a site folder.
function hashes(folder) {
  const out = {};
  for (const name of fs.readdirSync(folder)) {
    out[name] = crypto.createHash('sha256').update(fs.readFileSync(path.join(folder, name))).digest('hex');
  }
  return out;
}

// The names a zip holds, from its central directory.
function zipNames(file) {
  if (!fs.existsSync(file)) return [];
  const zip = fs.readFileSync(file);
  const end = zip.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (end < 0) return [];
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  const names = [];
  for (let i = 0; i < count && zip.readUInt32LE(at) === 0x02014b50; i++) {
    const nameLength = zip.readUInt16LE(at + 28);
    names.push(zip.toString('utf8', at + 46, at + 46 + nameLength));
    at += 46 + nameLength + zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
  }
  return names;
}

async function main() {
  const [site, build, out] = process.argv.slice(2);
  if (!site || !build || !out) throw new Error('usage: node tests/web/store.js <site folder> <build folder> <results folder>');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const results = { siteHashes: hashes(site), zipNames: zipNames(path.join(path.dirname(site), 'vexmora-web.zip')) };
  const consoleLines = [];
  const errors = [];
  let phase = 'first';
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexmora-store-'));
  const server = await serve(site, 0);
  const requests = [];
  server.on('request', (req) => requests.push({ phase, path: new URL(req.url, 'http://x').pathname, at: Date.now() }));
  results.requests = requests;
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context } = await launchProfile(['--autoplay-policy=user-gesture-required'],
                                          { viewport: { width: 1200, height: 1000 } }, path.join(work, 'profile'));
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(pageHooks);
    page.on('console', (m) => consoleLines.push(`${phase} ${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => errors.push(`${phase} pageerror: ${e.message}`));
    page.on('requestfailed', (r) => errors.push(`${phase} requestfailed: ${r.url()} ${r.failure() && r.failure().errorText}`));
    const responses = [];
    page.on('response', (r) => {
      if (r.status() >= 400) errors.push(`${phase} http ${r.status()}: ${r.url()}`);
      responses.push({ phase, path: new URL(r.url()).pathname, status: r.status(),
                       cacheControl: r.headers()['cache-control'] || '' });
    });
    results.responses = responses;

    const log = () => consoleLines.filter((l) => l.startsWith(`${phase} log: `)).map((l) => l.slice(phase.length + 6));
    const waitLog = async (text, seconds = 30, count = 1) => {
      const until = Date.now() + seconds * 1000;
      while (Date.now() < until) {
        if (log().filter((l) => l === text).length >= count) return;
        await sleep(50);
      }
      throw new Error(`${phase}: no "${text}" (x${count}) in the console within ${seconds} s`);
    };
    const load = async (name, query = '') => {
      phase = name;
      const start = Date.now();
      await page.goto(url + query);
      await waitLog('Initialized AlsoStartGameState!', 30);
      results[name] = { startSeconds: (Date.now() - start) / 1000 };
      return results[name];
    };
    const readFile = (file) => page.evaluate((f) => {
      try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch (e) { return null; }
    }, file);
    const writeBest = (text) => page.evaluate((t) => Module.FS.writeFile('/vexmora/userdata.kdat', t), text);
    const flushes = () => page.evaluate(() => Module.vexmoraFlushes);
    const waitFlush = async (before, seconds) => {
      const until = Date.now() + seconds * 1000;
      while (Date.now() < until) {
        if ((await flushes()) > before) return true;
        await sleep(50);
      }
      return false;
    };
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const note = () => page.evaluate(() => {
      const n = document.getElementById('note');
      return n && !n.hidden ? n.textContent : '';
    });
    const status = () => page.evaluate(() => document.getElementById('status').textContent);
    const shots = async (name, count = 4, gapMs = 150) => {
      for (let i = 0; i < count; i++) {
        const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
        fs.writeFileSync(path.join(out, `${name}-${i}.png`), Buffer.from(png.split(',')[1], 'base64'));
        if (i + 1 < count) await sleep(gapMs);
      }
    };
    const tap = async (key) => {
      await page.keyboard.down(key);
      await sleep(80);
      await page.keyboard.up(key);
    };
    // The service worker's caches: name -> the files each holds.
    const caches = () => page.evaluate(async () => {
      const out = {};
      for (const name of await self.caches.keys()) {
        const cache = await self.caches.open(name);
        out[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
      }
      return out;
    });
    // Until the page is in the hands of a worker whose cache is the only
    // one and holds `files` (or 15 s).
    const workerSettled = async (files) => {
      const until = Date.now() + 15000;
      while (Date.now() < until) {
        const now = await caches();
        const names = Object.keys(now);
        const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
        if (controlled && names.length === 1 && files.every((f) => now[names[0]].includes(f))) return now;
        await sleep(200);
      }
      return caches();
    };
    const gameOverShown = () => page.evaluate(() => {
      const c = document.getElementById('canvas').getContext('2d');
      const black = (x, y) => c.getImageData(x, y, 1, 1).data.slice(0, 3).every((v) => v === 0);
      const row = c.getImageData(0, 497, 800, 1).data;
      let fill = 0;
      for (let i = 0; i < row.length; i += 4) fill += row[i] === 76 && row[i + 1] === 63 && row[i + 2] === 47 ? 1 : 0;
      return black(2, 2) && black(797, 2) && fill > 50;
    });
    const toMenu = async () => {
      for (let i = 0; i < 12 && !log().includes('Entering Main Menu!'); i++) {
        await tap('Space');
        await sleep(400);
      }
      await waitLog('Entering Main Menu!', 5);
    };
    const clickAt = async (x, y) => {
      const b = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return { x: r.left, y: r.top, w: r.width, h: r.height };
      });
      await page.mouse.move(b.x + (x * b.w) / 800, b.y + (y * b.h) / 600, { steps: 4 });
      await sleep(150);
      await page.mouse.down();
      await sleep(80);
      await page.mouse.up();
    };
    const storedPaths = () => page.evaluate(() => new Promise((resolve) => {
      const req = indexedDB.open('/vexmora');
      req.onerror = () => resolve(null);
      req.onsuccess = () => {
        const db = req.result;
        try {
          const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => { db.close(); resolve(keys.result.map(String)); };
          keys.onerror = () => { db.close(); resolve(null); };
        } catch (e) {
          db.close();
          resolve(null);
        }
      };
    }));

    // --- a best of 500, kept because the page was hidden ----------------------
    await load('first');
    // The first visit leaves a copy of this version with the worker.
    results.first.caches = await workerSettled(Object.keys(results.siteHashes).filter((f) => f !== 'sw.js' && f !== 'index.html'));
    let before = await flushes();
    await writeBest(BEST_500);
    await hide(true);
    results.first.flushedOnHide = await waitFlush(before, 3);
    await hide(false);
    await load('hidden');
    results.hidden.readBack = await readFile('/vexmora/userdata.kdat');
    results.hidden.newLogs = ((await readFile('/vexmora/vexmora_log.txt')) || '').split(NEW_LOG).length - 1;

    // --- storage that cannot be used --------------------------------------------
    for (const mode of ['blocked', 'late']) {
      const run = await load(mode, `?idb=${mode}`);
      run.note = await note();
      // From the store's first open to the boot screen.
      run.waitSeconds = await page.evaluate(() => (window.__vxBootAt - window.__vxOpenAt) / 1000);
      run.readBack = await readFile('/vexmora/userdata.kdat');
      if (mode === 'late') await sleep(Math.max(0, 5500 - run.startSeconds * 1000));  // the answer came
      await writeBest(BEST_3);
      await page.evaluate(() => Module.vexmoraFlushStorage());
      await hide(true);
      await sleep(700);
      await hide(false);
    }
    await load('kept');
    results.kept.readBack = await readFile('/vexmora/userdata.kdat');
    results.kept.note = await note();
    results.kept.storedPaths = await storedPaths();

    // --- no network: the worker's copy boots, and a game is played to its end ---
    await context.setOffline(true);
    await load('offline');
    results.offline.readBack = await readFile('/vexmora/userdata.kdat');
    await toMenu();
    await tap('Enter');
    const lostOffline = Date.now() + 60000;  // standing still loses within about 20 s
    while (Date.now() < lostOffline && !(await gameOverShown())) await sleep(250);
    await sleep(500);
    await shots('15-offline-game-over', 3);
    await load('offlineAgain');
    results.offlineAgain.readBack = await readFile('/vexmora/userdata.kdat');
    await context.setOffline(false);

    // --- an update: the same wasm, another data package ------------------------
    // A build that cannot make a second version goes on to the next steps.
    let siteB = site;
    try {
      siteB = makeUpdate(site, build, work);
      results.updateHashes = hashes(siteB);
    } catch (e) {
      results.updateFailure = String(e);
    }
    server.vexmoraFolder = siteB;
    await load('update');
    results.update.loadedAt = Date.now();
    results.update.readBack = await readFile('/vexmora/userdata.kdat');
    results.update.updateFile = await readFile(`/vexmora/data/${UPDATE_FILE}`);
    await toMenu();
    // The new version's worker takes over, and the first's cache is gone.
    results.update.caches = await workerSettled(Object.keys(results.updateHashes || {}).filter((f) => f !== 'sw.js' && f !== 'index.html'));
    results.update.settledAt = Date.now();

    // --- a crash in the middle of a game ------------------------------------------
    phase = 'crash';
    results.crash = {};
    await tap('Enter');
    await sleep(1500);
    await page.evaluate(() => { window.__vxThrowOnce = true; });
    const crashUntil = Date.now() + 5000;
    while (Date.now() < crashUntil && !(await status()).trim()) await sleep(50);
    await sleep(300);
    results.crash.message = await status();
    await load('afterCrash');
    results.afterCrash.readBack = await readFile('/vexmora/userdata.kdat');

    // --- a damaged best score, then a lost game ------------------------------------
    before = await flushes();
    await writeBest(DAMAGED);
    await page.evaluate(() => Module.vexmoraFlushStorage());
    await waitFlush(before, 5);
    await load('damaged');
    results.damaged.readBack = await readFile('/vexmora/userdata.kdat');
    await toMenu();
    await tap('Enter');
    const lost = Date.now() + 60000;  // standing still loses within about 20 s
    while (Date.now() < lost && !log().some((l) => l.startsWith(IGNORED))) await sleep(100);
    await sleep(1500);
    await shots('20-damaged-game-over');
    await clickAt(404, 497);
    await waitLog('Entering Main Menu!', 10, 2);
    await page.mouse.move(5, 5);
    await sleep(500);
    await shots('21-damaged-menu');
  } catch (e) {
    results.failure = String((e && e.stack) || e);
    process.exitCode = 1;
  } finally {
    results.expected = { best500: BEST_500, best3: BEST_3, damaged: DAMAGED, updateText: UPDATE_TEXT };
    fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'errors.txt'), errors.join('\n') + (errors.length ? '\n' : ''));
    fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
    await context.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
