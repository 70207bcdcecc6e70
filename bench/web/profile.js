// profile.js -- a DevTools CPU profile of the game's main thread in play,
// driven as measure.js drives it (to the menu, into a game, firing), and its
// top costs by self time. For names in the wasm part, profile a build linked
// with --profiling-funcs (bench/README.md says how); otherwise wasm
// functions show as wasm-function[N].
//
//   node bench/web/profile.js <game folder> [seconds] [out.cpuprofile]
// The profile file opens in DevTools' Performance panel.
'use strict';
const fs = require('fs');
const { run, toMenu, toPlay, sleep } = require('./measure.js');

const SAMPLE_US = 200;  // sampling interval: fine enough for a 16.7 ms frame
const TOP = 5;

// Self time per function (name and script), in ms, from the samples.
function selfTimes(profile) {
  const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
  const ms = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const frame = byNode.get(profile.samples[i]).callFrame;
    const script = frame.url ? frame.url.split('/').pop().replace(/\.[0-9a-f]{16}\./, '.') : '';
    const key = (frame.functionName || '(anonymous)') + (script ? ` (${script})` : '');
    ms.set(key, (ms.get(key) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  return [...ms.entries()].sort((a, b) => b[1] - a[1]);
}

async function main() {
  const [game, secondsArg, outFile] = process.argv.slice(2);
  const seconds = Number(secondsArg || 10);
  const profile = await run(game, 'index.html', seconds, async (page, cdp) => {
    await toMenu(page);
    await toPlay(page);
    await sleep(1000);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: SAMPLE_US });
    await cdp.send('Profiler.start');
    await sleep(seconds * 1000);
    return (await cdp.send('Profiler.stop')).profile;
  });
  if (outFile) fs.writeFileSync(outFile, JSON.stringify(profile));
  const wallMs = (profile.endTime - profile.startTime) / 1000;
  const times = selfTimes(profile);
  const busy = times.filter(([k]) => !/^\((idle|program)\)/.test(k)).reduce((s, [, v]) => s + v, 0);
  console.log(`profile of ${(wallMs / 1000).toFixed(2)} s: functions ${(100 * busy / wallMs).toFixed(1)} % of wall`);
  for (const [name, v] of times.slice(0, TOP + 2)) {
    console.log(`${(100 * v / wallMs).toFixed(2).padStart(6)} %  ${v.toFixed(0).padStart(6)} ms  ${name}`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
