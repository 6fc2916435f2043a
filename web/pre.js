// The game's side of the page (index.html): saves on IndexedDB, sound unlocked by the first touch,
// the run's end told to the page. Runs inside the game's script, before the program starts.

// Saves: the data folder ($XDG_DATA_HOME/crown-runner) lives in memory on a folder mounted on
// IndexedDB, read back in before the program starts. Every commit of the store (and every
// analytics line) asks for a sync to IndexedDB (Module.keepSaves, from the game's frame loop), and
// so does the page being hidden or left: IndexedDB then holds what was acknowledged.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  ENV.XDG_DATA_HOME = '/persistent';
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('saved progress could not be read from the browser\'s storage: ' + error);
    removeRunDependency('saves');
  });
});

Module.savesKept = 0;  // syncs to IndexedDB finished (tests wait for them)
Module.keepSaves = (function () {
  let running = false, again = false;
  function run() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) console.error('progress could not be kept in the browser\'s storage: ' + error);
      else Module.savesKept++;
      if (again) { again = false; run(); }
    });
  }
  return run;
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
