// The page: checks what the game needs, fetches the game's code and pictures with the loading
// progress shown, starts the game, registers the service worker (offline play; a new version is
// taken on the next start) and offers the read-only hooks the browser tests use. On a first visit
// the worker is handed what the page fetched rather than fetching it all again.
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

  // The language the page speaks before the game runs: the one the game last showed its texts
  // in on this browser, else the first of the browser's languages the game has, else English.
  var LANGUAGES = ["en", "vi"];
  var LANGUAGE_KEY = "twinlink-language";
  function playerLanguage() {
    var shown = null;
    try { shown = localStorage.getItem(LANGUAGE_KEY); } catch (e) { shown = null; }
    if (LANGUAGES.indexOf(shown) >= 0) return shown;
    var preferred = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    for (var i = 0; i < preferred.length; ++i) {
      var code = String(preferred[i]).split("-")[0].toLowerCase();
      if (LANGUAGES.indexOf(code) >= 0) return code;
    }
    return "en";
  }
  var OTHER_TAB = {
    en: "Twinlink is already open in another tab of this browser. Close it to play here.",
    vi: "Twinlink đang mở ở một thẻ khác của trình duyệt này. Hãy đóng thẻ đó để chơi ở đây."
  };

  var test = { firstFrameMs: null, ready: false, alreadyRunning: false, storeError: "", errors: [], notes: [] };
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
      // Another tab plays with this browser's store: this one waits, and says why.
      onAlreadyRunning: function (waiting) {
        test.alreadyRunning = waiting;
        if (waiting) {
          fill.parentNode.classList.add("hidden");
          message.textContent = OTHER_TAB[playerLanguage()];
        } else {
          fill.parentNode.classList.remove("hidden");
          message.textContent = "Loading…";
        }
      },
      onLanguageShown: function (code) {
        try { localStorage.setItem(LANGUAGE_KEY, code); } catch (e) { /* the browser's languages then */ }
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
      if (text && !test.alreadyRunning)  // the other tab's notice stays until this tab may play
        message.textContent = text.replace(/\s*\(.*\)\s*$/, "").replace("Downloading data...", "Loading…");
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

  var NOT_LOADED = "Twinlink could not be loaded. Check the connection and reload the page.";
  var DATA_BYTES = @DATA_BYTES@;  // twinlink.data's size, for the progress bar
  var workers = "serviceWorker" in navigator && window.isSecureContext;
  // A page the worker does not serve yet (a first visit) keeps copies of the big files it fetched
  // in this cache; the worker's install takes them from there when they are its build's.
  var handOver = workers && !navigator.serviceWorker.controller && typeof caches === "object";
  var HANDED = "twinlink-fetched";
  var handed = [];

  function registerWorker() {
    if (!workers) return;
    navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("service worker: " + e); });
  }

  function fetchOk(name) {
    return fetch(name, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(name + ": " + response.status);
      if (handOver) {
        var copy = response.clone();
        handed.push(caches.open(HANDED).then(function (cache) { return cache.put(name, copy); }));
      }
      return response;
    });
  }

  // The packed pictures and sounds, read as they arrive so the bar moves.
  function fetchData() {
    return fetchOk("twinlink.data").then(function (response) {
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [], got = 0;
      function read() {
        return reader.read().then(function (step) {
          if (step.done) return;
          parts.push(step.value);
          got += step.value.length;
          Module.setStatus("Loading… (" + Math.min(got, DATA_BYTES) + "/" + DATA_BYTES + ")");
          return read();
        });
      }
      return read().then(function () {
        var all = new Uint8Array(got), at = 0;
        parts.forEach(function (p) { all.set(p, at); at += p.length; });
        return all.buffer;
      });
    });
  }

  // The code compiles while the data still arrives.
  var compiled = fetchOk("twinlink.wasm").then(function (response) {
    var streams = WebAssembly.compileStreaming && /application\/wasm/.test(response.headers.get("Content-Type") || "");
    return streams ? WebAssembly.compileStreaming(response)
                   : response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  Module.instantiateWasm = function (imports, receive) {
    compiled.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
    }).catch(function (e) {
      test.errors.push(String(e));
      fail(NOT_LOADED);
    });
    return {};  // the exports come later, through receive
  };

  Promise.all([fetchData(), compiled]).then(function (got) {
    var data = got[0];
    Module.getPreloadedPackage = function (name, size) {
      return data && data.byteLength === size ? data : null;
    };
    var script = document.createElement("script");
    script.src = "twinlink.js";
    script.onerror = function () { fail(NOT_LOADED); };
    document.body.appendChild(script);
    // Once the copies are kept, the worker installs from them.
    Promise.all(handed).catch(function (e) { console.warn("kept copies: " + e); }).then(registerWorker);
  }).catch(function (e) {
    test.errors.push(String(e));
    fail(NOT_LOADED);
  });
})();
