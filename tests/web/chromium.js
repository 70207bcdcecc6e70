// chromium.js -- Debian's Chromium as every browser script starts it:
// headless, no GPU, nothing fetched but the pages they ask for, and a
// profile that goes away when it closes unless the script keeps its own.
// The scripts under tests/web and bench/web share it; playwright-core comes
// from this folder's lock file.
//
//   const { launch, launchProfile, sleep } = require('./chromium.js');
//   const browser = await launch(['--some-flag']);           // no profile: a private window
//   const { context, profile, close } = await launchProfile([], { viewport: { width: 1200, height: 1000 } });
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const CHROMIUM = process.env.VEXMORA_CHROMIUM || '/usr/bin/chromium';
const FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function launch(flags = []) {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: [...FLAGS, ...flags] });
}

// A browser that keeps its storage, as a player's does: in `folder`, or in a
// temporary one that close() removes. `options` are playwright's for the
// context (viewport, hasTouch...).
async function launchProfile(flags = [], options = {}, folder = null) {
  const profile = folder || fs.mkdtempSync(path.join(os.tmpdir(), 'vexmora-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM, headless: true, args: [...FLAGS, ...flags], ...options,
  });
  const close = async () => {
    await context.close();
    if (!folder) fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, profile, close };
}

module.exports = { launch, launchProfile, sleep };
