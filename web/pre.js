// pre.js -- what the browser build does around the game's own code.
//
// The working folder is /vexmora. The game starts as soon as its code is in;
// its data/ arrives meanwhile, in parts fetched one after the other (the
// page's table says which files each holds: web/shell.html), each file
// written into the folder as soon as its bytes are in (never stored). Until
// then the layer finds it in Module.rlsdlArrivals as 'coming', and as 'lost'
// once its part has failed for good. The game's shell waits for the first
// part, what the boot screen loads, before it starts the boot screen
// (Module.vexmoraBootReady); the music comes after it.
//
// Of what the game writes there only the best score (userdata.kdat) is kept,
// in the page's IndexedDB; the log lives in memory and in the console. The
// store is read back while the game shows its first frames, before its boot
// screen starts, and written when the game asks (FlushStorage), when the page
// is hidden or closed, and when the run ends.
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
// data, written from preRun on, lands in it.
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

// SDL makes no waits of its own (why: docs/platforms.md, "Waiting in the
// browser: ASYNCIFY"). Set before the game's environment is made, at its
// first static constructor.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function vexmoraSdlWaitsOff() {
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
});

// The stored files are read back once the wasm memory exists (files are
// written into it). The game does not wait for them to start, only its boot
// screen does (Module.vexmoraBootReady), so the first frame is drawn meanwhile;
// nothing reads or writes the best score before the boot screen.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function vexmoraReadStorage() {
  var timer = 0;
  function settle(err) {
    if (vexmoraStore !== 'opening') return;
    clearTimeout(timer);
    if (err) vexmoraStorageOff(err);
    else vexmoraStore = 'open';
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

// The data parts, fetched by the page's downloader (Module.vexmoraFetch:
// progress, stalls and retries) in order, from preRun on: the code is in by
// then, so the data never takes bandwidth from it. Each part's table lists
// [path, first byte, end] of every file in it; a file is written as soon as
// the bytes up to its end are in, so the menu's music, first in its part,
// plays before the game's has arrived.
var vexmoraBootSettled = false;

Module['preRun'].push(function vexmoraFetchData() {
  var parts = Module['vexmoraParts'] || [];
  var arrivals = (Module['rlsdlArrivals'] = Module['rlsdlArrivals'] || {});
  FS.createPath(VEXMORA_WORK, 'data', true, true);  // the game looks for the folder at once
  parts.forEach(function (part) {
    part.files.forEach(function (file) {
      var slash = file[0].lastIndexOf('/');
      if (slash > 0) FS.createPath(VEXMORA_WORK, file[0].slice(0, slash), true, true);
      arrivals[VEXMORA_WORK + '/' + file[0]] = 'coming';
    });
  });
  // Module.vexmoraDataDone: every part is in (or lost), the network is free.
  function done() {
    if (Module['vexmoraDataDone']) Module['vexmoraDataDone']();
  }
  if (!parts.length || !Module['vexmoraFetch']) {
    vexmoraBootSettled = true;
    done();
    return;
  }
  function fetchPart(index) {
    var part = parts[index];
    if (!part) {
      done();
      return;
    }
    var size = 0;
    part.files.forEach(function (file) { size = Math.max(size, file[2]); });
    var written = {};
    var buffer = null;
    function writeUpTo(count) {
      part.files.forEach(function (file) {
        if (written[file[0]] || file[2] > count) return;
        written[file[0]] = true;
        var path = VEXMORA_WORK + '/' + file[0];
        FS.writeFile(path, buffer.subarray(file[1], file[2]));
        delete arrivals[path];
      });
    }
    Module['vexmoraFetch'](part.file, function () {
      buffer = new Uint8Array(size);
      return {
        chunk: function (bytes, count) {
          if (count > size) return;  // the downloader finds the length wrong at the end
          buffer.set(bytes, count - bytes.length);
          writeUpTo(count);
        },
        end: function () {},
        fail: function () {},
      };
    }).then(function () {
      writeUpTo(size);
      buffer = null;
      if (index === 0) {
        vexmoraBootSettled = true;
        if (Module['vexmoraBootIn']) Module['vexmoraBootIn']();
      }
      fetchPart(index + 1);
    }, function (why) {
      buffer = null;
      var lost = [];
      part.files.forEach(function (file) {
        if (written[file[0]]) return;
        arrivals[VEXMORA_WORK + '/' + file[0]] = 'lost';
        lost.push(file[0]);
      });
      if (Module['vexmoraPartFailed']) Module['vexmoraPartFailed'](part, lost, String(why));
      if (index === 0) vexmoraBootSettled = true;  // the boot screen finds its files missing
      else fetchPart(index + 1);
    });
  }
  fetchPart(0);
});

// Asked by the game's shell each frame until it starts the boot screen.
Module['vexmoraBootReady'] = function () {
  return vexmoraBootSettled && vexmoraStore !== 'opening';
};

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
