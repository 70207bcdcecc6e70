// measure.js -- the browser figures of bench/README.md, side by side for the
// game and the game-like page (bench_page.cpp), in headless Debian Chromium
// as the browser tests run it:
//   - main-thread time: DevTools' Performance metric TaskDuration over wall time
//   - CPU of the renderer process and of all of Chromium, from /proc, in % of one core
//   - frames presented in 10 s (each is one putImageData into the canvas)
//   - the first canvas frame that is not all black, in ms after navigation
//   - the download: every file of the folder, as is and gzipped
//
//   node bench/web/measure.js <game folder> <bench page folder> [seconds]
// (scripts/web.sh makes the first; the second holds vexmora_bench_web.*)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launchProfile, sleep } = require('../../tests/web/chromium.js');
const { serve } = require('../../scripts/web-serve.js');

const TICKS = 100;  // USER_HZ on Linux

function frameHook() {
  const vx = (window.__vx = { frames: 0, firstLitMs: null });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    put.call(this, image, ...rest);
    vx.frames++;
    if (vx.firstLitMs === null) {
      const d = image.data;
      for (let i = 0; i < d.length; i += 28) {
        if (d[i] | d[i + 1] | d[i + 2]) { vx.firstLitMs = performance.now(); break; }
      }
    }
  };
}

// CPU ticks (user + system) of every process whose command line names the
// profile, and of its renderers alone.
function cpuTicks(profile) {
  let all = 0, renderer = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmd.includes(profile) && !cmd.includes('--type=')) continue;
      if (!cmd.includes('chromium') && !cmd.includes('chrome')) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ticks = Number(f[11]) + Number(f[12]);
      all += ticks;
      if (cmd.includes('--type=renderer')) renderer += ticks;
    } catch (e) { /* gone */ }
  }
  return { all, renderer };
}

function download(folder) {
  let raw = 0, gz = 0;
  for (const name of fs.readdirSync(folder)) {
    const body = fs.readFileSync(path.join(folder, name));
    raw += body.length;
    gz += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { bytes: raw, gzipBytes: gz };
}

async function measure(page, cdp, profile, seconds) {
  const metric = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = Date.now(), task0 = await metric(), cpu0 = cpuTicks(profile);
  const f0 = await page.evaluate(() => window.__vx.frames);
  await sleep(seconds * 1000);
  const wall = (Date.now() - t0) / 1000, task1 = await metric(), cpu1 = cpuTicks(profile);
  const f1 = await page.evaluate(() => window.__vx.frames);
  return {
    mainThreadPct: +(100 * (task1 - task0) / wall).toFixed(1),
    rendererPct: +(100 * (cpu1.renderer - cpu0.renderer) / TICKS / wall).toFixed(1),
    chromiumPct: +(100 * (cpu1.all - cpu0.all) / TICKS / wall).toFixed(1),
    frames: f1 - f0,
    seconds: +wall.toFixed(2),
  };
}

// Serves `folder`, opens `file` in a fresh profile with frameHook and any
// other `hooks` in the page, and hands it to `drive`.
async function run(folder, file, seconds, drive, hooks = []) {
  const server = await serve(folder, 0);
  const { context, profile, close } = await launchProfile([], { viewport: { width: 1200, height: 1000 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    for (const hook of [frameHook, ...hooks]) await page.addInitScript(hook);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`http://127.0.0.1:${server.address().port}/${file}`);
    return await drive(page, cdp, profile, seconds);
  } finally {
    await close();
    server.close();
  }
}

// From the page's load to the main menu, the credits skipped; returns the
// first lit frame's time.
async function toMenu(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const waitFor = async (text, ms) => {
    const until = Date.now() + ms;
    while (!lines.includes(text) && Date.now() < until) await sleep(50);
  };
  await waitFor('Initialized AlsoStartGameState!', 60000);
  const firstLitMs = await page.evaluate(() => window.__vx.firstLitMs);
  for (let i = 0; i < 12 && !lines.includes('Entering Main Menu!'); i++) {
    await page.keyboard.press('Space');
    await sleep(400);
  }
  await sleep(1000);
  return firstLitMs;
}

// From the menu into a game, firing all the time.
async function toPlay(page) {
  await page.keyboard.press('Enter');
  await sleep(500);
  await page.keyboard.down('Space');
}

async function main() {
  const [game, benchPage, secondsArg] = process.argv.slice(2);
  const seconds = Number(secondsArg || 10);
  const out = { download: download(game) };
  out.game = await run(game, 'index.html', seconds, async (page, cdp, profile) => {
    const firstLitMs = await toMenu(page);
    const menu = await measure(page, cdp, profile, seconds);
    await toPlay(page);
    const play = await measure(page, cdp, profile, seconds);
    return { firstLitMs: Math.round(firstLitMs), menu, play };
  });
  out.benchPage = await run(benchPage, 'vexmora_bench_web.html', seconds, async (page, cdp, profile) => {
    await sleep(2000);
    const firstLitMs = await page.evaluate(() => window.__vx.firstLitMs);
    return { firstLitMs: Math.round(firstLitMs), steady: await measure(page, cdp, profile, seconds) };
  });
  console.log(JSON.stringify(out, null, 2));
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
module.exports = { run, toMenu, toPlay, sleep };
