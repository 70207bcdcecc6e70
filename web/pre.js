// pre.js -- what the browser build does around the game's own code.
//
// The working folder is /vexmora: data/ is preloaded into it (never stored),
// everything else the game writes there (userdata.kdat, vexmora_log.txt)
// is kept in the page's IndexedDB. The stored files are read back before the
// game's first line runs, and written out when the game asks
// (FlushStorage) and when the run ends. The page (shell.html) learns of the
// end through Module.vexmoraEnded.
var VEXMORA_WORK = '/vexmora';
var VEXMORA_DATA = VEXMORA_WORK + '/data';

// The folder is mounted before anything else runs (preInit), so that the
// data package, unpacked in preRun, lands in it.
Module['preInit'] = [].concat(Module['preInit'] || []);
Module['preInit'].push(function vexmoraMountStorage() {
  FS.mkdir(VEXMORA_WORK);
  FS.mount(IDBFS, {}, VEXMORA_WORK);
  // data/ is the game's own files: leave it out of what is stored, and out
  // of what a read of the store may replace or remove.
  var localSet = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    localSet(mount, function (err, set) {
      if (!err) {
        for (var path in set.entries) {
          if (path === VEXMORA_DATA || path.indexOf(VEXMORA_DATA + '/') === 0) delete set.entries[path];
        }
      }
      callback(err, set);
    });
  };
  FS.chdir(VEXMORA_WORK);
});

// The stored files are read back once the wasm memory exists (files are
// written into it), and the game's first line (static constructors
// included: the log opens its file) waits for them.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function vexmoraReadStorage() {
  addRunDependency('vexmora-storage');
  FS.syncfs(true, function (err) {
    // A store that cannot be read leaves the folder empty, as a first run.
    if (err) console.warn('Vexmora: the stored files could not be read (' + err + ')');
    removeRunDependency('vexmora-storage');
  });
});

// One write to IndexedDB at a time; a flush asked for meanwhile runs next.
// Module.vexmoraFlushes counts the finished ones.
var vexmoraFlushing = false;
var vexmoraFlushAgain = false;
Module['vexmoraFlushes'] = 0;
Module['vexmoraFlushStorage'] = function () {
  if (vexmoraFlushing) {
    vexmoraFlushAgain = true;
    return;
  }
  vexmoraFlushing = true;
  FS.syncfs(false, function (err) {
    if (err) console.warn('Vexmora: the files could not be stored (' + err + ')');
    vexmoraFlushing = false;
    Module['vexmoraFlushes']++;
    if (vexmoraFlushAgain) {
      vexmoraFlushAgain = false;
      Module['vexmoraFlushStorage']();
    }
  });
};

// The frame loop runs inside main; each wait of the layer hands the page
// back to the browser until the next frame (ASYNCIFY). When main finally
// returns, the run ends as a desktop process does (exit handlers, stdio),
// the folder is stored, and the page is told.
Module['onRuntimeInitialized'] = function () {
  var main = Module['_main'];
  Module['_main'] = function (argc, argv) {
    var ret = main(argc, argv);
    if (Asyncify.currData) Asyncify.whenDone().then(vexmoraEnd, vexmoraFail);
    return ret;
  };
};

var vexmoraOver = false;

function vexmoraEnd(status) {
  try {
    exit(status);
  } catch (e) {
    if (!(e instanceof ExitStatus)) throw e;
  }
  Module['onExit'](status);  // when something still kept the runtime alive
}

function vexmoraFail(e) {
  Module['onExit'](1);
  throw e;
}

Module['onExit'] = function (status) {
  if (vexmoraOver) return;
  vexmoraOver = true;
  Module['vexmoraFlushStorage']();
  if (Module['vexmoraEnded']) Module['vexmoraEnded'](status);
};
