// The page: checks what the game needs, shows the loading progress, starts the game, registers
// the service worker (offline play; a new version is taken on the next start) and offers the
// read-only hooks the browser tests use.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var message = document.getElementById("message");
  var note = document.getElementById("note");

  function fail(text) {
    fill.parentNode.classList.add("hidden");
    message.textContent = text;
    cover.classList.remove("hidden");
  }

  function showNote(text) {
    test.notes.push(text);
    note.textContent = text;
    note.style.display = "block";
    setTimeout(function () { note.style.display = "none"; }, 8000);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("Twinlink needs WebAssembly, which this browser does not offer. Please open it in a current browser.");
    return;
  }
  var hasIndexedDB = false;
  try { hasIndexedDB = typeof indexedDB === "object" && indexedDB !== null; } catch (e) { hasIndexedDB = false; }

  // The context menu, text selection and gestures of the page stay off the canvas.
  ["contextmenu", "selectstart", "dragstart", "gesturestart"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });

  var test = { firstFrameMs: null, ready: false, storeError: "", errors: [], notes: [] };
  window.twinlinkTest = test;

  window.Module = {
    canvas: canvas,
    twinlinkPage: {
      stage: document.getElementById("stage"),
      indexedDB: hasIndexedDB,
      onStoreUnavailable: function (why) {
        test.storeError = why;
        showNote("This browser does not let Twinlink keep your progress (" + why +
                 "). You can play on, but it will be lost when the page closes.");
      },
      onReady: function () {
        test.ready = true;
      },
      // The game's first picture is drawn in this animation frame: the cover goes.
      onFirstFrame: function () {
        cover.classList.add("hidden");
        test.firstFrameMs = performance.now();  // since navigation
      }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
      if (text) message.textContent = text.replace(/\s*\(.*\)\s*$/, "").replace("Downloading data...", "Loading…");
    },
    onAbort: function (what) {
      test.errors.push(String(what));
      fail("Twinlink stopped with an error. Reload the page to start again.");
    }
  };
  window.addEventListener("error", function (e) { test.errors.push(String(e.message)); });

  // The tests' view of the game: points are given in the page's CSS pixels, ready for a touch.
  function toClient(p) {
    if (!p) return null;
    var r = canvas.getBoundingClientRect();
    return {
      x: r.left + (p.x + 0.5) * r.width / canvas.width,
      y: r.top + (canvas.height - 1 - p.y + 0.5) * r.height / canvas.height
    };
  }
  function query(q) {
    return JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], [q]));
  }
  test.state = function () { return query("state"); };
  test.object = function (name) { return toClient(query("object " + name)); };
  test.cell = function (row, col) { return toClient(query("cell " + row + " " + col)); };
  test.storeSyncs = function () { return Module.twinlinkStoreSync ? Module.twinlinkStoreSync.done : 0; };
  test.storeSyncing = function () {
    var s = Module.twinlinkStoreSync;
    return !!s && (s.running || s.again);
  };

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("service worker: " + e); });
  }

  var script = document.createElement("script");
  script.src = "twinlink.js";
  script.onerror = function () { fail("Twinlink could not be loaded. Check the connection and reload the page."); };
  document.body.appendChild(script);
})();
