// web_audio.js -- the layer's sound in the browser: lets SDL's output run at
// the player's gestures and when the page is shown again, and keeps the
// sounds in real time whenever the browser holds the output.
//
// Linked into every program that links the layer (an emscripten JS library,
// raylib-sdl/CMakeLists.txt); platform/web.cpp calls the two functions below.
//
// A browser keeps a page's audio "suspended" until the player does something
// it counts as a gesture: a key going down, a click, a tap ending. A touch
// that only starts (touchstart) is not one, nor is a pad button. A phone may
// stop it again later ("suspended" after a call or an app switch, "interrupted"
// in Safari), and then only a later gesture, or the page coming back, lets it
// run again. So every gesture-like event, and every time the page is shown,
// asks again while the output is not running, for the whole run.
//
// While the output is held no block is mixed. Whatever was played meanwhile
// would wait and ring out when it runs again: a start-up sound seconds
// late, over whatever follows. So for as long as it is held, a page timer tells the mixer
// how much time went by (rlsdl_audio_watch's `moveOn`), and a sound that has
// ended by then is never heard.
//
// SDL gives no call for its Web Audio context: this file is the one place
// that reads it, from SDL's own Module.SDL2.
mergeInto(LibraryManager.library, {
  // What rlsdl_audio_unwatch undoes.
  $rlsdlAudioWatch: {},

  // SDL's output calls two of emscripten's helpers from its own script,
  // which nothing else links in: they come in with this function, which
  // runs whenever the layer opens SDL's output.
  rlsdl_audio_watch__deps: ['$rlsdlAudioWatch', '$autoResumeAudioContext', '$dynCall'],
  rlsdl_audio_watch: function (moveOn, tickMs) {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (!context || typeof document === 'undefined') return;
    var GESTURES = ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend', 'click'];

    // On an iPhone Web Audio is otherwise muted by the ring/silent switch
    // (Safari 16.4 and later have the setting). Set as soon as SDL has made
    // its context, before a gesture can start it. A throw here would end the
    // program (this runs inside InitAudioDevice): an engine that refuses the
    // type just plays by its own rules.
    if (typeof navigator !== 'undefined' && navigator.audioSession) {
      try {
        navigator.audioSession.type = 'playback';
      } catch (e) {}
    }

    // A plain page timer rather than emscripten's: those keep the runtime
    // alive, and the run's exit handlers would then never run.
    var ticker = 0;
    var last = 0;
    var ran = false;  // the output has run at least once
    function ended() {
      return ABORT || runtimeExited;
    }
    function tick() {
      if (ended()) {
        stop();
        return;
      }
      var elapsed = Math.round(performance.now() - last);
      last += elapsed;
      if (elapsed > 0) dynCall('vi', moveOn, [elapsed]);
    }
    // The timer runs exactly while the output is held.
    function follow() {
      if (context.state === 'running') ran = true;
      var held = context.state !== 'running' && context.state !== 'closed';
      if (held && !ticker && !ended()) {
        last = performance.now();
        ticker = setInterval(tick, tickMs);
      } else if (!held && ticker) {
        clearInterval(ticker);
        ticker = 0;
      }
    }
    function resume() {
      if (ended()) {
        stop();
        return;
      }
      if (context.state === 'running' || context.state === 'closed') return;
      // Refused outside a gesture (the promise may then never settle): the
      // next event tries again.
      context.resume().then(follow, function () {});
    }
    // Before the first gesture the browser refuses, and says so in the
    // console: only an output that ran before is asked for again.
    function shown() {
      if (ran && document.visibilityState !== 'hidden') resume();
    }
    function stop() {
      clearInterval(ticker);
      ticker = 0;
      GESTURES.forEach(function (name) { document.removeEventListener(name, resume, true); });
      document.removeEventListener('visibilitychange', shown);
      window.removeEventListener('pageshow', shown);
      context.removeEventListener('statechange', follow);
      rlsdlAudioWatch.stop = null;
    }

    if (rlsdlAudioWatch.stop) rlsdlAudioWatch.stop();
    rlsdlAudioWatch.stop = stop;
    // Capture phase on the document: the program's own handlers (which may
    // stop an event) never keep it from here.
    GESTURES.forEach(function (name) { document.addEventListener(name, resume, true); });
    document.addEventListener('visibilitychange', shown);
    window.addEventListener('pageshow', shown);
    context.addEventListener('statechange', follow);
    follow();
  },

  rlsdl_audio_unwatch__deps: ['$rlsdlAudioWatch'],
  rlsdl_audio_unwatch: function () {
    if (rlsdlAudioWatch.stop) rlsdlAudioWatch.stop();
  },
});
