// cadence.js -- how the browser build's frames meet the display, in headless
// Debian Chromium as the browser tests run it: for every display refresh
// (requestAnimationFrame) it counts the game's new frames since the last
// one (each frame is one putImageData into the canvas). A smooth picture
// shows exactly one new frame on every refresh of a 60 Hz display; none is
// a repeated picture, two means one frame was never seen.
//
//   node bench/web/cadence.js <game folder> [seconds] [runs]
// (scripts/web.sh makes the folder). Measures `seconds` (10) on the menu and
// as long in play, `runs` (1) times, and prints the figures as JSON.
'use strict';
const os = require('os');
const { launchProfile, sleep } = require('../../tests/web/chromium.js');
const { serve } = require('../../scripts/web-serve.js');

// Runs in the page before the game: counts frames, and on each refresh
// notes how many arrived since the last one while `vx.counting`.
function cadenceHook() {
  const vx = (window.__vx = { frames: 0, counting: false, perRefresh: [], t0: 0, t1: 0 });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    vx.frames++;
  };
  let seen = 0;
  const onRefresh = (time) => {
    if (vx.counting) {
      if (vx.perRefresh.length === 0) vx.t0 = time;
      vx.perRefresh.push(vx.frames - seen);
      vx.t1 = time;
    }
    seen = vx.frames;
    requestAnimationFrame(onRefresh);
  };
  requestAnimationFrame(onRefresh);
}

async function count(page, seconds) {
  await page.evaluate(() => { window.__vx.perRefresh = []; window.__vx.counting = true; });
  await sleep(seconds * 1000);
  const { perRefresh, t0, t1 } = await page.evaluate(() => {
    window.__vx.counting = false;
    return window.__vx;
  });
  const counts = perRefresh.slice(1);  // the first refresh only starts the count
  const histogram = {};
  for (const n of counts) histogram[n] = (histogram[n] || 0) + 1;
  const frames = counts.reduce((a, b) => a + b, 0);
  const span = (t1 - t0) / 1000;
  return {
    refreshes: counts.length,
    exactlyOnePct: +(100 * (histogram[1] || 0) / counts.length).toFixed(1),
    histogram,
    frames,
    seconds: +span.toFixed(2),
    framesPer10s: +(frames * 10 / span).toFixed(1),
  };
}

async function once(folder, seconds) {
  const server = await serve(folder, 0);
  const { context, close } = await launchProfile([], { viewport: { width: 1200, height: 1000 } });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(cadenceHook);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
    for (let t = 0; t < 600 && !lines.includes('Initialized AlsoStartGameState!'); t++) await sleep(100);
    for (let i = 0; i < 12 && !lines.includes('Entering Main Menu!'); i++) {
      await page.keyboard.press('Space');
      await sleep(400);
    }
    if (!lines.includes('Entering Main Menu!')) throw new Error('the game never reached its menu');
    await sleep(1000);
    const menu = await count(page, seconds);
    await page.keyboard.press('Enter');
    await sleep(500);
    await page.keyboard.down('Space');
    const play = await count(page, seconds);
    return { menu, play };
  } finally {
    await close();
    server.close();
  }
}

async function main() {
  const [folder, secondsArg, runsArg] = process.argv.slice(2);
  if (!folder) throw new Error('usage: node bench/web/cadence.js <game folder> [seconds] [runs]');
  const runs = [];
  for (let i = 0; i < Number(runsArg || 1); i++) runs.push(await once(folder, Number(secondsArg || 10)));
  console.log(JSON.stringify({ loadavg: os.loadavg().map((l) => +l.toFixed(2)), runs }, null, 2));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
