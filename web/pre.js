// The game's side of the page (index.html): saves on IndexedDB, sound unlocked by the first touch,
// the run's end told to the page. Runs inside the game's script, before the program starts.

// Saves: the data folder ($XDG_DATA_HOME/crown-runner) lives in memory on a folder mounted on
// IndexedDB, read back in before the program starts. The game's save writer asks for a copy to
// IndexedDB after every commit and acknowledges the save only once the copy is done
// (Module.keepSaves(done), engine/storage/SaveWriter.web.cpp); analytics lines are copied after
// the frame that wrote them, and everything again when the page is hidden or left.
//
// A page saves only when it holds the site's saves: it has read them back, and no other tab of
// the game holds them (a lock held for the page's life, as natively a lock on the folder). Else
// Module.savesRefused says why (1: another tab, 2: not read back), the game plays on without
// saving and says so, and nothing is ever copied out, so that what IndexedDB keeps stays whole.
Module.savesRefused = 0;
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  ENV.XDG_DATA_HOME = '/persistent';
  addRunDependency('saves');
  holdSaves(function (held) {
    if (!held) Module.savesRefused = 1;
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('saved progress could not be read from the browser\'s storage: ' + error);
        Module.savesRefused = 2;
      }
      removeRunDependency('saves');
    });
  });
});

// Calls back with whether this page holds the saves' lock (kept until the page goes). Where the
// browser has no locks (outside a secure context: plain http on another machine) tabs cannot be
// told apart and every one saves.
function holdSaves(then) {
  if (!navigator.locks) {
    console.warn('this browser cannot tell tabs apart here (no navigator.locks): two tabs of the game would both save');
    then(true);
    return;
  }
  navigator.locks.request('crown-runner-saves', { ifAvailable: true }, function (lock) {
    then(lock !== null);
    if (lock) return new Promise(function () {});  // held for the page's life
  });
}

Module.savesKept = 0;  // copies to IndexedDB finished (tests wait for them)
Module.keepSaves = (function () {
  let running = false;
  let next = null;  // the callbacks of the copy to come, which starts after every commit so far
  function start() {
    const callbacks = next;
    next = null;
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('progress could not be kept in the browser\'s storage: ' + error);
      else Module.savesKept++;
      for (const done of callbacks) done(!error);
      if (next) start();
    });
  }
  return function (done) {
    if (Module.savesRefused) {
      if (done) done(false);
      return;
    }
    (next = next || []).push(done || function () {});
    if (!running) start();
  };
})();
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') Module.keepSaves();
});
window.addEventListener('pagehide', function () { Module.keepSaves(); });

// Browsers keep audio suspended until the page is touched: the first touch, click or key resumes
// every audio context the game made.
(function () {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  const made = [];
  function Recorded(options) {
    const context = new Real(options);
    made.push(context);
    return context;
  }
  Recorded.prototype = Real.prototype;
  window.AudioContext = window.webkitAudioContext = Recorded;
  function unlock() {
    for (const context of made) if (context.state !== 'running') context.resume();
  }
  for (const kind of ['touchstart', 'touchend', 'pointerdown', 'mousedown', 'keydown'])
    window.addEventListener(kind, unlock, { capture: true, passive: true });
})();
