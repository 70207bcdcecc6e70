// cadence.js -- how the browser build's frames meet the display, in headless
// Debian Chromium as the browser tests run it: for every display refresh
// (requestAnimationFrame) it counts the game's new frames since the last
// one (each frame is one putImageData into the canvas). A smooth picture
// shows exactly one new frame on every refresh of a 60 Hz display; none is
// a repeated picture, two means one frame was never seen.
//
//   node bench/web/cadence.js <game folder> [seconds] [runs]
// (scripts/web.sh makes the folder). Measures `seconds` (10) on the menu and
// as long in play, driven as measure.js drives the game, `runs` (1) times,
// and prints the figures as JSON.
'use strict';
const os = require('os');
const { run, toMenu, toPlay, sleep } = require('./measure.js');

// Runs in the page before the game: counts frames, and on each refresh
// notes how many arrived since the last one while `counting`.
function cadenceHook() {
  const c = (window.__cadence = { frames: 0, counting: false, perRefresh: [], t0: 0, t1: 0 });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    c.frames++;
  };
  let seen = 0;
  const onRefresh = (time) => {
    if (c.counting) {
      if (c.perRefresh.length === 0) c.t0 = time;
      c.perRefresh.push(c.frames - seen);
      c.t1 = time;
    }
    seen = c.frames;
    requestAnimationFrame(onRefresh);
  };
  requestAnimationFrame(onRefresh);
}

async function count(page, seconds) {
  await page.evaluate(() => { window.__cadence.perRefresh = []; window.__cadence.counting = true; });
  await sleep(seconds * 1000);
  const { perRefresh, t0, t1 } = await page.evaluate(() => {
    window.__cadence.counting = false;
    return window.__cadence;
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

async function main() {
  const [folder, secondsArg, runsArg] = process.argv.slice(2);
  if (!folder) throw new Error('usage: node bench/web/cadence.js <game folder> [seconds] [runs]');
  const seconds = Number(secondsArg || 10);
  const runs = [];
  for (let i = 0; i < Number(runsArg || 1); i++) {
    runs.push(await run(folder, 'index.html', seconds, async (page) => {
      await toMenu(page);
      const menu = await count(page, seconds);
      await toPlay(page);
      const play = await count(page, seconds);
      return { menu, play };
    }, [cadenceHook]));
  }
  console.log(JSON.stringify({ loadavg: os.loadavg().map((l) => +l.toFixed(2)), runs }, null, 2));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
