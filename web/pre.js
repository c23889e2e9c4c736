// Linked into twinlink.js (--pre-js): the module's side of the page. Mounts the store's folder
// on IndexedDB before the game starts, copies it back after each commit, and wires the page's
// visibility, size and back gesture to the game.
(function () {
  var page = Module.twinlinkPage || {};
  var storeSync = { running: false, again: false, done: 0, failed: false, error: "" };
  Module.twinlinkStoreSync = storeSync;

  function storeUnavailable(why) {
    if (storeSync.failed) return;  // said once
    storeSync.failed = true;
    storeSync.error = String(why);
    if (page.onStoreUnavailable) page.onStoreUnavailable(storeSync.error);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    if (!page.indexedDB) {
      storeUnavailable("IndexedDB is not available");
      return;
    }
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("twinlink-store");
    FS.syncfs(true, function (err) {
      if (err) storeUnavailable(err);
      removeRunDependency("twinlink-store");
    });
  });

  // One copy at a time; a commit during a copy is followed by one more copy.
  Module.twinlinkSyncStore = function () {
    if (storeSync.failed) return;
    if (storeSync.running) {
      storeSync.again = true;
      return;
    }
    storeSync.running = true;
    FS.syncfs(false, function (err) {
      storeSync.running = false;
      if (err) {
        storeUnavailable(err);
        return;
      }
      storeSync.done++;
      if (storeSync.again) {
        storeSync.again = false;
        Module.twinlinkSyncStore();
      }
    });
  };

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }

  // Called by the engine when its first picture is drawn.
  Module.twinlinkFirstFrame = function () {
    if (page.onFirstFrame) page.onFirstFrame();
  };

  // Called by the engine once its window is open.
  Module.twinlinkPageReady = function () {
    var stage = page.stage || document.body;
    function resize() {
      var r = stage.getBoundingClientRect();
      Module._twinlink_page_resize(Math.max(1, Math.round(r.width)), Math.max(1, Math.round(r.height)));
    }
    window.addEventListener("resize", resize);
    window.addEventListener("orientationchange", resize);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", resize);
    resize();

    document.addEventListener("visibilitychange", function () {
      var visible = document.visibilityState === "visible";
      Module._twinlink_page_visibility(visible ? 1 : 0);
      var ctx = audioContext();
      if (ctx) {
        if (visible) ctx.resume();
        else ctx.suspend();
      }
    });
    if (document.visibilityState !== "visible") Module._twinlink_page_visibility(0);

    // The browser's back (gesture, button, key) is the game's back key: an entry of our own stays
    // on top of the page's history and each back comes to the game instead of leaving it.
    var guards = 0;  // entries of our own above the page's own entry
    function guard() {
      history.pushState({ twinlink: true }, "");
      guards += 1;
    }
    guard();
    var leaving = false;
    window.addEventListener("popstate", function () {
      if (leaving) return;
      guards = Math.max(0, guards - 1);
      guard();
      Module._twinlink_page_back();
    });
    // The game's back at its root (the menu with nothing open): past our entries and the page's
    // own, to the page the player came from, as an app's back does.
    Module.twinlinkLeavePage = function () {
      leaving = true;
      history.go(-(guards + 1));
      // Nothing before the game's page (a fresh tab, an installed app's first page): it stays, and
      // the next back is the game's again.
      setTimeout(function () { leaving = false; }, 1000);
    };
    // Browsers skip history entries made without a user's touch; one made on the first touch counts.
    var touched = false;
    function firstTouch() {
      if (touched) return;
      touched = true;
      guard();
      var ctx = audioContext();
      if (ctx && ctx.state !== "running") ctx.resume();
    }
    window.addEventListener("pointerdown", firstTouch, true);
    window.addEventListener("keydown", firstTouch, true);

    if (page.onReady) page.onReady();
  };
})();
