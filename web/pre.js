// The save folder lives in the page's IndexedDB: it is mounted and read back before the game
// starts, and copied back after every write the game makes durable (never when it could not be read). A copy asked for while one runs
// is made when that one ends, so the last write is always kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("tavrine-saves");
  FS.syncfs(true, function (error) {
    if (error) {
      // Copying back a save folder that was never read would replace the player's progress with an
      // empty one: this visit plays without saving instead.
      Module.tavrineSavesUnreadable = true;
      console.warn("The saved progress could not be read (" + error + "); nothing is saved this visit.");
    }
    removeRunDependency("tavrine-saves");
  });
});

Module.tavrinePersist = (function () {
  let running = false;
  let again = false;
  function copy() {
    running = true;
    FS.syncfs(false, function (error) {
      if (error) {
        console.warn("The progress could not be saved in this browser: " + error);
      }
      running = false;
      Module.tavrineSavesPending = again;
      if (again) {
        again = false;
        copy();
      }
    });
  }
  return function () {
    if (Module.tavrineSavesUnreadable) {
      return;
    }
    Module.tavrineSavesPending = true;
    if (running) {
      again = true;
    } else {
      copy();
    }
  };
})();
