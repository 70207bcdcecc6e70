// audio.js -- lets the game's sound out on the player's first key, click or tap.
//
// A browser keeps a page's audio suspended until the player does something it
// counts as a gesture: a key going down, a click, a tap ending. A touch that
// only starts (touchstart) is not one, nor is a pad button. SDL's output only
// asks once per kind of event, and a touchstart comes before the touchend of
// the same tap: on a phone the first try fails and nothing tries again, so
// the game stays silent. Here every gesture-like event asks again until the
// output runs. The layer keeps its sounds moving meanwhile, so a sound that
// would already have ended is not heard late (raylib-sdl audio_device.cpp).
(function () {
  if (typeof document === 'undefined') return;
  var GESTURES = ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend', 'click'];

  function output() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }

  function stopListening() {
    GESTURES.forEach(function (name) { document.removeEventListener(name, onGesture, true); });
  }

  function onGesture() {
    var context = output();
    if (!context || context.state === 'closed') return;
    if (context.state === 'running') {
      stopListening();
      return;
    }
    // Refused outside a gesture (the promise may then never settle): the
    // next event tries again.
    context.resume().then(function () {
      if (context.state === 'running') stopListening();
    }, function () {});
  }

  // Capture phase on the document: the game's own handlers (which may stop
  // an event) never keep it from here.
  GESTURES.forEach(function (name) { document.addEventListener(name, onGesture, true); });
})();
