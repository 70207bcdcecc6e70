// touch.js -- touch controls for the browser build: on a touch screen the
// game is played with on-screen buttons (web/shell.html's #vx-move and
// #vx-fire) that hold the game's own keys down.
//
// The buttons press keys rather than feed touch into the game: the page sends
// the keys' KeyboardEvents with `code`, which SDL maps to scancodes, so the
// game reads them as it reads a keyboard and its picture carries no
// controls. Taps on the picture itself already reach the game as clicks
// (SDL turns the first finger into the mouse).
//
// The buttons show from the first touch on and hide again at a key or pad
// press, so keyboard and pad players never see them. Held sideways they sit
// beside the picture (over its edges when the screen leaves too little room);
// held upright the picture goes to the top and they sit under it.
(function vexmoraTouchControls() {
  if (typeof document === 'undefined') return;

  var KEYS = {
    ArrowLeft: { key: 'ArrowLeft', keyCode: 37 },
    ArrowRight: { key: 'ArrowRight', keyCode: 39 },
    Space: { key: ' ', keyCode: 32 },
  };
  var MIN_BUTTON = 56;  // CSS pixels: a thumb, with room to spare over 48
  var MARGIN = 10;

  function start() {
    var canvas = document.getElementById('canvas');
    var move = document.getElementById('vx-move');
    var fire = document.getElementById('vx-fire');
    var turn = document.getElementById('vx-turn');
    if (!canvas || !move || !fire) return;
    var body = document.body;
    var shown = false;
    var held = {};     // code -> fingers holding it
    var fingers = {};  // pointerId -> code it holds

    function sendKey(type, code) {
      var k = KEYS[code];
      document.dispatchEvent(new KeyboardEvent(type, {
        code: code, key: k.key, keyCode: k.keyCode, which: k.keyCode, bubbles: true, cancelable: true,
      }));
    }
    function press(code) {
      held[code] = (held[code] || 0) + 1;
      if (held[code] === 1) sendKey('keydown', code);
      mark(code, true);
    }
    function release(code) {
      if (!held[code]) return;
      held[code]--;
      if (held[code] === 0) {
        sendKey('keyup', code);
        mark(code, false);
      }
    }
    function mark(code, on) {
      var el = document.querySelector('.vx-pad [data-code="' + code + '"]');
      if (el) el.classList.toggle('held', on);
    }
    function releaseAll() {
      for (var id in fingers) release(fingers[id]);
      fingers = {};
    }

    // The move pad is one surface, so a thumb can slide from one arrow to
    // the other without lifting: its half decides the key.
    function codeAt(pad, x) {
      if (pad === fire) return 'Space';
      var r = pad.getBoundingClientRect();
      return x < r.left + r.width / 2 ? 'ArrowLeft' : 'ArrowRight';
    }
    function onDown(e) {
      e.preventDefault();
      var pad = e.currentTarget;
      if (pad.setPointerCapture) pad.setPointerCapture(e.pointerId);
      if (fingers[e.pointerId]) release(fingers[e.pointerId]);
      fingers[e.pointerId] = codeAt(pad, e.clientX);
      press(fingers[e.pointerId]);
    }
    function onMove(e) {
      var was = fingers[e.pointerId];
      if (!was) return;
      var now = codeAt(e.currentTarget, e.clientX);
      if (now === was) return;
      fingers[e.pointerId] = now;
      press(now);
      release(was);
    }
    function onUp(e) {
      var code = fingers[e.pointerId];
      if (!code) return;
      delete fingers[e.pointerId];
      release(code);
    }
    [move, fire].forEach(function (pad) {
      pad.addEventListener('pointerdown', onDown);
      pad.addEventListener('pointermove', onMove);
      pad.addEventListener('pointerup', onUp);
      pad.addEventListener('pointercancel', onUp);
      pad.addEventListener('lostpointercapture', onUp);
      // No mouse events made up from the touch, no menu on a long press.
      pad.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
    });
    document.addEventListener('contextmenu', function (e) {
      if (shown) e.preventDefault();
    });
    window.addEventListener('blur', releaseAll);
    document.addEventListener('visibilitychange', function () {
      if (document.hidden) releaseAll();
    });

    function box(el, left, top, width, height) {
      el.style.left = Math.round(left) + 'px';
      el.style.top = Math.round(top) + 'px';
      el.style.width = Math.round(width) + 'px';
      el.style.height = Math.round(height) + 'px';
    }
    // Sideways: each pad fills the bottom of its side's margin, at least a
    // thumb wide (then over the picture's edge). Upright: both under the
    // picture, at the bottom of the screen, where the thumbs are.
    function place() {
      if (!shown) return;
      var w = window.innerWidth, h = window.innerHeight;
      var pic = canvas.getBoundingClientRect();
      if (body.classList.contains('vx-upright')) {
        var room = h - pic.bottom - 2 * MARGIN;
        var size = Math.max(MIN_BUTTON, Math.min(150, room * 0.5, (w - 3 * MARGIN) / 3.3));
        box(move, MARGIN, h - MARGIN - size, 2 * size, size);
        box(fire, w - MARGIN - 1.3 * size, h - MARGIN - size, 1.3 * size, size);
        if (turn) turn.style.top = Math.round(pic.bottom + room * 0.25) + 'px';
      } else {
        var side = Math.max(pic.left, w - pic.right) - 2 * MARGIN;
        var moveWidth = Math.max(2 * MIN_BUTTON, Math.min(side, 2 * 110));
        var fireWidth = Math.max(1.5 * MIN_BUTTON, Math.min(side, 160));
        var height = Math.max(MIN_BUTTON, Math.min(h * 0.45, 1.2 * fireWidth));
        box(move, MARGIN, h - MARGIN - height, moveWidth, height);
        box(fire, w - MARGIN - fireWidth, h - MARGIN - height, fireWidth, height);
      }
    }
    function orient() {
      body.classList.toggle('vx-upright', shown && window.innerHeight > window.innerWidth);
    }
    // The page's own layout (shell.html) refits the picture on resize.
    function relayout() {
      orient();
      window.dispatchEvent(new Event('resize'));
      place();
    }
    window.addEventListener('resize', function (e) {
      if (!e.isTrusted) return;
      orient();
      place();
    });
    if (window.ResizeObserver) new ResizeObserver(place).observe(canvas);

    // A pad has no events of its own: while the controls show, a look twice
    // a second tells whether one is in use.
    var padWatch = null;
    function padPressed() {
      var pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < pads.length; i++) {
        var pad = pads[i];
        if (!pad) continue;
        for (var b = 0; b < pad.buttons.length; b++) if (pad.buttons[b].pressed) return true;
        for (var a = 0; a < pad.axes.length; a++) if (Math.abs(pad.axes[a]) > 0.5) return true;
      }
      return false;
    }
    function show() {
      if (shown) return;
      shown = true;
      body.classList.add('vx-touch');
      relayout();
      padWatch = setInterval(function () { if (padPressed()) hide(); }, 500);
    }
    function hide() {
      if (!shown) return;
      shown = false;
      releaseAll();
      clearInterval(padWatch);
      body.classList.remove('vx-touch');
      relayout();
    }
    window.addEventListener('touchstart', show, { capture: true, passive: true });
    // Only a real key hides them: the buttons' own key events are made up.
    window.addEventListener('keydown', function (e) { if (e.isTrusted) hide(); }, true);
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
