// sound_and_pad.js -- listens to what the browser build plays and plays it
// with a gamepad alone, in Debian's Chromium; it writes down what it heard
// and saw and judges nothing itself (test_browser_sound_and_pad.cpp does).
//
//   node tests/web/sound_and_pad.js <site folder> <results folder>
//
// One browser, pages one after the other:
//   sound  a pad plugged in before the page loads skips the credits (a pad
//          button is no gesture: still silence), the menu waits silent, a
//          click lets the sound out; then the menu music, a stall, a game
//          fired by the pad, a stall while firing.
//   pad    a pad plugged in after the page has loaded plays a whole run:
//          credits, start, move, fire, lose, back to the menu; then a tap.
//          Then the output is held again, as a phone holds it after a call
//          or an app switch (the script suspends it): once let out by a
//          tap, once by the page being shown again.
//   late   the server holds the music's part back until the menu shows and
//          a click has let the sound out; then lets it go.
//   lost   the server cuts the music's part short on every try, after the
//          boot screen's check: a whole run without music.
//   progress  the page under a phone's network and CPU (Lighthouse's mobile
//          profile as DevTools applies it), until the game's first frame:
//          the download as the page shows it.
// The last three fetch everything afresh (no cache).
//
// What the page plays is tapped between SDL's node and the speakers: every
// block's level, and the first seconds after the first audible sample.
// The results folder gets: <page>-<step>-<n>.png canvas frames, console.txt
// ("<page> <type>: <text>"), errors.txt, results.json (each page's audio
// blocks as [ms, frames, sum of squares, peak], marks in the same ms, the
// output's rate, the output's state at each step, the audio session's type;
// the music part's requests; the progress texts before the first frame)
// and <page>-first-seconds.f32 (interleaved stereo floats).
'use strict';
const fs = require('fs');
const path = require('path');
const { launchProfile, sleep } = require('./chromium.js');
const { serve } = require('../../scripts/web-serve.js');

// The autoplay policy that holds Web Audio until the page's first user
// activation, as a phone's and a desktop's browser do for a site never
// visited; Chromium's user-gesture-required lets an AudioContext run at once.
const AUTOPLAY = '--autoplay-policy=document-user-activation-required';
const CAPTURE_SECONDS = 4.5;
const STALL_SECONDS = 3;
const HELD_SECONDS = 1;         // the output held again, before it is let out
const HEARD_AGAIN_SECONDS = 2;  // listened to after it is let out again

// In the page, before its scripts: a recorder spliced in front of the
// speakers whenever a node is connected to them.
function audioTap(captureSeconds) {
  const tap = (window.__vxAudio = { rate: 0, blocks: [], firstAudibleMs: null, capture: null, filled: 0 });
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode) || this.__vxRecorder) return connect.call(this, target, ...rest);
    const context = this.context;
    const recorder = context.createScriptProcessor(2048, 2, 2);
    recorder.__vxRecorder = true;
    tap.rate = context.sampleRate;
    recorder.onaudioprocess = (e) => {
      const left = e.inputBuffer.getChannelData(0);
      const right = e.inputBuffer.getChannelData(1);
      e.outputBuffer.getChannelData(0).set(left);
      e.outputBuffer.getChannelData(1).set(right);
      let sum = 0;
      let peak = 0;
      let first = -1;
      for (let i = 0; i < left.length; i++) {
        sum += left[i] * left[i] + right[i] * right[i];
        const p = Math.max(Math.abs(left[i]), Math.abs(right[i]));
        if (p > peak) peak = p;
        if (first < 0 && p > 1e-4) first = i;
      }
      const now = performance.now();
      tap.blocks.push([now, left.length, sum, peak]);
      if (tap.capture === null && first >= 0) {
        tap.firstAudibleMs = now;
        tap.capture = new Float32Array(Math.round(captureSeconds * context.sampleRate) * 2);
      }
      if (tap.capture === null) return;
      for (let i = Math.max(first, 0); i < left.length && tap.filled < tap.capture.length; i++) {
        tap.capture[tap.filled++] = left[i];
        tap.capture[tap.filled++] = right[i];
      }
    };
    connect.call(this, recorder);
    return connect.call(recorder, target, ...rest);
  };
}

// In the page, before its scripts: one standard-mapping pad behind the
// Gamepad API, plugged in from the start or later by __vxPad.plug().
function fakePad(pluggedAtLoad) {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'Vexmora test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                timestamp: performance.now(), axes: [0, 0, 0, 0], buttons };
  let plugged = pluggedAtLoad;
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true, value: () => [plugged ? pad : null, null, null, null],
  });
  window.__vxPad = {
    plug() {
      plugged = true;
      pad.timestamp = performance.now();
      const e = new Event('gamepadconnected');
      e.gamepad = pad;
      window.dispatchEvent(e);
    },
    // SDL reads a pad only when its timestamp moved.
    set(changes) {
      for (const [b, down] of Object.entries(changes.buttons || {})) {
        buttons[b].pressed = buttons[b].touched = down;
        buttons[b].value = down ? 1 : 0;
      }
      for (const [a, v] of Object.entries(changes.axes || {})) pad.axes[a] = v;
      pad.timestamp = performance.now();
    },
  };
}

// In the page, before its scripts: Safari's navigator.audioSession, which
// Chromium lacks, as a plain object whose type the page may set.
function audioSessionStandIn() {
  Object.defineProperty(Navigator.prototype, 'audioSession', { configurable: true, value: { type: 'auto' } });
}

// In the page, before its scripts: when the progress text changed, and when
// the canvas got its first picture (the game's first frame).
function loadWatch() {
  const watch = (window.__vxLoad = { texts: [], firstFrameMs: null });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (watch.firstFrameMs === null) watch.firstFrameMs = performance.now();
    return put.apply(this, args);
  };
  const look = () => {
    const el = document.getElementById('progress');
    const text = el ? el.textContent : null;
    const last = watch.texts[watch.texts.length - 1];
    if (text !== null && (!last || last[1] !== text)) watch.texts.push([performance.now(), text]);
  };
  new MutationObserver(look).observe(document, { childList: true, subtree: true, characterData: true });
}

// Lighthouse's mobile profile, as DevTools applies it.
const MOBILE_NETWORK = { offline: false, latency: 562.5, downloadThroughput: (1474.56 * 1024) / 8,
                         uploadThroughput: (675 * 1024) / 8 };
const MOBILE_CPU_SLOWDOWN = 4;

// The music's part of the data, as the server is asked for it.
const MUSIC_PART = /\/vexmora-music\.[0-9a-f]{16}\.data$/;
const CUT_AFTER_BYTES = 64 * 1024;

// The server's answer to the music's part: as any file ('serve'), held until
// release() ('hold'), or cut short on every try ('cut': the headers and the
// first bytes, then the connection closed). Every request of it is noted.
function musicPartControl(server, site) {
  const serveFile = server.listeners('request')[0];
  const control = { mode: 'serve', held: [], requests: [] };
  server.removeAllListeners('request');
  server.on('request', (req, res) => {
    const name = new URL(req.url, 'http://127.0.0.1').pathname;
    if (!MUSIC_PART.test(name) || control.mode === 'serve') return serveFile(req, res);
    control.requests.push({ mode: control.mode, at: Date.now() });
    if (control.mode === 'hold') {
      control.held.push([req, res]);
      return;
    }
    const body = fs.readFileSync(path.join(site, name));
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length,
                         'Cache-Control': 'no-store' });
    res.write(body.subarray(0, CUT_AFTER_BYTES), () => setTimeout(() => req.socket.destroy(), 100));
  });
  control.release = () => {
    control.mode = 'serve';
    for (const [req, res] of control.held.splice(0)) if (!req.socket.destroyed) serveFile(req, res);
  };
  return control;
}

// The standard mapping's numbers.
const PAD_A = 0;
const STICK_X = 0;

async function main() {
  const [site, out] = process.argv.slice(2);
  if (!site || !out) throw new Error('usage: node tests/web/sound_and_pad.js <site folder> <results folder>');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const results = { pages: {} };
  const consoleLines = [];
  const errors = [];
  const server = await serve(site, 0);
  const musicPart = musicPartControl(server, site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // No service worker: its copy of the music's part would answer the later
  // pages' requests, and the server could then neither hold nor cut them.
  // (The offline copy is store.js's to test.)
  const { context, close } = await launchProfile([AUTOPLAY], { hasTouch: true, viewport: { width: 1000, height: 800 },
                                                               serviceWorkers: 'block' });
  const started = Date.now();

  // One page of the run and its helpers.
  async function openPage(name, padAtLoad, afresh = false) {
    const page = await context.newPage();
    const mine = [];
    await page.addInitScript(audioTap, CAPTURE_SECONDS);
    await page.addInitScript(fakePad, padAtLoad);
    await page.addInitScript(audioSessionStandIn);
    await page.addInitScript(loadWatch);
    page.on('console', (m) => {
      consoleLines.push(`${name} ${m.type()}: ${m.text()}`);
      if (m.type() === 'log') mine.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(`${name} pageerror: ${e.message}`));
    const record = (results.pages[name] = { marks: {}, steps: [], failedRequests: [] });
    page.on('requestfailed', (r) => {
      // The music's part cut short is what the lost page is about.
      if (name === 'lost' && MUSIC_PART.test(new URL(r.url()).pathname)) record.failedRequests.push(r.url());
      else errors.push(`${name} requestfailed: ${r.url()}`);
    });
    const cdp = await context.newCDPSession(page);
    if (afresh) {
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    }
    // Playwright's page.evaluate runs as a user gesture, which would let the
    // sound out: the script looks into the page through DevTools instead.
    const run = async (fn, arg) => {
      const r = await cdp.send('Runtime.evaluate', {
        expression: `(${fn})(${JSON.stringify(arg === undefined ? null : arg)})`,
        returnByValue: true, awaitPromise: true,
      });
      if (r.exceptionDetails) throw new Error(`${name}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
      return r.result.value;
    };
    const p = {
      page,
      cdp,
      record,
      run,
      now: () => run(() => performance.now()),
      mark: async (what) => { record.marks[what] = await p.now(); },
      waitLog: async (text, count = 1, seconds = 30) => {
        const until = Date.now() + seconds * 1000;
        while (Date.now() < until) {
          if (mine.filter((l) => l === text).length >= count) return;
          await sleep(50);
        }
        throw new Error(`${name}: no "${text}" (x${count}) in the console within ${seconds} s`);
      },
      logCount: (text) => mine.filter((l) => l === text).length,
      pad: (changes) => run((c) => window.__vxPad.set(c), changes),
      press: async (button, holdMs = 100) => {
        await p.pad({ buttons: { [button]: true } });
        await sleep(holdMs);
        await p.pad({ buttons: { [button]: false } });
      },
      shots: async (step, count = 3, gapMs = 150) => {
        for (let i = 0; i < count; i++) {
          const data = await run(() => document.getElementById('canvas').toDataURL('image/png'));
          fs.writeFileSync(path.join(out, `${name}-${step}-${i}.png`), Buffer.from(data.split(',')[1], 'base64'));
          if (i + 1 < count) await sleep(gapMs);
        }
        record.steps.push(step);
      },
      // A point of the game's 800 x 600 picture, in page coordinates.
      at: (x, y) => run(([gx, gy]) => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left + (gx * r.width) / 800, r.top + (gy * r.height) / 600];
      }, [x, y]),
      outputState: () => run(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')),
      audioSessionType: () => run(() => navigator.audioSession.type),
      // The page stopped (DevTools' debugger) for `seconds`, as a busy phone stops it.
      stall: async (seconds) => {
        await cdp.send('Debugger.enable');
        const paused = new Promise((resolve) => cdp.once('Debugger.paused', resolve));
        const stopped = run(() => { debugger; });  // eslint-disable-line no-debugger
        await paused;
        await sleep(seconds * 1000);
        await cdp.send('Debugger.resume');
        await stopped;
        await cdp.send('Debugger.disable');
      },
      // The credits, skipped by the pad's bottom face button.
      skipCredits: async (menusBefore) => {
        for (let i = 0; i < 12 && p.logCount('Entering Main Menu!') <= menusBefore; i++) {
          await p.press(PAD_A);
          await sleep(300);
        }
        await p.waitLog('Entering Main Menu!', menusBefore + 1, 5);
      },
      // Waits (a minute at most) until the game-over screen shows.
      waitGameOver: async () => {
        const shown = () => run(() => {
          const c = document.getElementById('canvas');
          const d = c.getContext('2d').getImageData(0, 0, 800, 600).data;
          const black = (x, y) => (d[4 * (y * 800 + x)] | d[4 * (y * 800 + x) + 1] | d[4 * (y * 800 + x) + 2]) === 0;
          let white = 0;
          for (let y = 200; y < 255; y++) {
            for (let x = 250; x < 600; x++) if (d[4 * (y * 800 + x)] > 230 && d[4 * (y * 800 + x) + 2] > 230) white++;
          }
          return black(0, 0) && black(799, 0) && black(0, 599) && black(799, 599) && white > 100;
        });
        const until = Date.now() + 60000;
        while (Date.now() < until && !(await shown())) await sleep(250);
        await sleep(500);
      },
      // Waits for the first seconds after the first audible sample.
      waitForCapture: async (seconds) => {
        const until = Date.now() + seconds * 1000;
        while (Date.now() < until) {
          const full = await run(() => window.__vxAudio.capture !== null &&
                                                 window.__vxAudio.filled === window.__vxAudio.capture.length);
          if (full) return;
          await sleep(100);
        }
        throw new Error(`${name}: no ${CAPTURE_SECONDS} s of sound within ${seconds} s`);
      },
      // The page's audio as heard so far, into the results.
      keepAudio: async () => {
        const audio = await run(() => {
          const a = window.__vxAudio;
          const bytes = a.capture ? new Uint8Array(a.capture.buffer, 0, a.filled * 4) : new Uint8Array(0);
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          return { rate: a.rate, blocks: a.blocks, firstAudibleMs: a.firstAudibleMs, capture: btoa(text) };
        });
        fs.writeFileSync(path.join(out, `${name}-first-seconds.f32`), Buffer.from(audio.capture, 'base64'));
        delete audio.capture;
        Object.assign(record, audio);
      },
    };
    return p;
  }

  try {
    // --- sound: a click lets it out ------------------------------------------------
    const a = await openPage('sound', true);
    try {
      await a.page.goto(url);
      await a.waitLog('Initialized AlsoStartGameState!', 1, 60);  // the chime has been played
      await a.mark('boot');
      await a.skipCredits(0);
      await a.mark('menu');
      await sleep(1500);
      a.record.stateBeforeGesture = await a.outputState();
      a.record.audioSessionType = await a.audioSessionType();
      await a.page.mouse.move(...(await a.at(120, 560)));  // no button there
      await a.mark('gesture');
      await a.page.mouse.down();
      await sleep(80);
      await a.page.mouse.up();
      await a.waitForCapture(CAPTURE_SECONDS + 5);
      a.record.stateAfterGesture = await a.outputState();
      await a.shots('menu');

      await a.stall(STALL_SECONDS);
      await a.mark('menuStallEnd');
      await sleep(2200);
      await a.mark('menuAfterStall');

      await a.press(PAD_A);  // start
      await sleep(800);
      await a.shots('game', 2);
      await a.pad({ buttons: { [PAD_A]: true } });
      await a.mark('fireStart');
      for (const x of [1, -1, 1, -1, 1]) {
        await a.pad({ axes: { [STICK_X]: x } });
        await sleep(500);
      }
      await a.mark('fireEnd');
      await a.stall(STALL_SECONDS);  // fire still held
      await a.mark('fireStallEnd');
      await sleep(1500);
      await a.mark('fireAfterStall');
      await a.pad({ buttons: { [PAD_A]: false }, axes: { [STICK_X]: 0 } });
    } finally {
      await a.keepAudio().catch(() => {});
      await a.page.close();
    }

    // --- pad: a whole run with the pad alone, then a tap -------------------------------
    const b = await openPage('pad', false);
    try {
      await b.page.goto(url);
      await b.waitLog('Initialized AlsoStartGameState!', 1, 60);
      await b.run(() => window.__vxPad.plug());
      await b.mark('plugged');
      await b.skipCredits(0);
      await sleep(500);
      await b.shots('menu');
      await b.press(PAD_A);  // start
      await sleep(1000);
      await b.pad({ axes: { [STICK_X]: 1 } });
      await sleep(900);
      await b.pad({ axes: { [STICK_X]: 0 } });
      await sleep(200);
      await b.shots('moved-right', 2);
      await b.pad({ axes: { [STICK_X]: -1 } });
      await sleep(600);
      await b.pad({ axes: { [STICK_X]: 0 }, buttons: { [PAD_A]: true } });
      await sleep(700);
      await b.shots('firing', 2, 100);  // the player holds still: its bullets rise above it
      await b.pad({ buttons: { [PAD_A]: false } });

      // Standing still loses the game; then the results screen.
      await b.waitGameOver();
      await b.shots('game-over');
      b.record.stateAfterRun = await b.outputState();
      await b.press(PAD_A);  // back to the menu
      await b.waitLog('Entering Main Menu!', 2, 10);
      await sleep(800);
      await b.page.mouse.move(0, 0);
      await b.shots('menu-back');

      b.record.stateBeforeGesture = await b.outputState();
      b.record.audioSessionType = await b.audioSessionType();
      await b.mark('gesture');
      await b.page.touchscreen.tap(...(await b.at(120, 560)));
      await b.waitForCapture(CAPTURE_SECONDS + 5);
      b.record.stateAfterGesture = await b.outputState();

      // Held again after it ran. The page is hidden and shown as play.js
      // does it: the browser itself never hides a headless page.
      const hide = (hidden) => b.run((h) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const letOut = {
        tap: async () => b.page.touchscreen.tap(...(await b.at(120, 560))),
        shown: () => hide(false),
      };
      b.record.held = {};
      for (const how of Object.keys(letOut)) {
        const held = (b.record.held[how] = {});
        await b.run(() => Module.SDL2.audioContext.suspend());
        if (how === 'shown') await hide(true);
        await sleep(HELD_SECONDS * 1000);
        held.state = await b.outputState();
        await b.mark(`${how}LetOut`);
        await letOut[how]();
        await sleep(HEARD_AGAIN_SECONDS * 1000);
        await b.mark(`${how}Heard`);
        held.stateAfter = await b.outputState();
      }
    } finally {
      await b.keepAudio().catch(() => {});
      await b.page.close();
    }

    // --- late: the music's part held back until the menu shows -------------------------
    const c = await openPage('late', true, true);
    try {
      musicPart.mode = 'hold';
      await c.page.goto(url);
      await c.waitLog('Initialized AlsoStartGameState!', 1, 60);
      await c.skipCredits(0);
      await c.mark('menu');
      await c.page.mouse.move(...(await c.at(120, 560)));  // no button there
      await c.page.mouse.down();
      await sleep(80);
      await c.page.mouse.up();
      await sleep(1500);  // the sound is out; the music is not in
      c.record.heldRequests = musicPart.held.length;
      await c.mark('release');
      musicPart.release();
      await c.waitForCapture(CAPTURE_SECONDS + 10);
    } finally {
      musicPart.release();
      await c.keepAudio().catch(() => {});
      await c.page.close();
    }

    // --- lost: the music's part cut short on every try; a whole run ---------------------
    const d = await openPage('lost', false, true);
    try {
      musicPart.mode = 'cut';
      await d.page.goto(url);
      await d.waitLog('Initialized AlsoStartGameState!', 1, 60);
      await d.run(() => window.__vxPad.plug());
      await d.skipCredits(0);
      await d.press(PAD_A);  // start; standing still loses
      await d.waitGameOver();
      await d.shots('game-over', 1);
      await d.press(PAD_A);  // back to the menu
      await d.waitLog('Entering Main Menu!', 2, 10);
      d.record.note = await d.run(() => document.getElementById('note').textContent);
      d.record.musicRequests = musicPart.requests.filter((r) => r.mode === 'cut').length;
      d.record.log = consoleLines.filter((l) => l.startsWith('lost log: ')).map((l) => l.slice('lost log: '.length));
    } finally {
      musicPart.mode = 'serve';
      await d.page.close();
    }

    // --- progress: a phone's network and CPU, until the first frame ----------------------
    const e = await openPage('progress', false, true);
    try {
      await e.cdp.send('Network.emulateNetworkConditions', MOBILE_NETWORK);
      await e.cdp.send('Emulation.setCPUThrottlingRate', { rate: MOBILE_CPU_SLOWDOWN });
      const start = Date.now();
      await e.page.goto(url, { waitUntil: 'commit' });
      let load = null;
      while (Date.now() - start < 90000) {
        load = await e.run(() => window.__vxLoad).catch(() => null);  // null while the page is on its way
        if (load && load.firstFrameMs !== null) break;
        await sleep(250);
      }
      Object.assign(e.record, load || {});
    } finally {
      await e.page.close();
    }

    results.seconds = (Date.now() - started) / 1000;
  } catch (e) {
    results.failure = String((e && e.stack) || e);
    process.exitCode = 1;
  } finally {
    fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'errors.txt'), errors.join('\n') + (errors.length ? '\n' : ''));
    fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results) + '\n');
    await close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
