// Measures the browser build in headless chromium on localhost:
//   - transfer size of a first visit: the bytes the server sent while the page loaded and its
//     service worker installed (and, as before, what the page's own requests read);
//   - time from navigation to the first picture on the canvas, cold (empty cache, the tutorial
//     for a new player) and warm (the service worker serves, the menu of a returning player),
//     with where the warm start's time goes (resources, module start, window, first scene), and
//     to a usable screen: the menu (or the tutorial) with nothing over it, its Play button taking
//     touches, warm (the worker serving) and cold (a returning player without the worker or any
//     cache);
//   - CPU of chromium's processes (user + system time from /proc, as a share of one core) and
//     pictures presented over 10 s on the resting menu and on level 1 with only its timer running;
//   - frame times on the play screen at 390 x 844 x 3 (p50, p95 of the animation frame
//     intervals), on the tutorial board (its finger moves), while pairs are taken on level 1 and
//     on level 1's board standing still, with how many frames the game drew, and while level 1 is
//     played;
//   - the tab's memory after each of 10 levels played by touch (pairs from the board's hint
//     markers, Next after each win, Retry when the time runs out): JS heap after a collection,
//     the C++ heap in use, the module's memory, and the resident memory of the renderer and GPU
//     processes.
// Usage: (cd tests/web && npm ci) && node bench/web/run.js [--dir build-web] [--levels 10]
//        [--only start|rest|frames|levels] [--pairs 12] [--seconds 10] [--scale 3]
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const os = require("node:os");
const harness = require(path.join(__dirname, "..", "..", "tests", "web", "harness"));
const { startServer, launchBrowser } = harness;

function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
}
const LEVELS = Number(arg("--levels", "10"));
const PAIRS = Number(arg("--pairs", "12"));
const SECONDS = Number(arg("--seconds", "10"));
// The phone: 390 x 844 CSS pixels at 3x unless --scale names another device pixel ratio.
const phone = { ...harness.phone, deviceScaleFactor: Number(arg("--scale", String(harness.phone.deviceScaleFactor))) };
const ONLY = arg("--only", "");
const wanted = (part) => !ONLY || ONLY === part;

function pct(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}
const mb = (bytes) => +(bytes / 1e6).toFixed(1);
const log = (...a) => console.error(new Date().toISOString().slice(11, 19), ...a);

// The page's state without the board's grids.
const brief = () => {
  const s = window.twinlinkTest.state();
  delete s.map;
  delete s.map_frozen;
  delete s.spawners;
  return s;
};

// A page with the little the benchmark needs to play: waits, touches, the promotion card closed.
function player(page) {
  const g = {
    page,
    state: () => page.evaluate(brief),
    point: (obj) => page.evaluate((n) => window.twinlinkTest.object(n), obj),
    async until(fn, arg, what, timeout = 60000) {
      try {
        await page.waitForFunction(fn, arg, { timeout, polling: 50 });
      } catch (e) {
        throw new Error("waiting for " + what + ": " + e.message + "\nstate: " + JSON.stringify(await g.state()));
      }
    },
    async tap(obj) {
      await g.until((n) => window.twinlinkTest.object(n) !== null, obj, "object " + obj);
      const p = await g.point(obj);
      if (p) await page.touchscreen.tap(p.x, p.y);
    },
    async dismissCards() {
      for (let i = 0; i < 3 && (await g.point("AdCloseButton")); ++i) {
        await page.touchscreen.tap(...Object.values(await g.point("AdCloseButton")));
        await page.waitForFunction(() => window.twinlinkTest.object("AdCloseButton") === null, null, { timeout: 5000, polling: 50 }).catch(() => {});
      }
    },
    // Does `action` until `done` holds; a touch the game was not ready for is done again.
    async act(action, done, arg, what) {
      for (let attempt = 0; attempt < 10; ++attempt) {
        await g.dismissCards();
        await action();
        const ok = await page.waitForFunction(done, arg, { timeout: 4000, polling: 50 }).then(() => true, () => false);
        if (ok) return;
      }
      throw new Error("not done after ten attempts: " + what + "\nstate: " + JSON.stringify(await g.state()));
    },
  };
  return g;
}

function nextFrames(page, n) {
  return page.evaluate((n) => new Promise((done) => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

async function untilFirstFrame(page) {
  await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.firstFrameMs !== null, null, { timeout: 120000, polling: 16 });
}

// Records, in the page, when the screen first became usable (ms since navigation): the menu or the
// tutorial up, no advertisement card or cover over it, its main button taking touches. Checked on
// every animation frame.
function watchUsable() {
  window.benchUsable = null;
  const tick = () => {
    const t = window.twinlinkTest;
    if (t && t.ready) {
      const button = t.object("PlayButton") || t.object("BackButton");
      if (button && !t.object("AdCloseButton") && !t.object("CoverLogo")) {
        const s = t.state();
        const e = s.ui.find((u) => (u.name === "PlayButton" && s.scene === "Main") || (u.name === "BackButton" && s.scene === "Help"));
        if (e && e.reachable) {
          window.benchUsable = { ms: Math.round(performance.now()), scene: s.scene };
          return;
        }
      }
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function untilUsable(page) {
  await page.waitForFunction(() => window.benchUsable, null, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.benchUsable);
}

// chromium's processes: its browser process and every process under it.
function processTree(root) {
  const parent = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync("/proc/" + name + "/stat", "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(name), Number(fields[1]));
    } catch (e) {
      // gone meanwhile
    }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) if (!tree.has(pid) && tree.has(ppid)) tree.add(pid), (grew = true);
  }
  return [...tree];
}

// User + system CPU seconds of each process, by pid (from /proc/PID/stat).
function cpuSeconds(pids) {
  const ticks = 100;  // USER_HZ on Linux
  const out = new Map();
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync("/proc/" + pid + "/stat", "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      out.set(pid, (Number(fields[11]) + Number(fields[12])) / ticks);
    } catch (e) {
      // gone meanwhile
    }
  }
  return out;
}

// The share of one core chromium's processes used over `seconds` while the page rests, and the
// pictures the game presented meanwhile; by process type too.
async function restingCpu(page, browserCdp, seconds) {
  const { processInfo } = await browserCdp.send("SystemInfo.getProcessInfo");
  const browserPid = processInfo.find((p) => p.type === "browser").id;
  const types = new Map(processInfo.map((p) => [p.id, p.type]));
  const pids = processTree(browserPid);
  const presented0 = await page.evaluate(() => window.twinlinkTest.state().presented);
  const before = cpuSeconds(pids);
  const t0 = process.hrtime.bigint();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const after = cpuSeconds(pids);
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  const presented = (await page.evaluate(() => window.twinlinkTest.state().presented)) - presented0;
  let total = 0;
  const byType = {};
  for (const [pid, t] of after) {
    const used = t - (before.get(pid) || 0);
    total += used;
    const type = types.get(pid) || "other";
    byType[type] = +((byType[type] || 0) + (100 * used) / wall).toFixed(1);
  }
  return { cpuPercentOfOneCore: +((100 * total) / wall).toFixed(1), byType, presented, seconds: +wall.toFixed(1) };
}

// Where a start's time went, in ms since navigation.
async function startBreakdown(page) {
  return page.evaluate(() => {
    const t = window.twinlinkTest.marks || {};
    const out = {};
    for (const e of performance.getEntriesByType("resource")) {
      const name = e.name.split("/").pop();
      if (/^twinlink\.(js|wasm|data)$/.test(name)) out[name] = [Math.round(e.startTime), Math.round(e.responseEnd)];
    }
    for (const k of Object.keys(t)) out[k] = Math.round(t[k]);
    out.firstFrame = Math.round(window.twinlinkTest.firstFrameMs);
    return out;
  });
}

// Animation frame intervals over `count` frames, and how many pictures the game drew meanwhile.
async function frameTimes(page, count) {
  const before = await page.evaluate(() => window.twinlinkTest.state().presented);
  const frames = await page.evaluate((count) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    function tick(now) {
      times.push(now - last);
      last = now;
      if (times.length < count + 1) requestAnimationFrame(tick);
      else resolve(times.slice(1));
    }
    requestAnimationFrame(tick);
  }), count);
  const after = await page.evaluate(() => window.twinlinkTest.state().presented);
  frames.sort((a, b) => a - b);
  return { p50Ms: +pct(frames, 0.5).toFixed(1), p95Ms: +pct(frames, 0.95).toFixed(1), frames: count,
    drawn: before === undefined ? null : after - before };
}

// Animation frame intervals from now until stopFrameLog, while the benchmark plays.
async function startFrameLog(page) {
  await page.evaluate(() => {
    const log = { times: [], last: performance.now(), on: true, presented: window.twinlinkTest.state().presented };
    window.benchFrameLog = log;
    const tick = (now) => {
      if (!log.on) return;
      log.times.push(now - log.last);
      log.last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

async function stopFrameLog(page) {
  const r = await page.evaluate(() => {
    const log = window.benchFrameLog;
    log.on = false;
    return { times: log.times.slice(1), drawn: window.twinlinkTest.state().presented - log.presented };
  });
  const sorted = r.times.sort((a, b) => a - b);
  return { p50Ms: +pct(sorted, 0.5).toFixed(1), p95Ms: +pct(sorted, 0.95).toFixed(1), frames: sorted.length, drawn: r.drawn };
}

// Resident memory (kB) of the browser's renderer processes (the largest: the game's tab) and of its
// GPU process (where the canvas's pictures live with software GL).
async function processMemory(browserCdp) {
  const rss = (pid) => {
    try {
      const m = /VmRSS:\s+(\d+)/.exec(fs.readFileSync("/proc/" + pid + "/status", "utf8"));
      return m ? Number(m[1]) * 1024 : 0;
    } catch (e) {
      return 0;
    }
  };
  const { processInfo } = await browserCdp.send("SystemInfo.getProcessInfo");
  const renderer = Math.max(0, ...processInfo.filter((p) => p.type === "renderer").map((p) => rss(p.id)));
  const gpu = processInfo.filter((p) => p.type === "GPU").reduce((a, p) => a + rss(p.id), 0);
  return { rendererRssMB: mb(renderer), gpuRssMB: mb(gpu) };
}

async function tabMemory(page, cdp, browserCdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  const heap = await cdp.send("Runtime.getHeapUsage");
  const game = await page.evaluate(() => JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["memory"])));
  return { jsHeapMB: mb(heap.usedSize), cppHeapInUseMB: mb(game.heapInUse), cppHeapHeldMB: mb(game.heapHeld),
    wasmMemoryMB: mb(game.memory), objects: game.objects, textsCached: game.texts, tweens: game.tweens,
    ...(await processMemory(browserCdp)) };
}

async function measureStart(browser, server, out) {
  // Transfer size: every response body of a first visit as sent (compressed), counted by the
  // server (the service worker's requests too) and by the page's own requests.
  {
    const ctx = await browser.newContext(phone);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    const served0 = server.sent.bytes;
    const files0 = { ...server.sent.files };
    await page.goto(server.url);
    await untilFirstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    out.pageTransferMB = +(bytes / 1e6).toFixed(2);
    out.firstVisitServedMB = +((server.sent.bytes - served0) / 1e6).toFixed(2);
    out.firstVisitServedFiles = Object.fromEntries(Object.entries(server.sent.files)
      .map(([f, n]) => [f, +((n - (files0[f] || 0)) / 1e6).toFixed(3)]).filter(([, n]) => n > 0));
    await ctx.close();
  }
  // Cold: a fresh profile (the tutorial for a new player); warm: the same profile again, a returning
  // player, the service worker serving.
  const ctx = await browser.newContext(phone);
  await ctx.addInitScript(watchUsable);
  const page = await ctx.newPage();
  await page.goto(server.url);
  await untilFirstFrame(page);
  out.coldFirstFrameMs = Math.round(await page.evaluate(() => window.twinlinkTest.firstFrameMs));
  out.coldStart = await startBreakdown(page);
  out.coldUsable = await untilUsable(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const g = player(page);
  // Out of the tutorial: the next starts are a returning player's, on the menu.
  await g.act(() => g.tap("BackButton"), () => window.twinlinkTest.state().scene === "Main", null, "the menu");
  await page.waitForFunction(() => !window.twinlinkTest.storeSyncing(), null, { timeout: 30000 });
  const warm = [];
  for (let i = 0; i < 5; ++i) {
    await page.reload();
    await untilFirstFrame(page);
    const b = await startBreakdown(page);
    b.usable = (await untilUsable(page)).ms;
    b.scene = (await g.state()).scene;
    b.controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    warm.push(b);
  }
  const summary = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    return { median: sorted[Math.floor(sorted.length / 2)], min: sorted[0], max: sorted[sorted.length - 1], all: list };
  };
  const firsts = warm.map((b) => b.firstFrame).sort((a, b) => a - b);
  out.warmFirstFrameMs = summary(warm.map((b) => b.firstFrame));
  out.warmMenuUsableMs = summary(warm.map((b) => b.usable));
  out.warmScene = warm[0].scene;
  out.warmControlled = warm.every((b) => b.controlled);
  out.warmStart = warm.find((b) => b.firstFrame === firsts[2]);
  // Cold for a returning player: the store kept, but no worker, no kept files, no HTTP cache.
  const cdp = await ctx.newCDPSession(page);
  const cold = [];
  for (let i = 0; i < 3; ++i) {
    await page.evaluate(async () => {
      for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
      for (const k of await caches.keys()) await caches.delete(k);
    });
    await cdp.send("Network.clearBrowserCache");
    await page.reload();
    await untilFirstFrame(page);
    const u = await untilUsable(page);
    cold.push(u.ms);
    if (u.scene !== "Main") throw new Error("the cold returning start is not on the menu: " + u.scene);
    await page.evaluate(() => navigator.serviceWorker.ready);
  }
  out.coldMenuUsableMs = summary(cold);
  await ctx.close();
}

// CPU while the game rests: the menu of a returning player, and level 1 with only its timer.
async function measureRest(browser, server, out) {
  const ctx = await browser.newContext(phone);
  await ctx.addInitScript(watchUsable);
  const page = await ctx.newPage();
  const browserCdp = await browser.newBrowserCDPSession();
  const g = player(page);
  await page.goto(server.url);
  await untilFirstFrame(page);
  await g.act(() => g.tap("BackButton"), () => window.twinlinkTest.state().scene === "Main", null, "the menu");
  await page.waitForFunction(() => !window.twinlinkTest.storeSyncing(), null, { timeout: 30000 });
  await page.reload();
  await untilUsable(page);
  // At rest: the entrance over and the decorations holding still.
  await page.waitForFunction(() => window.twinlinkTest.state().pace === "rest", null, { timeout: 60000, polling: 200 });
  await page.waitForTimeout(500);
  out.restMenu = await restingCpu(page, browserCdp, SECONDS);
  out.restMenu.pace = (await g.state()).pace;
  await openLevel1(g);
  await g.dismissCards();
  await page.waitForTimeout(3000);
  out.restTimerOnly = await restingCpu(page, browserCdp, SECONDS);
  out.restTimerOnly.pace = (await g.state()).pace;
  out.canvas = await page.evaluate(() => ({ width: document.getElementById("canvas").width, height: document.getElementById("canvas").height, devicePixelRatio }));
  await ctx.close();
}

// From the menu into level 1 by the level list.
async function openLevel1(g) {
  await g.act(() => g.tap("PlayButton"), (n) => window.twinlinkTest.object(n) !== null, "NormalButton", "the mode choice");
  await g.act(() => g.tap("NormalButton"), (n) => window.twinlinkTest.state().scene === n, "LevelSence", "the level list");
  await g.act(() => g.tap("Level1"), (n) => window.twinlinkTest.object(n) !== null, "PlayLevelButton", "the level popup");
  await g.act(() => g.tap("PlayLevelButton"), (n) => window.twinlinkTest.state().scene === n, "GamePlay", "level 1");
  await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0, null, "the board dealt");
}

// The board's states: a pair's removal running, waiting for touches, the level over.
const EATING = 0, PLAYING = 1, RESULT = 4;

// Plays the current level to its win by the hinted pairs. A level whose time runs out is given up
// and tried again (Retry).
async function winLevel(g, stats, maxPairs = Infinity) {
  const level = (await g.state()).level;
  for (;;) {
    if (stats.taps >= 2 * maxPairs) return;
    await g.dismissCards();
    const s = await g.state();
    if (s.scene !== "GamePlay") throw new Error("left the game: " + JSON.stringify(s));
    if (s.mapState === RESULT && s.tiles === 0) return;
    if (await g.point("GiveUpButton")) {
      stats.retries += 1;
      log("level", level, "time ran out; given up and retried");
      await g.act(() => g.tap("GiveUpButton"), (n) => window.twinlinkTest.object(n) !== null, "RetryButton", "the game over panel");
      await g.act(() => g.tap("RetryButton"), (n) => window.twinlinkTest.state().tiles > 0 && window.twinlinkTest.object("RetryButton") === null, null, "the level again");
      continue;
    }
    if (s.mapState === EATING) {  // a pair's removal still running: touches wait for it
      await g.page.waitForFunction(() => window.twinlinkTest.state().mapState !== 0, null, { timeout: 5000, polling: 30 }).catch(() => {});
      continue;
    }
    if (process.env.BENCH_TRACE) log("level", s.level, "tiles", s.tiles, "mapState", s.mapState, "pairs", s.pairs, "time", s.timeRemain);
    const p1 = await g.point("PairCell1");
    const p2 = await g.point("PairCell2");
    const onScreen = (p) => p && p.x >= 0 && p.y >= 0 && p.x <= 390 && p.y <= 844;
    if (!onScreen(p1) || !onScreen(p2)) {
      await g.page.waitForTimeout(100);  // no hint yet (a shuffle, a removal still running)
      continue;
    }
    // One touch a frame: the game reads one press per frame.
    await g.page.touchscreen.tap(p1.x, p1.y);
    await nextFrames(g.page, 2);
    await g.page.touchscreen.tap(p2.x, p2.y);
    stats.taps += 2;
    await g.page.waitForFunction((n) => {
      const t = window.twinlinkTest.state();
      return t.tiles < n || t.mapState === 4 || t.mapState === 0 || window.twinlinkTest.object("GiveUpButton") !== null;
    }, s.tiles, { timeout: 3000, polling: 30 }).catch(() => {});
  }
}

async function measureLevels(browser, server, out) {
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const cdp = await ctx.newCDPSession(page);
  const browserCdp = await browser.newBrowserCDPSession();
  const g = player(page);
  await page.goto(server.url);
  await untilFirstFrame(page);
  await g.act(() => g.tap("BackButton"), () => window.twinlinkTest.state().scene === "Main", null, "the menu");
  await openLevel1(g);
  await g.dismissCards();
  // Frame times on a play screen that stands still (nothing touched).
  await page.waitForTimeout(1500);
  out.frameStillLevel1 = await frameTimes(page, 180);
  const memory = [{ at: "level 1 start", ...(await tabMemory(page, cdp, browserCdp)) }];
  const stats = { taps: 0, retries: 0 };
  const started = Date.now();
  out.levelsPlayed = 0;
  for (let n = 1; n <= LEVELS; ++n) {
    const level = (await g.state()).level;
    const t0 = Date.now();
    if (n === 1) await startFrameLog(page);
    await winLevel(g, stats);
    if (n === 1) out.framePlayLevel1 = await stopFrameLog(page);
    await page.waitForTimeout(500);
    memory.push({ at: "level " + level + " won", seconds: Math.round((Date.now() - t0) / 1000), ...(await tabMemory(page, cdp, browserCdp)) });
    log(JSON.stringify(memory[memory.length - 1]));
    out.levelsPlayed = n;
    if (n === LEVELS) break;
    await g.act(() => g.tap("NextButton"), (l) => {
      const s = window.twinlinkTest.state();
      return s.level === l + 1 && s.tiles > 0 && s.mapState !== 4;
    }, level, "the next level");
  }
  out.levelSeconds = Math.round((Date.now() - started) / 1000);
  out.levelTaps = stats.taps;
  out.levelRetries = stats.retries;
  out.memoryAfterEachLevel = memory;
  const first = memory[1], last = memory[memory.length - 1];
  if (first && last && memory.length > 2) {
    const per = (k) => +((last[k] - first[k]) / (memory.length - 2)).toFixed(2);
    out.memoryGrowthPerLevelMB = { jsHeap: per("jsHeapMB"), cppHeapInUse: per("cppHeapInUseMB"), wasmMemory: per("wasmMemoryMB"),
      rendererRss: per("rendererRssMB"), gpuRss: per("gpuRssMB") };
  }
  out.pageErrors = errors;
  await ctx.close();
}

async function measureFrames(browser, server, out) {
  // The tutorial's board: a full play screen whose finger keeps moving.
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  await page.goto(server.url);
  await untilFirstFrame(page);
  await page.waitForFunction(() => window.twinlinkTest.ready && window.twinlinkTest.state().tiles > 0, null, { timeout: 60000 });
  await page.waitForTimeout(1000);
  out.frameTutorial = await frameTimes(page, 180);
  // Level 1 with pairs taken one after another by touch.
  const g = player(page);
  await g.act(() => g.tap("BackButton"), () => window.twinlinkTest.state().scene === "Main", null, "the menu");
  await openLevel1(g);
  await g.dismissCards();
  await page.waitForTimeout(1000);
  const stats = { taps: 0, retries: 0 };
  await startFrameLog(page);
  await winLevel(g, stats, PAIRS);
  out.framePairs = { ...(await stopFrameLog(page)), pairs: stats.taps / 2 };
  await ctx.close();
}

(async () => {
  const sent = { bytes: 0, files: {} };
  const server = await startServer(undefined, {
    onRequest: (r) => {
      sent.bytes += r.bytes;
      const file = r.request.split(" ")[1] || "?";
      sent.files[file] = (sent.files[file] || 0) + r.bytes;
    },
  });
  server.sent = sent;
  const browser = await launchBrowser();
  const out = { loadAverage: os.loadavg().map((v) => +v.toFixed(2)), cpus: os.cpus().length };
  try {
    if (wanted("start")) await measureStart(browser, server, out);
    if (wanted("rest")) await measureRest(browser, server, out);
    if (wanted("frames")) await measureFrames(browser, server, out);
    if (wanted("levels")) await measureLevels(browser, server, out);
  } finally {
    await browser.close();
    server.stop();
  }
  out.loadAverageAfter = os.loadavg().map((v) => +v.toFixed(2));
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
