// engines.js -- plays the browser build in the two other engines a player
// may have: Debian's Firefox ESR, over WebDriver BiDi (puppeteer-core, pinned
// by this folder's lock file), and WebKitGTK's MiniBrowser through
// WebKitWebDriver (a plain W3C WebDriver client over HTTP, below). It writes
// down what it saw and judges nothing; test_browser_engines.cpp judges, as
// the Chromium runs are judged, and compares the menu with Chromium's.
//
//   node tests/web/engines.js <site folder> <results folder> [firefox] [webkit]
//
// The same run in each, one page: boot, credits skipped by key, the menu,
// a click on it (sound is heard from there on), a game started by Enter,
// played with the keys and lost, the best score kept over a reload, and
// Escape. WebKit needs an X display (scripts/web-play.sh runs this under
// tests/with_display.sh); sound needs a sound server (PULSE_SERVER).
//
// WebDriver can add no script before a page's own, so the page is served
// from a copy of the folder whose index.html starts with the hooks below:
// they note the console, the page's errors and what the page plays. Each
// engine's folder gets <step>-<n>.png canvas frames, console.txt
// ("<type>: <text>"), errors.txt and results.json.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { serve } = require('../../scripts/web-serve.js');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const FIREFOX = process.env.VEXMORA_FIREFOX || '/usr/bin/firefox-esr';
const MINIBROWSER = process.env.VEXMORA_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const VIEWPORT = { width: 1000, height: 740 };

// In the page, before its own scripts.
function pageHooks() {
  const vx = (window.__vxHooks = { console: [], errors: [], audio: { context: null, blocks: 0, peaks: [] } });
  for (const [name, type] of [['log', 'log'], ['info', 'info'], ['warn', 'warning'], ['error', 'error']]) {
    const real = console[name];
    console[name] = function (...args) {
      vx.console.push(`${type}: ${args.map(String).join(' ')}`);
      return real.apply(this, args);
    };
  }
  window.addEventListener('error', (e) => {
    const what = e.target && e.target !== window ? `could not load ${e.target.src || e.target.href}` : e.message;
    vx.errors.push(`pageerror: ${what}`);
  }, true);
  window.addEventListener('unhandledrejection', (e) => vx.errors.push(`pageerror: unhandled ${e.reason}`));
  // A recorder between any node and the speakers: each block's peak, with
  // the page's time.
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode) || this.__vxRecorder) return connect.call(this, target, ...rest);
    const recorder = this.context.createScriptProcessor(2048, 2, 2);
    recorder.__vxRecorder = true;
    vx.audio.context = this.context;
    recorder.onaudioprocess = (e) => {
      let peak = 0;
      for (let c = 0; c < 2; c++) {
        const input = e.inputBuffer.getChannelData(c);
        e.outputBuffer.getChannelData(c).set(input);
        for (let i = 0; i < input.length; i++) peak = Math.max(peak, Math.abs(input[i]));
      }
      vx.audio.blocks++;
      vx.audio.peaks.push([performance.now(), peak]);
    };
    connect.call(this, recorder);
    return connect.call(recorder, target, ...rest);
  };
}

// The site with the hooks at the top of its page.
function hookedCopy(site) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'vexmora-engines-'));
  fs.cpSync(site, copy, { recursive: true });
  const page = path.join(copy, 'index.html');
  const html = fs.readFileSync(page, 'utf8').replace('<meta charset="utf-8">',
                                                     `<meta charset="utf-8">\n<script>(${pageHooks})();</script>`);
  fs.writeFileSync(page, html);
  return copy;
}

// --- the two drivers: the same few calls ----------------------------------------
// run(fn, arg): fn's JSON value in the page; key(down, name) with the names
// of KeyboardEvent.code used here; mouse(x, y, click?) in page pixels.

// W3C WebDriver's key values (U+E006 is the main Enter, U+E007 the keypad's).
const KEY_VALUES = { Enter: '\uE006', Escape: '\uE00C', Space: ' ', ArrowLeft: '\uE012', ArrowRight: '\uE014' };

async function firefox() {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: FIREFOX, headless: true,
    // The game's sound starts only after a gesture, as browsers' default
    // policies have it.
    extraPrefsFirefox: { 'media.autoplay.default': 1, 'media.autoplay.blocking_policy': 0 },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport(VIEWPORT);
  return {
    name: 'firefox',
    version: await browser.version(),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    run: (fn, arg) => page.evaluate(fn, arg === undefined ? null : arg),
    // puppeteer names keys by their `key`; over BiDi its "Enter" is the
    // keypad's, so the main Enter goes as its WebDriver value.
    key: (down, code) => {
      const key = { Enter: KEY_VALUES.Enter, Space: ' ' }[code] || code;
      return down ? page.keyboard.down(key) : page.keyboard.up(key);
    },
    mouse: async (x, y, click) => {
      await page.mouse.move(x, y);
      if (!click) return;
      await page.mouse.down();
      await sleep(80);
      await page.mouse.up();
    },
    close: () => browser.close(),
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function webkit() {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', ['--host=127.0.0.1', `--port=${port}`], { stdio: 'ignore' });
  const call = (method, route, body) => new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : JSON.stringify(body);
    const req = http.request({
      host: '127.0.0.1', port, method, path: route,
      headers: data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {},
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (c) => { text += c; });
      res.on('end', () => {
        let reply;
        try { reply = JSON.parse(text); } catch (e) { reply = { value: { error: 'not JSON', message: text } }; }
        if (res.statusCode >= 400 || (reply.value && reply.value.error)) {
          reject(new Error(`WebDriver ${method} ${route}: ${reply.value.error}: ${reply.value.message}`));
        } else {
          resolve(reply.value);
        }
      });
    });
    req.on('error', reject);
    if (data) req.write(data);
    req.end();
  });
  let session = null;
  for (let i = 0; i < 50 && !session; i++) {  // the driver takes a moment to listen
    try {
      session = await call('POST', '/session', { capabilities: { alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      } } });
    } catch (e) {
      if (!/ECONNREFUSED/.test(String(e))) throw e;
      await sleep(100);
    }
  }
  if (!session) throw new Error('WebKitWebDriver did not answer');
  const s = `/session/${session.sessionId}`;
  const actions = (list) => call('POST', `${s}/actions`, { actions: list });
  await call('POST', `${s}/window/rect`, { width: VIEWPORT.width, height: VIEWPORT.height + 60 }).catch(() => {});
  return {
    name: 'webkit',
    version: session.capabilities.browserVersion,
    goto: (url) => call('POST', `${s}/url`, { url }),
    reload: () => call('POST', `${s}/refresh`, {}),
    run: (fn, arg) => call('POST', `${s}/execute/sync`, {
      script: `return (${fn}).apply(null, arguments);`, args: [arg === undefined ? null : arg],
    }),
    key: (down, code) => actions([{ type: 'key', id: 'keys', actions: [
      { type: down ? 'keyDown' : 'keyUp', value: KEY_VALUES[code] || code }] }]),
    mouse: (x, y, click) => actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      ...(click ? [{ type: 'pointerDown', button: 0 }, { type: 'pause', duration: 80 }, { type: 'pointerUp', button: 0 }] : []),
    ] }]),
    close: async () => {
      await call('DELETE', s).catch(() => {});
      driver.kill();
    },
  };
}

// --- the run, the same in each engine ------------------------------------------------

async function play(b, url, out, results) {
  const consoleLines = [];
  const errors = [];
  let seen = 0;  // console lines of the current page already copied
  const poll = async () => {
    const got = await b.run((from) => {
      const h = window.__vxHooks;
      return h ? { lines: h.console.slice(from), errors: h.errors.splice(0) } : { lines: [], errors: [] };
    }, seen);
    seen += got.lines.length;
    consoleLines.push(...got.lines);
    errors.push(...got.errors);
  };
  const log = () => consoleLines.filter((l) => l.startsWith('log: ')).map((l) => l.slice(5));
  const waitLog = async (text, count = 1, seconds = 30) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      await poll();
      if (log().filter((l) => l === text).length >= count) return;
      await sleep(100);
    }
    throw new Error(`no "${text}" (x${count}) in the console within ${seconds} s`);
  };
  const shots = async (name, count = 4, gapMs = 150) => {
    for (let i = 0; i < count; i++) {
      const png = await b.run(() => document.getElementById('canvas').toDataURL('image/png'));
      fs.writeFileSync(path.join(out, `${name}-${i}.png`), Buffer.from(png.split(',')[1], 'base64'));
      if (i + 1 < count) await sleep(gapMs);
    }
  };
  const tap = async (code, holdMs = 80) => {
    await b.key(true, code);
    await sleep(holdMs);
    await b.key(false, code);
  };
  const at = async (x, y) => {
    const r = await b.run(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { x: box.left, y: box.top, w: box.width, h: box.height };
    });
    return [r.x + (x * r.w) / 800, r.y + (y * r.h) / 600];
  };
  const toMenu = async (menusBefore) => {
    for (let i = 0; i < 12 && log().filter((l) => l === 'Entering Main Menu!').length <= menusBefore; i++) {
      await tap('Space');
      await sleep(400);
      await poll();
    }
    await waitLog('Entering Main Menu!', menusBefore + 1, 5);
  };
  const bestScore = () => b.run(() => {
    try { return Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { return ''; }
  });
  const audio = () => b.run(() => {
    const a = window.__vxHooks.audio;
    return { state: a.context ? a.context.state : 'none', blocks: a.blocks, now: performance.now(),
             peaks: a.peaks.splice(0) };
  });

  try {
    const started = Date.now();
    await b.goto(url);
    await waitLog('Initialized AlsoStartGameState!', 1, 90);
    results.bootSeconds = (Date.now() - started) / 1000;
    await shots('03-credits', 3, 100);
    await toMenu(0);
    await b.mouse(2, 2);  // off the picture
    await sleep(700);
    await shots('04-menu', 6);

    // A click on the menu where no button is lets the sound out.
    const before = await audio();
    results.sound = { stateBeforeClick: before.state };
    await b.mouse(...(await at(120, 560)), true);
    const heard = [];
    const until = Date.now() + 8000;
    while (Date.now() < until && heard.filter(([, peak]) => peak > 0.01).length < 10) {
      await sleep(250);
      heard.push(...(await audio()).peaks);
    }
    const after = await audio();
    results.sound.stateAfterClick = after.state;
    results.sound.blocksAfterClick = heard.length;
    results.sound.audibleBlocksAfterClick = heard.filter(([, peak]) => peak > 0.01).length;
    results.sound.peakAfterClick = Math.max(0, ...heard.map(([, peak]) => peak));

    // A game, started by Enter, played with the keys, then lost by standing still.
    await b.mouse(2, 2);
    await tap('Enter');
    await sleep(1500);
    await shots('09-game', 4);
    await b.key(true, 'Space');
    let direction = 'ArrowLeft';
    for (const end = Date.now() + 4000; Date.now() < end;) {
      await b.key(true, direction);
      await sleep(350);
      await b.key(false, direction);
      direction = direction === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
    }
    await b.key(false, 'Space');
    const flushes = await b.run(() => Module.vexmoraFlushes);
    for (const end = Date.now() + 90000; Date.now() < end;) {
      const flushed = await b.run(() => Module.vexmoraFlushes);
      if ((await bestScore()) && flushed > flushes) break;
      await sleep(250);
    }
    await sleep(1000);
    await shots('11-game-over', 4);
    results.storedScore = await bestScore();
    await poll();

    // A reload finds the best score kept.
    const menus = log().filter((l) => l === 'Entering Main Menu!').length;
    await b.reload();
    seen = 0;
    await waitLog('Initialized AlsoStartGameState!', 2, 90);
    results.reloadedScore = await bestScore();
    await toMenu(menus);
    await b.mouse(2, 2);
    await sleep(700);
    await shots('12-menu-reloaded', 4);

    // Escape ends the run, and the page says so.
    await tap('Escape');
    await waitLog('=========== End of Log ==============', 1, 20);
    await sleep(1500);
    results.endMessage = await b.run(() => document.getElementById('status').textContent);
    await poll();
    results.seconds = (Date.now() - started) / 1000;
  } finally {
    fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'errors.txt'), errors.join('\n') + (errors.length ? '\n' : ''));
  }
}

async function main() {
  const [site, out, ...asked] = process.argv.slice(2);
  if (!site || !out) throw new Error('usage: node tests/web/engines.js <site folder> <results folder> [firefox] [webkit]');
  const engines = asked.length ? asked : ['firefox', 'webkit'];
  const copy = hookedCopy(site);
  const server = await serve(copy, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    for (const name of engines) {
      const dir = path.join(out, name);
      fs.rmSync(dir, { recursive: true, force: true });
      fs.mkdirSync(dir, { recursive: true });
      const results = {};
      let b = null;
      const started = Date.now();
      try {
        b = await { firefox, webkit }[name]();
        results.version = b.version;
        results.launchSeconds = (Date.now() - started) / 1000;
        await play(b, url, dir, results);
      } catch (e) {
        results.failure = String((e && e.stack) || e);
        process.exitCode = 1;
      } finally {
        if (b) await b.close().catch(() => {});
        results.wholeSeconds = (Date.now() - started) / 1000;
        fs.writeFileSync(path.join(dir, 'results.json'), JSON.stringify(results, null, 2) + '\n');
      }
    }
  } finally {
    server.close();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
