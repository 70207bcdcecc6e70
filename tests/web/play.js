// play.js -- plays the browser build of Vexmora in Debian's Chromium, as a
// player would, and writes down what it saw; it judges nothing itself.
// test_browser_playthrough.cpp judges the files with the same screen checks
// the Linux and Windows runs use.
//
//   node tests/web/play.js <site folder> <results folder>
//
// The results folder gets: <step>-<n>.png canvas frames (800 x 600, the
// game's own picture whatever the page's scale), console.txt (every console
// message, "<type>: <text>"), errors.txt (page errors), and results.json
// (the clock around the stall, frames while hidden, the stored best score
// before and after a reload, the page's last message, timings; whether the
// page can be installed, its icons, and its calls to navigator.storage.persist).
'use strict';
const fs = require('fs');
const path = require('path');
const { launchProfile, sleep } = require('./chromium.js');
const { serve } = require('../../scripts/web-serve.js');

const STALL_SECONDS = Number(process.env.VEXMORA_STALL_SECONDS || 60);

// Counts the frames the game presents (SDL draws each into the canvas with
// putImageData), keeps the 1st and the 16th, and notes when the first one
// with anything but black arrived.
function frameHook() {
  const vx = (window.__vx = { frames: 0, shots: {}, firstLitMs: null });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    vx.frames++;
    if (vx.frames === 1 || vx.frames === 16) vx.shots[vx.frames] = this.canvas.toDataURL('image/png');
    if (vx.firstLitMs === null) {
      const d = image.data;
      for (let i = 0; i < d.length; i += 4 * 7) {
        if (d[i] | d[i + 1] | d[i + 2]) {
          vx.firstLitMs = performance.now();
          break;
        }
      }
    }
  };
}

// Notes each call of navigator.storage.persist, with the best score in the
// game's folder at that moment.
function persistHook() {
  const calls = (window.__vxPersist = []);
  if (!navigator.storage || !navigator.storage.persist) return;
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = function () {
    let best = '';
    try { best = Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { /* none */ }
    calls.push({ best, flushes: Module.vexmoraFlushes });
    return persist();
  };
}

// The manifest's icons and the apple-touch-icon as the page loads them:
// [{ src, purpose, sizes, width, height } or { src, error }].
function loadIcons() {
  const load = async (src, extra) => {
    const img = new Image();
    img.src = src;
    try {
      await img.decode();
      return { src, ...extra, width: img.naturalWidth, height: img.naturalHeight };
    } catch (e) {
      return { src, ...extra, error: String(e) };
    }
  };
  return (async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return [];
    const manifest = await (await fetch(link.href)).json();
    const out = [];
    for (const icon of manifest.icons || []) {
      out.push(await load(new URL(icon.src, link.href).href, { purpose: icon.purpose || 'any', sizes: icon.sizes }));
    }
    const apple = document.querySelector('link[rel="apple-touch-icon"]');
    if (apple) out.push(await load(apple.href, { purpose: 'apple-touch-icon' }));
    return out;
  })();
}

async function main() {
  const [site, out] = process.argv.slice(2);
  if (!site || !out) throw new Error('usage: node tests/web/play.js <site folder> <results folder>');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const results = { steps: [] };
  const consoleLines = [];
  const errors = [];
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, close } = await launchProfile(['--autoplay-policy=user-gesture-required'], {
    viewport: { width: 1200, height: 1000 },  // larger than 800 x 600: the canvas is scaled
  });
  const started = Date.now();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(frameHook);
    await page.addInitScript(persistHook);
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => errors.push(`pageerror: ${e.message}`));
    page.on('requestfailed', (r) => errors.push(`requestfailed: ${r.url()} ${r.failure() && r.failure().errorText}`));
    page.on('response', (r) => { if (r.status() >= 400) errors.push(`http ${r.status()}: ${r.url()}`); });

    const log = () => consoleLines.filter((l) => l.startsWith('log: ')).map((l) => l.slice(5));
    const waitLog = async (text, count = 1, seconds = 30) => {
      const until = Date.now() + seconds * 1000;
      while (Date.now() < until) {
        if (log().filter((l) => l === text).length >= count) return true;
        await sleep(50);
      }
      throw new Error(`no "${text}" (x${count}) in the console within ${seconds} s`);
    };
    const frames = () => page.evaluate(() => window.__vx.frames);
    const save = (name, dataUrl) =>
      fs.writeFileSync(path.join(out, `${name}.png`), Buffer.from(dataUrl.split(',')[1], 'base64'));
    // `count` frames of the canvas, `gapMs` apart, as <name>-<i>.png.
    const shots = async (name, count = 6, gapMs = 150) => {
      for (let i = 0; i < count; i++) {
        save(`${name}-${i}`, await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png')));
        if (i + 1 < count) await sleep(gapMs);
      }
      results.steps.push(name);
    };
    // A point of the game's 800 x 600 picture, in page coordinates.
    const box = async () => page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const at = async (x, y) => {
      const b = await box();
      return [b.x + (x * b.w) / 800, b.y + (y * b.h) / 600];
    };
    const moveTo = async (x, y) => page.mouse.move(...(await at(x, y)), { steps: 4 });
    const clickAt = async (x, y) => {
      await moveTo(x, y);
      await sleep(150);
      await page.mouse.down();
      await sleep(80);
      await page.mouse.up();
    };
    const tap = async (key, holdMs = 80) => {
      await page.keyboard.down(key);
      await sleep(holdMs);
      await page.keyboard.up(key);
    };
    // The game's clock, and the page's own at the same moment (seconds).
    const gameClock = () => page.evaluate(() => [Module._GetTime(), performance.now() / 1000]);

    // --- boot ---------------------------------------------------------------
    await page.goto(url);
    results.canvasBox = await box();
    await waitLog('Initialized AlsoStartGameState!', 1, 60);
    const early = await page.evaluate(() => window.__vx);
    if (early.shots[1]) save('01-first-frame', early.shots[1]);
    if (early.shots[16]) save('02-boot', early.shots[16]);
    results.firstLitMs = early.firstLitMs;
    await shots('03-credits', 4, 100);

    // Installable: what Chromium finds missing (nothing, it should be), and the icons.
    const installCdp = await context.newCDPSession(page);
    results.installabilityErrors = (await installCdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    const manifest = await installCdp.send('Page.getAppManifest');
    results.manifest = { url: manifest.url, errors: manifest.errors, data: JSON.parse(manifest.data || 'null') };
    await installCdp.detach();
    results.icons = await page.evaluate(loadIcons);
    for (let i = 0; i < 12 && !log().includes('Entering Main Menu!'); i++) {
      await tap('Space');
      await sleep(400);
    }
    await waitLog('Entering Main Menu!');
    await page.mouse.move(5, 5);  // off the canvas
    await sleep(500);
    await shots('04-menu');

    // --- the lobby, by mouse on the scaled canvas -----------------------------
    await moveTo(404, 327);
    await sleep(400);
    await shots('05-menu-hover');
    await clickAt(404, 327);
    await sleep(500);
    await shots('06-multiplayer');
    await clickAt(404, 307);
    await waitLog('Cannot host a versus game: the network service did not start.');
    await sleep(300);
    await shots('07-lobby');
    await tap('m');
    await page.mouse.move(5, 5);
    await sleep(700);
    await shots('08-menu-back');

    // --- a game, played with the keys --------------------------------------------
    await tap('Enter');
    await sleep(1500);
    await shots('09-game', 4);
    await page.keyboard.down('Space');
    let direction = 'ArrowLeft';
    const sweep = async (ms) => {
      const until = Date.now() + ms;
      while (Date.now() < until) {
        await page.keyboard.down(direction);
        await sleep(350);
        await page.keyboard.up(direction);
        direction = direction === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
      }
    };
    await sweep(4000);

    // The page's script stopped for a while, as DevTools' debugger does: the
    // clock is read just before and just after, in the same script.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Debugger.enable');
    const paused = new Promise((resolve) => cdp.once('Debugger.paused', resolve));
    const framesBeforeStall = await frames();
    const stalled = page.evaluate(() => {
      const before = Module._GetTime();
      debugger;  // eslint-disable-line no-debugger
      const after = Module._GetTime();
      return [before, after];
    });
    await paused;
    const stallStart = Date.now();
    await sleep(STALL_SECONDS * 1000);
    await cdp.send('Debugger.resume');
    const [clockBefore, clockAfter] = await stalled;
    results.stall = { seconds: (Date.now() - stallStart) / 1000, clockBefore, clockAfter };
    await cdp.send('Debugger.disable');
    await sleep(1000);
    results.stall.framesAfter = (await frames()) - framesBeforeStall;
    await shots('10-after-stall', 3);

    // Hidden: the page says it is hidden; no frame may run until it is seen.
    // Every time here is the page's own, so the script's round trips to it
    // count nowhere.
    await page.keyboard.up('Space');
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
      return performance.now() / 1000;
    }, hidden);
    const [hiddenClock, readBefore] = await gameClock();
    const hiddenAt = await hide(true);
    const framesHidden = await frames();
    await sleep(4000);
    results.hidden = { frames: (await frames()) - framesHidden, seconds: 4 };
    const seenAt = await hide(false);
    await sleep(1000);
    results.hidden.framesAfter = (await frames()) - framesHidden;
    const [seenClock, readAfter] = await gameClock();
    results.hidden.clockGain = seenClock - hiddenClock;
    // The time between the two clock reads that the page was seen.
    results.hidden.seenSeconds = (hiddenAt - readBefore) + (readAfter - seenAt);
    await page.keyboard.down('Space');
    await sweep(3000);
    await page.keyboard.up('Space');

    // Standing still loses the game.
    const flushes = await page.evaluate(() => Module.vexmoraFlushes);
    const until = Date.now() + 90000;
    while (Date.now() < until) {
      const score = await page.evaluate(() => {
        try { return Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { return ''; }
      });
      const flushed = await page.evaluate(() => Module.vexmoraFlushes);
      if (score && flushed > flushes) break;
      await sleep(250);
    }
    await sleep(1000);
    await shots('11-game-over', 4);
    results.storedScore = await page.evaluate(() => {
      try { return Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { return ''; }
    });

    results.persistCalls = await page.evaluate(() => window.__vxPersist);

    // --- a reload finds the best score kept -------------------------------------
    const menusBefore = log().filter((l) => l === 'Entering Main Menu!').length;
    await page.reload();
    await waitLog('Initialized AlsoStartGameState!', 2, 60);
    results.reloadedScore = await page.evaluate(() => {
      try { return Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { return ''; }
    });
    for (let i = 0; i < 12 && log().filter((l) => l === 'Entering Main Menu!').length <= menusBefore; i++) {
      await tap('Space');
      await sleep(400);
    }
    await page.mouse.move(5, 5);
    await sleep(500);
    await shots('12-menu-reloaded', 4);

    // --- Escape ends the run ---------------------------------------------------------
    await tap('Escape');
    await waitLog('=========== End of Log ==============', 1, 20);
    await sleep(1500);
    results.endMessage = await page.evaluate(() => document.getElementById('status').textContent);
    results.persistCallsAfterReload = await page.evaluate(() => window.__vxPersist);
    results.seconds = (Date.now() - started) / 1000;
  } catch (e) {
    results.failure = String(e && e.stack || e);
    process.exitCode = 1;
  } finally {
    fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'errors.txt'), errors.join('\n') + (errors.length ? '\n' : ''));
    fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
    await close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
