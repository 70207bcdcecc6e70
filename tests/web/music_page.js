// music_page.js -- plays the layer's music page (tests/web/page) in Debian's
// Chromium and saves the two seconds it mixed, a module with Ogg Vorbis
// samples, for test_browser_music.cpp to judge; it judges nothing itself.
//
//   node tests/web/music_page.js <page folder> <results folder>
//
// The results folder gets music-mix.f32 (interleaved stereo, 32-bit floats,
// little-endian; empty when the module did not load) and music.json (page
// errors and the time taken).
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./chromium.js');
const { serve } = require('../../scripts/web-serve.js');

async function main() {
  const [site, out] = process.argv.slice(2);
  if (!site || !out) throw new Error('usage: node tests/web/music_page.js <page folder> <results folder>');
  fs.mkdirSync(out, { recursive: true });
  const results = { errors: [] };
  const server = await serve(site, 0);
  const browser = await launch();
  const started = Date.now();
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => results.errors.push(`pageerror: ${e.message}`));
    // The browser's own ask for /favicon.ico is not the page's.
    page.on('response', (r) => {
      if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) results.errors.push(`http ${r.status()}: ${r.url()}`);
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/vexmora_web_music.html`);
    await page.waitForFunction(() => Array.isArray(window.musicMix), null, { timeout: 30000 });
    const mix = await page.evaluate(() => window.musicMix);
    fs.writeFileSync(path.join(out, 'music-mix.f32'), Buffer.from(new Float32Array(mix).buffer));
  } catch (e) {
    results.failure = String(e && e.stack || e);
    process.exitCode = 1;
  } finally {
    results.seconds = (Date.now() - started) / 1000;
    fs.writeFileSync(path.join(out, 'music.json'), JSON.stringify(results, null, 2) + '\n');
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
