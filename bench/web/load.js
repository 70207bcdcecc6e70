// load.js -- how long a player on a phone's network waits for the browser
// build: the folder served by scripts/web-serve.js (gzip as hosts send it),
// loaded in headless Debian Chromium with DevTools' mobile throttling as
// Lighthouse applies it (CDP Network.emulateNetworkConditions: 562.5 ms
// latency, 1,474.56 Kbit/s down, 675 Kbit/s up; Emulation.setCPUThrottlingRate
// 4), a fresh browser and cache each run, median of the runs. Figures, in
// seconds after navigation:
//   - progress shown: the page's element with id "progress" first has text
//   - first frame: the game's first putImageData on the canvas
//   - "Initialized AlsoStartGameState!" and "Entering Main Menu!" in the
//     console (Space pressed every 0.4 s once the credits are up)
//   - menu music heard: the first block of sound at or after the menu, from a
//     tap in front of the speakers (as tests/web/sound_and_pad.js taps them)
//   - bytes on the wire before the first frame (CDP encodedDataLength: headers
//     and bodies as sent, gzipped or not)
// then the wasm and js as the folder holds them, raw and gzip -9, and the
// first frame again on loopback with no throttling at all.
//
//   node bench/web/load.js <folder> [--runs N] [--waterfall]
// (scripts/web.sh makes dist/vexmora-web.) --waterfall prints every
// request's start, first byte and end of each throttled run. The table at the
// end is bench/README.md's.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, sleep } = require('../../tests/web/chromium.js');
const { serve } = require('../../scripts/web-serve.js');

// Lighthouse's mobile profile as DevTools applies it; CDP takes bytes/s.
const MOBILE = {
  offline: false,
  latency: 562.5,
  downloadThroughput: (1474.56 * 1024) / 8,
  uploadThroughput: (675 * 1024) / 8,
};
const CPU_SLOWDOWN = 4;
// Held back as a player's browser does until the first key or tap; the
// Space presses on the credits are that gesture.
const AUTOPLAY = '--autoplay-policy=document-user-activation-required';
const RUN_LIMIT_MS = 120000;
const LINES = ['Initialized AlsoStartGameState!', 'Entering Main Menu!'];

// In the page, before its scripts: the times (performance.now(), ms after
// navigation) of the first frame, of the progress text, of the log lines in
// LINES, and of every audible block of sound.
function pageHooks(lines) {
  const vx = (window.__vxLoad = { firstFrameMs: null, progressMs: null, lines: {}, audibleMs: [] });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (vx.firstFrameMs === null) vx.firstFrameMs = performance.now();
    return put.apply(this, args);
  };
  const seeProgress = () => {
    const el = document.getElementById('progress');
    if (vx.progressMs === null && el && el.textContent.trim() !== '') vx.progressMs = performance.now();
  };
  new MutationObserver(seeProgress).observe(document, { subtree: true, childList: true, characterData: true });
  for (const level of ['log', 'info', 'warn', 'error']) {
    const write = console[level];
    console[level] = function (...args) {
      const text = String(args[0]);
      if (lines.includes(text) && !(text in vx.lines)) vx.lines[text] = performance.now();
      return write.apply(this, args);
    };
  }
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode) || this.__vxTap) return connect.call(this, target, ...rest);
    const tap = this.context.createScriptProcessor(2048, 2, 2);
    tap.__vxTap = true;
    tap.onaudioprocess = (e) => {
      let loud = false;
      for (let c = 0; c < 2; c++) {
        const samples = e.inputBuffer.getChannelData(c);
        e.outputBuffer.getChannelData(c).set(samples);
        for (let i = 0; i < samples.length && !loud; i += 4) loud = Math.abs(samples[i]) > 0.01;
      }
      if (loud) vx.audibleMs.push(performance.now());
    };
    connect.call(this, tap);
    return connect.call(tap, target, ...rest);
  };
}

// One load of the page in a fresh browser; `throttled` applies the profile.
async function loadOnce(url, throttled, toMenu) {
  const browser = await launch([AUTOPLAY]);
  try {
    const page = await browser.newPage({ viewport: { width: 1200, height: 1000 } });
    await page.addInitScript(pageHooks, LINES);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await page.context().newCDPSession(page);
    const requests = new Map();
    let clockOffset = null;  // wall time minus CDP's monotonic time, in s
    cdp.on('Network.requestWillBeSent', (e) => {
      if (clockOffset === null) clockOffset = e.wallTime - e.timestamp;
      requests.set(e.requestId, { url: e.request.url, start: e.timestamp, chunks: [] });
    });
    cdp.on('Network.responseReceived', (e) => {
      const r = requests.get(e.requestId);
      // The first byte as the network stack saw it (the event itself may come later).
      const t = e.response.timing;
      const firstByte = t ? t.requestTime + t.receiveHeadersEnd / 1000 : e.timestamp;
      if (r) Object.assign(r, { firstByte, status: e.response.status,
                                encoding: (e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || '') });
    });
    cdp.on('Network.dataReceived', (e) => {
      const r = requests.get(e.requestId);
      if (r) r.chunks.push([e.timestamp, e.encodedDataLength]);
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { end: e.timestamp, bytes: e.encodedDataLength });
    });
    cdp.on('Network.loadingFailed', (e) => {
      const r = requests.get(e.requestId);
      if (r) Object.assign(r, { end: e.timestamp, failed: e.errorText });
    });
    await cdp.send('Network.enable');
    if (throttled) {
      await cdp.send('Network.emulateNetworkConditions', MOBILE);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    }
    await page.goto(url, { waitUntil: 'commit' });
    const state = () => page.evaluate(() => ({ ...window.__vxLoad, timeOrigin: performance.timeOrigin }));
    const until = Date.now() + RUN_LIMIT_MS;
    let s = await state();
    while (s.firstFrameMs === null && Date.now() < until) {
      await sleep(100);
      s = await state();
    }
    if (toMenu) {
      while (!(LINES[0] in s.lines) && Date.now() < until) {
        await sleep(100);
        s = await state();
      }
      while (!(LINES[1] in s.lines) && Date.now() < until) {
        await page.keyboard.press('Space');
        await sleep(400);
        s = await state();
      }
      // The menu's music: up to 15 s after the menu (the target), then stop.
      const menu = s.lines[LINES[1]];
      while (menu !== undefined && !s.audibleMs.some((t) => t >= menu) && Date.now() < until &&
             (await page.evaluate(() => performance.now())) < menu + 15000) {
        await sleep(250);
        s = await state();
      }
    }
    // CDP's clock (monotonic s) to the page's (ms after navigation).
    const pageMs = (t) => Math.round((t + clockOffset) * 1000 - s.timeOrigin);
    const frameAt = s.firstFrameMs;
    let wireBytes = null;
    if (frameAt !== null) {
      wireBytes = 0;
      for (const r of requests.values()) {
        if (r.end !== undefined && pageMs(r.end) <= frameAt && r.bytes !== undefined) wireBytes += r.bytes;
        else for (const [t, n] of r.chunks) if (pageMs(t) <= frameAt) wireBytes += n;
      }
    }
    const menuMs = s.lines[LINES[1]];
    const musicMs = menuMs === undefined ? undefined : s.audibleMs.find((t) => t >= menuMs);
    const waterfall = [...requests.values()].map((r) => ({
      file: new URL(r.url).pathname.split('/').pop() || '/', start: pageMs(r.start),
      firstByte: r.firstByte === undefined ? null : pageMs(r.firstByte), end: r.end === undefined ? null : pageMs(r.end),
      bytes: r.bytes === undefined ? null : r.bytes, encoding: r.encoding || '', failed: r.failed || '',
    }));
    return {
      progressMs: s.progressMs, firstFrameMs: frameAt, initMs: s.lines[LINES[0]], menuMs,
      musicAfterMenuMs: musicMs === undefined ? undefined : musicMs - menuMs, wireBytes, waterfall, errors,
    };
  } finally {
    await browser.close();
  }
}

// The wasm and js of the folder, raw and gzip -9.
function codeSizes(folder) {
  const sizes = { wasm: [0, 0], js: [0, 0] };
  for (const name of fs.readdirSync(folder)) {
    const kind = path.extname(name).slice(1);
    if (!(kind in sizes)) continue;
    const body = fs.readFileSync(path.join(folder, name));
    sizes[kind][0] += body.length;
    sizes[kind][1] += zlib.gzipSync(body, { level: 9 }).length;
  }
  return sizes;
}

const median = (xs) => {
  const v = xs.filter((x) => x !== null && x !== undefined).sort((a, b) => a - b);
  return v.length < xs.length ? null : v[(v.length - 1) >> 1];  // any run without it: "never"
};
const seconds = (ms) => (ms === null || ms === undefined ? 'never' : `${(ms / 1000).toFixed(1)} s`);
const kb = (n) => (n === null || n === undefined ? '—' : `${Math.round(n / 1000).toLocaleString('en')} KB`);

function printWaterfall(run, i) {
  console.log(`\nRun ${i + 1}, throttled: request start / first byte / end (s after navigation), bytes on the wire`);
  for (const r of run.waterfall) {
    const t = (ms) => (ms === null ? '   —  ' : (ms / 1000).toFixed(2).padStart(6));
    console.log(`  ${t(r.start)} ${t(r.firstByte)} ${t(r.end)}  ${String(r.bytes ?? '—').padStart(9)}  ` +
                `${r.file}${r.encoding ? ` (${r.encoding})` : ''}${r.failed ? ` FAILED ${r.failed}` : ''}`);
  }
  for (const [what, ms] of [['progress', run.progressMs], ['first frame', run.firstFrameMs],
                            ['menu', run.menuMs]]) {
    if (ms !== null && ms !== undefined) console.log(`  ${t6(ms)}  ${what}`);
  }
}
const t6 = (ms) => (ms / 1000).toFixed(2).padStart(6);

async function main() {
  const args = process.argv.slice(2);
  const folder = args.find((a) => !a.startsWith('--') && !/^\d+$/.test(a));
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 3;
  if (!folder || !fs.existsSync(path.join(folder, 'index.html')) || !(runs > 0)) {
    console.error('usage: node bench/web/load.js <folder with index.html> [--runs N] [--waterfall]');
    process.exit(2);
  }
  const server = await serve(folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // A host compresses ahead of time: the server's one gzip of each file is
  // made here, not inside the first run.
  for (const name of fs.readdirSync(folder)) {
    if (/\.(html|js|wasm)$/.test(name)) {
      await fetch(url + name, { headers: { 'Accept-Encoding': 'gzip' } }).then((r) => r.arrayBuffer());
    }
  }
  const throttled = [];
  const loopback = [];
  try {
    for (let i = 0; i < runs; i++) {
      throttled.push(await loadOnce(url, true, true));
      console.error(`load.js: throttled run ${i + 1}: first frame ${seconds(throttled[i].firstFrameMs)}, ` +
                    `menu ${seconds(throttled[i].menuMs)}`);
      loopback.push(await loadOnce(url, false, false));
    }
  } finally {
    server.close();
  }
  if (args.includes('--waterfall')) throttled.forEach(printWaterfall);
  const errors = [...throttled, ...loopback].flatMap((r) => r.errors);
  const code = codeSizes(folder);
  const col = (f, fmt) => throttled.map((r) => fmt(f(r))).join(' | ');
  const row = (what, f, fmt) => `| ${what} | ${fmt(median(throttled.map(f)))} | ${col(f, fmt)} |`;
  console.log(`\n| ${path.basename(path.resolve(folder))}: mobile profile, ${runs} runs | median | ` +
              throttled.map((_, i) => `run ${i + 1}`).join(' | ') + ' |');
  console.log('|---|---|' + throttled.map(() => '---|').join(''));
  console.log(row('progress shown', (r) => r.progressMs, seconds));
  console.log(row("the game's first frame (first `putImageData`)", (r) => r.firstFrameMs, seconds));
  console.log(row('"Initialized AlsoStartGameState!"', (r) => r.initMs, seconds));
  console.log(row('menu ("Entering Main Menu!", Space every 0.4 s on the credits)', (r) => r.menuMs, seconds));
  console.log(row("the menu's music heard, after the menu", (r) => r.musicAfterMenuMs, seconds));
  console.log(row('on the wire before the first frame', (r) => r.wireBytes, kb));
  console.log(`| first frame on loopback, no throttling | ${seconds(median(loopback.map((r) => r.firstFrameMs)))} | ` +
              loopback.map((r) => seconds(r.firstFrameMs)).join(' | ') + ' |');
  console.log(`| wasm, raw / gzip -9 | ${kb(code.wasm[0])} / ${kb(code.wasm[1])} |`);
  console.log(`| js, raw / gzip -9 | ${kb(code.js[0])} / ${kb(code.js[1])} |`);
  console.log(`| wasm and js, gzip -9 | ${kb(code.wasm[1] + code.js[1])} |`);
  if (errors.length) console.log(`\nPage errors: ${errors.join('; ')}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
