// pre.js -- what the browser build does around the game's own code.
//
// The working folder is /vexmora: data/ is preloaded into it (never stored).
// Of what the game writes there only the best score (userdata.kdat) is kept,
// in the page's IndexedDB; the log lives in memory and in the console. The
// store is read back before the game's first line runs and written when the
// game asks (FlushStorage), when the page is hidden or closed, and when the
// run ends.
//
// A store that cannot be opened, or does not answer within 3 s, is left
// alone for the whole run: the game starts without it, the page says once
// that best scores will not be kept, and nothing is written, so a run that
// could not read the stored best never replaces it.
//
// The page (shell.html) learns of the run's end through Module.vexmoraEnded,
// of a crash through Module.vexmoraCrashed, of a store it cannot use through
// Module.vexmoraNoStorage.
var VEXMORA_WORK = '/vexmora';
var VEXMORA_KEPT = [VEXMORA_WORK, VEXMORA_WORK + '/userdata.kdat'];
var VEXMORA_STORE_WAIT_MS = 3000;

// 'opening' until the first read answers, then 'open', or 'off' for good.
var vexmoraStore = 'opening';

function vexmoraStorageOff(why) {
  if (vexmoraStore === 'off') return;
  vexmoraStore = 'off';
  console.warn('Vexmora: best scores will not be kept (' + why + ')');
  if (Module['vexmoraNoStorage']) Module['vexmoraNoStorage'](String(why));
}

// The folder is mounted before anything else runs (preInit), so that the
// data package, unpacked in preRun, lands in it.
Module['preInit'] = [].concat(Module['preInit'] || []);
Module['preInit'].push(function vexmoraMountStorage() {
  FS.mkdir(VEXMORA_WORK);
  FS.mount(IDBFS, {}, VEXMORA_WORK);
  // Only the kept files take part in a copy to the store; an older build's
  // stored log is removed by the next copy.
  var localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    localSet(mount, function (err, set) {
      if (!err) {
        for (var path in set.entries) {
          if (VEXMORA_KEPT.indexOf(path) < 0) delete set.entries[path];
        }
      }
      callback(err, set);
    });
  };
  // Every file copied in either direction passes here: once the store is
  // off (a late answer, a crash), nothing more is read into the folder or
  // written out of it.
  ['storeLocalEntry', 'removeLocalEntry', 'storeRemoteEntry', 'removeRemoteEntry'].forEach(function (name) {
    var copy = IDBFS[name];
    IDBFS[name] = function () {
      if (vexmoraStore === 'off') {
        arguments[arguments.length - 1]('the store is not used in this run');
        return;
      }
      return copy.apply(this, arguments);
    };
  });
  FS.chdir(VEXMORA_WORK);
});

function vexmoraIndexedDB() {
  try {
    return typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    return null;  // some browsers throw when storage is blocked
  }
}

// SDL makes no waits of its own: with this hint off, it no longer yields to
// the browser after drawing each frame into the canvas (the layer's frame
// wait, right after, gives the browser its turn anyway) and SDL_Delay spins
// instead of sleeping. The build does not instrument SDL for waits (see
// web/asyncify-remove.json): a wait of SDL's would stop the page. Set before
// the game's environment is made, at its first static constructor.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function vexmoraSdlWaitsOff() {
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
});

// The stored files are read back once the wasm memory exists (files are
// written into it), and the game's first line (static constructors
// included) waits for them, or for the time limit.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function vexmoraReadStorage() {
  addRunDependency('vexmora-storage');
  var timer = 0;
  function settle(err) {
    if (vexmoraStore !== 'opening') return;
    clearTimeout(timer);
    if (err) vexmoraStorageOff(err);
    else vexmoraStore = 'open';
    removeRunDependency('vexmora-storage');
  }
  timer = setTimeout(function () {
    settle('the browser\'s storage did not answer within ' + VEXMORA_STORE_WAIT_MS / 1000 + ' s');
  }, VEXMORA_STORE_WAIT_MS);
  if (!vexmoraIndexedDB()) {
    settle('this browser offers no IndexedDB here');
    return;
  }
  try {
    FS.syncfs(true, function (err) { settle(err ? 'the store could not be read: ' + err : null); });
  } catch (e) {
    settle('the store could not be opened: ' + e);
  }
});

// One write to IndexedDB at a time; a flush asked for meanwhile runs next.
// Module.vexmoraFlushes counts the finished ones.
var vexmoraFlushing = false;
var vexmoraFlushAgain = false;
Module['vexmoraFlushes'] = 0;
Module['vexmoraFlushStorage'] = function () {
  if (vexmoraStore !== 'open') return;
  if (vexmoraFlushing) {
    vexmoraFlushAgain = true;
    return;
  }
  vexmoraFlushing = true;
  FS.syncfs(false, function (err) {
    if (err) {
      console.warn('Vexmora: the best score could not be stored (' + err + ')');
      if (Module['vexmoraNoStorage']) Module['vexmoraNoStorage'](String(err));
    }
    else vexmoraAskToPersist();
    vexmoraFlushing = false;
    Module['vexmoraFlushes']++;
    if (vexmoraFlushAgain) {
      vexmoraFlushAgain = false;
      Module['vexmoraFlushStorage']();
    }
  });
};

// Once a best score is first in the store, the browser is asked, once, to
// keep the site's storage (browsers evict it under pressure, and Safari
// after seven days without a visit, unless asked or installed). The ask is
// remembered in localStorage, so a browser that asks its player does so
// once; where localStorage is refused it is asked at most once a run. A
// refusal changes nothing: the score is kept as long as the browser allows.
var VEXMORA_PERSIST_ASKED = 'vexmora-persist-asked';
var vexmoraPersistAsked = false;
function vexmoraAskToPersist() {
  var storage = typeof navigator !== 'undefined' ? navigator.storage : null;
  if (vexmoraPersistAsked || !storage || !storage.persist) return;
  if (!FS.analyzePath(VEXMORA_WORK + '/userdata.kdat').exists) return;
  vexmoraPersistAsked = true;
  try {
    if (localStorage.getItem(VEXMORA_PERSIST_ASKED)) return;
    localStorage.setItem(VEXMORA_PERSIST_ASKED, '1');
  } catch (e) {
    // no localStorage here: once a run it is
  }
  storage.persist().then(function () {}, function () {});
}

// A page that is hidden may be closed or discarded without another word.
if (typeof document !== 'undefined') {
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['vexmoraFlushStorage']();
  });
  window.addEventListener('pagehide', function () { Module['vexmoraFlushStorage'](); });
}

// The frame loop runs inside main; each wait of the layer hands the page
// back to the browser until the next frame (ASYNCIFY). When main finally
// returns, the run ends as a desktop process does (exit handlers, stdio),
// the folder is stored, and the page is told. A trap, an abort or an
// uncaught exception ends it as a crash instead.
//
// The runtime is held alive while main is away: otherwise the timer that
// resumed it would see nothing left to wait for and exit at once, before
// the promise could say whether main returned or threw.
Module['onRuntimeInitialized'] = function () {
  var main = Module['_main'];
  Module['_main'] = function (argc, argv) {
    var ret = main(argc, argv);
    if (Asyncify.currData) {
      runtimeKeepalivePush();
      Asyncify.whenDone().then(vexmoraEnd, vexmoraCrash);
    }
    return ret;
  };
};

var vexmoraOver = false;

function vexmoraEnd(status) {
  runtimeKeepalivePop();
  try {
    exit(status);
  } catch (e) {
    if (!(e instanceof ExitStatus)) {
      vexmoraCrash(e);
      return;
    }
  }
  Module['onExit'](status);  // when something still kept the runtime alive
}

// What is stored stays as it was: the folder in memory may be half written.
function vexmoraCrash(reason) {
  if (vexmoraOver) return;
  vexmoraOver = true;
  vexmoraStore = 'off';
  console.error('Vexmora stopped: ' + (reason && reason.stack ? reason.stack : reason));
  if (Module['vexmoraCrashed']) Module['vexmoraCrashed'](String(reason));
}
Module['vexmoraCrash'] = vexmoraCrash;

Module['onExit'] = function (status) {
  if (vexmoraOver) return;
  vexmoraOver = true;
  Module['vexmoraFlushStorage']();
  if (Module['vexmoraEnded']) Module['vexmoraEnded'](status);
};
