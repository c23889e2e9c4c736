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

  // Pixels of the drawing surface per CSS pixel: the screen's own, but at most kMaxPixelRatio.
  // Twice the CSS pixels is as sharp as the pictures are drawn (their sizes are made for a
  // 1280 x 720 canvas and its double); a third more each way costs 2.25 times the pixels in every
  // frame the browser composites, and a phone's GPU (or a software one) pays for them all.
  var kMaxPixelRatio = 2;
  Module.twinlinkPixelRatio = function () {
    var screen = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
    return Math.min(screen, kMaxPixelRatio);
  };

  // The canvas keeps its picture between frames, so a frame repaints only what changed (a clock's
  // digits, two tiles) instead of every pixel of the screen.
  if (Module.canvas && Module.canvas.getContext) {
    var getContext = Module.canvas.getContext.bind(Module.canvas);
    Module.canvas.getContext = function (type, attributes) {
      if (/webgl/.test(String(type))) attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
      return getContext(type, attributes);
    };
  }

  // The game's sounds and music are made at 44.1 kHz and its mixer asks for that rate: an audio
  // context at the same rate plays them without the game converting every sample (the browser
  // converts, in its audio service, if the device runs at another rate). The "playback" latency
  // gives it larger device buffers: the browser's audio threads wake about half as often while
  // the music plays, and sounds reach the speaker some 40 ms later.
  var NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    var GameAudioContext = function (options) {
      try {
        return new NativeAudioContext(Object.assign({ sampleRate: 44100, latencyHint: "playback" }, options));
      } catch (e) {
        return new NativeAudioContext(Object.assign({ latencyHint: "playback" }, options));  // keeps its own rate
      }
    };
    GameAudioContext.prototype = NativeAudioContext.prototype;
    if (window.AudioContext) window.AudioContext = GameAudioContext;
    else window.webkitAudioContext = GameAudioContext;
  }

  // Runs the game's frames (called once by the engine): on animation frames while something
  // moves, after a timer when the next change is further off, and not at all while the game
  // rests, until an input or a page event wakes it.
  Module.twinlinkStartFrames = function () {
    var timer = null, asked = false, over = false;
    function frame() {
      asked = false;
      if (over) return;
      var wait = Module._twinlink_page_frame();
      if (wait < 0) {
        over = true;
      } else if (wait < 0.012) {
        ask();
      } else if (isFinite(wait)) {
        timer = setTimeout(function () { timer = null; ask(); }, wait * 1000);
      }
    }
    function ask() {
      if (asked || over) return;
      asked = true;
      requestAnimationFrame(frame);
    }
    function wake() {
      if (timer !== null) {
        clearTimeout(timer);
        timer = null;
      }
      ask();
    }
    ["pointerdown", "pointermove", "pointerup", "pointercancel", "touchstart", "touchmove", "touchend",
     "touchcancel", "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize", "focus",
     "blur", "popstate"].forEach(function (type) {
      window.addEventListener(type, wake, { capture: true, passive: true });
    });
    document.addEventListener("visibilitychange", wake);
    Module.twinlinkWake = wake;
    ask();
  };

  // One tab at a time plays with the store: the tab that holds the browser's lock. A second tab
  // says so and starts nothing (its store is never read or written) until the lock is its own.
  var kTabLock = "twinlink-data";
  function holdTheTab(then) {
    if (!navigator.locks || !navigator.locks.request) {
      then();  // a browser without Web Locks: nothing to ask
      return;
    }
    var forever = function () { return new Promise(function () {}); };  // held while the tab lives
    navigator.locks.request(kTabLock, { ifAvailable: true }, function (lock) {
      if (lock) {
        then();
        return forever();
      }
      if (page.onAlreadyRunning) page.onAlreadyRunning(true);
      // Once the other tab closes (or, on a reload, has let go), this one plays.
      navigator.locks.request(kTabLock, function () {
        if (page.onAlreadyRunning) page.onAlreadyRunning(false);
        then();
        return forever();
      });
    });
  }

  function mountStore() {
    if (!page.indexedDB) {
      storeUnavailable("IndexedDB is not available");
      removeRunDependency("twinlink-store");
      return;
    }
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(true, function (err) {
      if (err) storeUnavailable(err);
      removeRunDependency("twinlink-store");
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    addRunDependency("twinlink-store");
    holdTheTab(mountStore);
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

  // Called by the engine to pass a text on: the page's share sheet where the browser has one,
  // else the clipboard. The answer goes back to the game with the request's number (0 copied,
  // 1 shared, 2 the player closed the sheet, 3 neither could take it) and wakes its frames for
  // the toast that follows.
  Module.twinlinkShare = function (request, text) {
    function done(outcome) {
      Module._twinlink_share_done(request, outcome);
      if (Module.twinlinkWake) Module.twinlinkWake();
    }
    function copy() {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return done(3);
      navigator.clipboard.writeText(text).then(function () { done(0); }, function () { done(3); });
    }
    if (!navigator.share) return copy();
    navigator.share({ text: text }).then(function () { done(1); }, function (e) {
      if (e && e.name === "AbortError") done(2);
      else copy();  // a sheet that refuses the text (no user touch, a policy): the clipboard
    });
  };

  // Called by the engine with the language its texts are in.
  Module.twinlinkLanguageShown = function (code) {
    if (page.onLanguageShown) page.onLanguageShown(code);
  };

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
      if (Module.twinlinkWake) Module.twinlinkWake();  // the new size's picture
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
