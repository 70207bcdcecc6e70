// play_touch.js -- plays the browser build of Vexmora by touch alone, in
// Debian's Chromium emulating a phone (touch, mobile, device scale 3), and
// writes down what it saw; test_browser_touch.cpp judges it with the screen
// checks the keyboard runs use.
//
//   node tests/web/play_touch.js <site folder> <results folder>
//
// Held sideways (844 x 390) a whole run: taps through the credits and the
// menu, the right, left and fire buttons held by one finger and then two at
// once, a game lost, the game-over button, and a key press at the end.
// Held upright (390 x 844) the layout and one move. Sideways, first of all,
// the full-screen button is tapped: the page goes full screen with the
// picture and the controls in their places, and leaves it again; upright the
// page has no Fullscreen API (as on an iPhone), so no button may show. Fingers go down and up
// through DevTools' touch input, so holds and two fingers are real touches.
//
// The results folder gets <step>-<n>.png canvas frames (800 x 600),
// layout-sideways.png and layout-upright.png (the page as shown, CSS pixels),
// and results.json: the page's boxes before and after the first touch, what
// the page allowed (scroll, zoom, menu), the stored score, timings.
'use strict';
const fs = require('fs');
const path = require('path');
const { launch, sleep } = require('./chromium.js');
const { serve } = require('../../scripts/web-serve.js');

// What the page shows, in CSS pixels: null for what is not shown.
function pageFacts() {
  const shown = (el) => {
    if (!el) return null;
    const style = getComputedStyle(el);
    const r = el.getBoundingClientRect();
    if (style.display === 'none' || style.visibility === 'hidden' || r.width === 0) return null;
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  };
  const q = (selector) => document.querySelector(selector);
  const body = getComputedStyle(document.body);
  return {
    viewport: { w: innerWidth, h: innerHeight },
    canvas: shown(q('#canvas')),
    title: shown(q('h1')),
    keys: shown(q('#keys')),
    left: shown(q('[data-code="ArrowLeft"]')),
    right: shown(q('[data-code="ArrowRight"]')),
    fire: shown(q('[data-code="Space"]')),
    full: shown(q('#vx-full')),
    fullscreen: document.fullscreenElement ? document.fullscreenElement.tagName : null,
    page: { w: document.documentElement.scrollWidth, h: document.documentElement.scrollHeight },
    touchAction: body.touchAction,
    userSelect: body.userSelect || body.webkitUserSelect,
  };
}

// The first finger is the one SDL turns into the mouse; the rest are held
// alongside it. DevTools takes every finger still down for a press or a move,
// and only the lifted one for a lift.
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
    this.nextId = 1;
  }
  send(type, ids = [...this.down.keys()]) {
    const touchPoints = ids.map((id) => ({ id, ...this.down.get(id), radiusX: 6, radiusY: 6, force: 1 }));
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async press(x, y) {
    const id = this.nextId++;
    this.down.set(id, { x, y });
    await this.send('touchStart');
    return id;
  }
  async lift(id) {
    await this.send('touchEnd', [id]);
    this.down.delete(id);
  }
  async tap(x, y, holdMs = 120) {
    const id = await this.press(x, y);
    await sleep(holdMs);
    await this.lift(id);
  }
  async liftAll() {
    for (const id of [...this.down.keys()]) await this.lift(id);
  }
}

async function phone(browser, url, width, height, out, results, name, play, initScript = null) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  if (initScript) await page.addInitScript(initScript);
  const facts = (results[name] = { steps: [], at: {} });
  const started = Date.now();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const fingers = new Fingers(cdp);
  const log = () => consoleLines.filter((l) => l.startsWith('log: ')).map((l) => l.slice(5));
  const seen = (text) => log().filter((l) => l === text).length;
  const waitLog = async (text, count, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (seen(text) < count) {
      if (Date.now() > until) throw new Error(`no "${text}" (x${count}) in the console within ${seconds} s`);
      await sleep(50);
    }
  };
  // A point of the game's 800 x 600 picture, in page coordinates.
  const at = async (x, y) => {
    const c = (await page.evaluate(pageFacts)).canvas;
    return [c.x + (x * c.w) / 800, c.y + (y * c.h) / 600];
  };
  const tapGame = async (x, y) => fingers.tap(...(await at(x, y)));
  const middle = (box) => [box.x + box.w / 2, box.y + box.h / 2];
  const shots = async (step, count = 1, gapMs = 120) => {
    for (let i = 0; i < count; i++) {
      const png = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
      fs.writeFileSync(path.join(out, `${step}-${i}.png`), Buffer.from(png.split(',')[1], 'base64'));
      if (i + 1 < count) await sleep(gapMs);
    }
    facts.steps.push(step);
    facts.at[step] = (Date.now() - started) / 1000;
  };
  const game = {
    page, fingers, facts, tapGame, shots, waitLog, middle,
    facts_now: () => page.evaluate(pageFacts),
    // Taps the picture until the credits give way to the menu.
    skipCredits: async () => {
      await waitLog('Initialized AlsoStartGameState!', 1, 60);
      facts.at.booted = (Date.now() - started) / 1000;
      for (let i = 0; i < 12 && !seen('Entering Main Menu!'); i++) {
        await tapGame(400, 300);
        const until = Date.now() + 500;
        while (!seen('Entering Main Menu!') && Date.now() < until) await sleep(50);
      }
      await waitLog('Entering Main Menu!', 1, 5);
    },
    // Holds the button `code` (ArrowLeft, ArrowRight, Space) with a new
    // finger; returns the finger, for fingers.lift.
    hold: async (code) => {
      const box = (await page.evaluate(pageFacts))[{ ArrowLeft: 'left', ArrowRight: 'right', Space: 'fire' }[code]];
      if (!box) throw new Error(`no ${code} button on the page`);
      return fingers.press(...middle(box));
    },
  };
  try {
    await page.goto(url);
    facts.beforeTouch = await page.evaluate(pageFacts);
    await play(game);
  } catch (e) {
    facts.failure = String((e && e.stack) || e);
    process.exitCode = 1;
  } finally {
    facts.seconds = (Date.now() - started) / 1000;
    fs.writeFileSync(path.join(out, `console-${name}.txt`), consoleLines.join('\n') + '\n');
    await context.close();
  }
}

// The game-over screen: black corners, and the button's fill along its row.
function gameOverShown() {
  const c = document.getElementById('canvas').getContext('2d');
  const black = (x, y) => c.getImageData(x, y, 1, 1).data.slice(0, 3).every((v) => v === 0);
  const row = c.getImageData(0, 497, 800, 1).data;
  let fill = 0;
  for (let i = 0; i < row.length; i += 4) fill += row[i] === 76 && row[i + 1] === 63 && row[i + 2] === 47 ? 1 : 0;
  return black(2, 2) && black(797, 2) && fill > 50;
}

// A browser without the Fullscreen API, as an iPhone's.
function noFullscreenApi() {
  delete Element.prototype.requestFullscreen;
  delete Document.prototype.fullscreenEnabled;
  delete Document.prototype.exitFullscreen;
}

async function sideways(g, out) {
  const { page, fingers, facts, shots, hold } = g;
  // Full screen by its button, the controls shown by that first touch;
  // then out of it again.
  await page.waitForSelector('#vx-full', { state: 'visible', timeout: 5000 }).catch(() => {});
  const button = (await g.facts_now()).full;
  if (button) {
    await fingers.tap(...g.middle(button));
    await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
    await sleep(500);
    facts.inFullscreen = await g.facts_now();
    facts.orientation = await page.evaluate(() => (screen.orientation ? screen.orientation.type : null));
    await page.evaluate(() => document.exitFullscreen()).catch(() => {});
    await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
    await sleep(500);
    facts.outOfFullscreen = await g.facts_now();
  }
  await g.skipCredits();
  facts.afterTouch = await g.facts_now();
  await g.tapGame(404, 267);  // the first button starts a game
  await sleep(1200);
  await page.screenshot({ path: path.join(out, 'layout-sideways.png'), scale: 'css' });
  await shots('21-touch-game');
  // One finger: right, then left (the player starts at the left edge), then
  // fire standing still.
  for (const [code, ms, step] of [['ArrowRight', 800, '22-touch-right'], ['ArrowLeft', 400, '23-touch-left']]) {
    const finger = await hold(code);
    await sleep(ms);
    await fingers.lift(finger);
    await sleep(100);
    await shots(step);
  }
  let finger = await hold('Space');
  await sleep(500);
  await shots('24-touch-fire', 3, 100);
  await fingers.lift(finger);
  // Two fingers: fire held, the other thumb on right; the bullets of the
  // still shots have left the screen by the time the frames are taken.
  const fire = await hold('Space');
  finger = await hold('ArrowRight');
  await sleep(1300);
  await shots('25-touch-both', 3, 100);
  await fingers.lift(finger);
  await fingers.lift(fire);
  // Standing still loses the game.
  await page.waitForFunction(gameOverShown, null, { polling: 100, timeout: 30000 }).catch(() => {});
  await sleep(300);
  await shots('26-touch-game-over', 3);
  facts.storedScore = await page.evaluate(() => {
    try { return Module.FS.readFile('/vexmora/userdata.kdat', { encoding: 'utf8' }); } catch (e) { return ''; }
  });
  await g.tapGame(404, 497);  // back to the menu
  await g.waitLog('Entering Main Menu!', 2, 5);
  await sleep(300);
  await shots('27-touch-menu-back', 3);

  // What the page lets a finger do: a swipe, a double tap and a pinch on
  // the page beside the picture; a long press's menu.
  const side = [facts.afterTouch.viewport.w - 20, 20];
  const id = await fingers.press(...side);
  for (let dy = 40; dy <= 200; dy += 40) {
    fingers.down.set(id, { x: side[0], y: side[1] + dy });
    await fingers.send('touchMove');
  }
  await fingers.lift(id);
  await fingers.tap(...side, 40);
  await sleep(60);
  await fingers.tap(...side, 40);
  const cdp = fingers.cdp;
  await cdp.send('Input.synthesizePinchGesture', { x: side[0] - 200, y: 200, scaleFactor: 2.5, gestureSourceType: 'touch' })
    .catch((e) => { facts.pinchError = String(e); });
  await sleep(300);
  facts.afterGestures = await page.evaluate(() => ({
    scale: window.visualViewport ? visualViewport.scale : 1, scrollX, scrollY,
    // false when some listener kept the browser's menu away
    menuOnFire: document.querySelector('[data-code="Space"]')
      ? document.querySelector('[data-code="Space"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))
      : null,
    menuOnPicture: document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
  }));

  // A key hides the controls.
  await page.keyboard.press('Shift');
  await sleep(100);
  facts.afterKey = await g.facts_now();
}

async function upright(g, out) {
  const { page, fingers, shots, hold, facts } = g;
  await g.skipCredits();
  facts.afterTouch = await g.facts_now();
  await g.tapGame(404, 267);
  await sleep(1200);
  await page.screenshot({ path: path.join(out, 'layout-upright.png'), scale: 'css' });
  await shots('31-upright-game');
  const finger = await hold('ArrowRight');
  await sleep(400);
  await fingers.lift(finger);
  await sleep(100);
  await shots('32-upright-right');
}

async function main() {
  const [site, out] = process.argv.slice(2);
  if (!site || !out) throw new Error('usage: node tests/web/play_touch.js <site folder> <results folder>');
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const results = {};
  const started = Date.now();
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    await phone(browser, url, 844, 390, out, results, 'sideways', (g) => sideways(g, out));
    await phone(browser, url, 390, 844, out, results, 'upright', (g) => upright(g, out), noFullscreenApi);
  } finally {
    results.seconds = (Date.now() - started) / 1000;
    fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
