// The browser suite: Debian's chromium driven by playwright-core, under phone emulation (portrait
// 390 x 844 at 3x, touch, mobile) and in landscape. The page's read-only test hook tells where
// cells and buttons are; every tap is a real touch on the canvas. Screenshots of each screen go
// to tests/web/output/<size>/.
//
//   node run.js [--dir BUILD_WEB]      (./test.sh runs it after the native tests)
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const { startServer, launchBrowser, phone, landscape } = require("./harness");

const OUT = path.join(__dirname, "output");
let server, browser;

before(async () => {
  fs.rmSync(OUT, { recursive: true, force: true });
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A game page in its own browser context (its own storage), with helpers.
async function openGame(device, name) {
  const context = await browser.newContext(device);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const dir = path.join(OUT, name);
  fs.mkdirSync(dir, { recursive: true });
  let shot = 0;
  const g = {
    context, page, errors,
    async load() {
      await page.goto(server.url);
      await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 120000 });
    },
    state: () => page.evaluate(() => window.twinlinkTest.state()),
    store: (key) => page.evaluate((k) => JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store " + k])), key),
    point: (obj) => page.evaluate((n) => window.twinlinkTest.object(n), obj),
    cell: (r, c) => page.evaluate(([r, c]) => window.twinlinkTest.cell(r, c), [r, c]),
    async until(fn, arg, what, timeout = 60000) {
      try {
        await page.waitForFunction(fn, arg, { timeout, polling: 50 });
      } catch (e) {
        throw new Error("waiting for " + what + ": " + e.message + "\nstate: " +
          JSON.stringify(await page.evaluate(() => { const s = window.twinlinkTest.state(); delete s.map; delete s.map_frozen; return s; })));
      }
    },
    untilScene(scene) {
      return g.until((s) => window.twinlinkTest.state().scene === s, scene, "scene " + scene);
    },
    untilObject(obj) {
      return g.until((n) => window.twinlinkTest.object(n) !== null, obj, "object " + obj);
    },
    async tapPoint(p) {
      await page.touchscreen.tap(p.x, p.y);
    },
    async tap(obj) {
      await g.untilObject(obj);
      await g.tapPoint(await g.point(obj));
    },
    async tapCell(r, c) {
      const p = await g.cell(r, c);
      assert.ok(p, "cell " + r + "," + c + " has a place on the screen");
      await g.tapPoint(p);
    },
    // Closes the house promotion card when it is up.
    async dismissCards() {
      for (let i = 0; i < 3 && (await g.point("AdCloseButton")); ++i) {
        await g.tapPoint(await g.point("AdCloseButton"));
        await g.until(() => window.twinlinkTest.object("AdCloseButton") === null, null, "the promotion card closed");
      }
    },
    async screenshot(label) {
      shot += 1;
      await page.screenshot({ path: path.join(dir, String(shot).padStart(2, "0") + "-" + label + ".png") });
    },
    // Does `action` until `done` holds in the page; a promotion card that comes up meanwhile is
    // closed and the action done again.
    // Does `action` until `done` holds in the page. A touch the game was not ready for (an
    // animation still running, a promotion card that came up) is done again, the card closed.
    async act(action, done, arg, what) {
      const check = ["return (" + done.toString() + ")(a);", arg];
      const holds = () => page.evaluate(([src, a]) => new Function("a", src)(a), check);
      for (let attempt = 0; attempt < 10; ++attempt) {
        await g.dismissCards();
        await action();
        try {
          await page.waitForFunction(([src, a]) => new Function("a", src)(a), check, { timeout: 4000, polling: 50 });
        } catch (e) {
          // not yet: tried again below
        }
        if (await holds()) return;
      }
      throw new Error("not done after ten attempts: " + what);
    },
    syncsDone: () => page.evaluate(() => window.twinlinkTest.storeSyncs()),
    // Waits until every commit so far is in IndexedDB.
    async untilStored(after) {
      await g.until((n) => window.twinlinkTest.storeSyncs() > n && !window.twinlinkTest.storeSyncing(), after, "the store copied to IndexedDB");
    },
  };
  return g;
}

function tilesOf(s) {
  return s.tiles;
}

// Takes the pair the board's markers point at and waits until its two tiles are gone.
async function takePair(g) {
  const before = await g.state();
  await g.untilObject("PairCell1");
  await g.act(async () => {
    await g.tap("PairCell1");
    await g.tap("PairCell2");
  }, (n) => window.twinlinkTest.state().tiles <= n - 2, tilesOf(before), "a pair taken");
}

const tutorialPairs = [[[8, 6], [8, 12]], [[1, 2], [1, 15]], [[1, 3], [1, 14]], [[1, 5], [1, 12]]];

// A browser without WebAssembly gets a clear message; one that refuses IndexedDB (private mode,
// no quota) plays on with the values in memory and says once that progress cannot be kept.
test("portrait: without WebAssembly a message says so; without IndexedDB the game plays and says progress is not kept", async () => {
  const cases = [
    { name: "no-webassembly", init: () => { delete window.WebAssembly; }, message: /needs WebAssembly/ },
    { name: "no-indexeddb", init: () => { Object.defineProperty(window, "indexedDB", { value: undefined }); }, note: /cannot|does not let/ },
  ];
  for (const c of cases) {
    const context = await browser.newContext(phone);
    await context.addInitScript(c.init);
    const page = await context.newPage();
    await page.goto(server.url);
    if (c.message) {
      await page.waitForFunction((re) => new RegExp(re).test(document.getElementById("message").textContent), c.message.source);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("cover")).display !== "none"), true);
    } else {
      await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready && window.twinlinkTest.state().scene === "Help" &&
        window.twinlinkTest.state().tiles > 0, null, { timeout: 120000 });
      const note = await page.evaluate(() => ({ shown: document.getElementById("note").style.display, text: document.getElementById("note").textContent, error: window.twinlinkTest.storeError }));
      assert.equal(note.shown, "block");
      assert.match(note.text, c.note);
      assert.notEqual(note.error, "");
    }
    fs.mkdirSync(path.join(OUT, "portrait-390x844x3"), { recursive: true });
    await page.screenshot({ path: path.join(OUT, "portrait-390x844x3", "00-" + c.name + ".png") });
    await context.close();
  }
});

let player;  // the landscape player
let portrait;

test("portrait: the page loads on a phone at 390 x 844 x 3 and opens the tutorial for a new player", async () => {
  portrait = await openGame(phone, "portrait-390x844x3");
  await portrait.load();
  await portrait.untilScene("Help");
  const size = await portrait.page.evaluate(() => ({
    w: document.getElementById("canvas").width, h: document.getElementById("canvas").height, dpr: devicePixelRatio,
    viewport: document.querySelector('meta[name="viewport"]').content
  }));
  assert.equal(size.dpr, 3);
  assert.equal(size.w, 390 * 3, "the canvas is drawn at the screen's pixels");
  assert.equal(size.h, 844 * 3);
  assert.match(size.viewport, /width=device-width/);
  await portrait.until(() => window.twinlinkTest.cell(8, 6) !== null && window.twinlinkTest.state().tiles > 0, null, "the tutorial board");
  const cell = await portrait.cell(8, 6);
  assert.ok(cell && cell.x > 0 && cell.x < 390 && cell.y > 0 && cell.y < 844, "the tutorial board is on the screen");
  await portrait.screenshot("tutorial");
  assert.deepEqual(portrait.errors, []);
  await portrait.context.close();
});

// A small button's press area is a fingertip's 44 CSS pixels even where its picture is smaller:
// a touch beside the tutorial's back button, off its picture, still goes back to the menu.
test("portrait: a touch beside a small button's picture, within 44 CSS pixels, presses it", async () => {
  const g = await openGame(phone, "portrait-390x844x3-touch");
  await g.load();
  await g.untilScene("Help");
  await g.untilObject("BackButton");
  const s = await g.state();
  const back = s.ui.find((e) => e.name === "BackButton");
  const perCss = s.screen[0] / 390;  // the drawing surface's pixels per CSS pixel
  const picture = { left: back.rect[0] / perCss, width: back.rect[2] / perCss };
  assert.ok(picture.width < 44, "the picture is smaller than a fingertip: " + picture.width);
  assert.ok(back.hit[2] / perCss >= 44 - 0.01 && back.hit[3] / perCss >= 44 - 0.01, "the press area: " + JSON.stringify(back.hit));
  const beside = picture.left + picture.width + (44 - picture.width) / 2 - 1;
  const centre = await g.point("BackButton");
  await g.act(() => g.tapPoint({ x: beside, y: centre.y }), (n) => window.twinlinkTest.state().scene === n, "Main",
    "back on the menu from a touch at x " + beside.toFixed(1));
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

test("landscape: the tutorial's pairs are taken by touch in order", async () => {
  player = await openGame(landscape, "landscape-844x390x3");
  const g = player;
  await g.load();
  await g.untilScene("Help");
  await g.dismissCards();
  await g.screenshot("tutorial");
  await g.until(() => window.twinlinkTest.cell(8, 6) !== null && window.twinlinkTest.state().tiles > 0, null, "the tutorial board");
  for (const [a, b] of tutorialPairs) {
    await g.act(async () => {
      await g.tapCell(a[0], a[1]);
      await g.tapCell(b[0], b[1]);
    }, ([a, b]) => {
      const m = window.twinlinkTest.state().map;
      return !!m && m[a[0]][a[1]] === -1 && m[b[0]][b[1]] === -1;
    }, [a, b], "the tutorial pair " + JSON.stringify([a, b]) + " taken");
  }
  await g.screenshot("tutorial-paired");
  const s = await g.state();
  assert.equal(s.scene, "Help");
  assert.equal(s.tiles, 120, "four pairs of the tutorial board are gone");
});

test("landscape: the tutorial's hint, shuffle and last step by touch end on the menu", async () => {
  const g = player;
  // The hint: the finger, then the pair it shows.
  const before = await g.state();
  await g.act(async () => {
    await g.tap("TutorialFinger");
    await g.tap("PairCell1");
    await g.tap("PairCell2");
  }, (n) => window.twinlinkTest.state().tiles <= n - 2, before.tiles, "the hinted pair taken");
  // The shuffle deals the board again.
  const dealt = JSON.stringify((await g.state()).map);
  await g.act(() => g.tap("TutorialFinger"),
    (m) => JSON.stringify(window.twinlinkTest.state().map) !== m, dealt, "the board shuffled");
  await g.screenshot("tutorial-shuffled");
  await g.act(() => g.tap("TutorialFinger"), () => window.twinlinkTest.state().scene === "Main", null, "back on the menu");
  await g.dismissCards();
  await g.screenshot("menu");
  assert.deepEqual(g.errors, []);
});

const scene = (name) => window.twinlinkTest.state().scene === name;
const present = (name) => window.twinlinkTest.object(name) !== null;

test("landscape: the level list opens and level 1 starts; pairs are taken by touch", async () => {
  const g = player;
  await g.act(() => g.tap("PlayButton"), (n) => window.twinlinkTest.object(n) !== null, "NormalButton", "the mode choice");
  await g.act(() => g.tap("NormalButton"), (n) => window.twinlinkTest.state().scene === n, "LevelSence", "the level list");
  await g.untilObject("Level1");
  await g.screenshot("level-list");
  // The browser's back (gesture, button) is the game's back key: from the level list to the menu,
  // and the page stays.
  await g.act(() => g.page.evaluate(() => history.back()), (n) => window.twinlinkTest.state().scene === n, "Main",
    "the menu after the browser's back");
  assert.equal(new URL(g.page.url()).pathname, "/");
  await g.act(() => g.tap("PlayButton"), (n) => window.twinlinkTest.object(n) !== null, "NormalButton", "the mode choice again");
  await g.act(() => g.tap("NormalButton"), (n) => window.twinlinkTest.state().scene === n, "LevelSence", "the level list again");
  await g.untilObject("Level1");
  await g.act(() => g.tap("Level1"), (n) => window.twinlinkTest.object(n) !== null, "PlayLevelButton", "the level popup");
  await g.screenshot("level-popup");
  await g.act(() => g.tap("PlayLevelButton"), (n) => window.twinlinkTest.state().scene === n, "GamePlay", "level 1");
  await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null, null, "the board dealt");
  await g.dismissCards();
  const start = await g.state();
  assert.equal(start.level, 1);
  await g.screenshot("level-1");
  for (let i = 0; i < 3; ++i) await takePair(g);
  const after = await g.state();
  assert.equal(after.tiles, start.tiles - 6);
  assert.ok(after.score > start.score, "taking pairs scores");
  await g.screenshot("level-1-pairs");
});

test("landscape: a hidden page holds the level clock; shown again it goes on", async () => {
  const g = player;
  const frames = (n) => g.page.evaluate((n) => new Promise((done) => {
    let left = n;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
  const setVisible = (visible) => g.page.evaluate((v) => {
    Object.defineProperty(document, "visibilityState", { value: v ? "visible" : "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: !v, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, visible);
  await setVisible(false);
  const hidden = await g.state();
  await frames(30);
  const stillHidden = await g.state();
  assert.equal(stillHidden.timeRemain, hidden.timeRemain, "the clock held while hidden");
  assert.equal(stillHidden.frame, hidden.frame, "no frames run while hidden");
  await setVisible(true);
  await frames(30);
  const shown = await g.state();
  assert.ok(shown.frame > hidden.frame, "frames run again");
  assert.ok(shown.timeRemain < hidden.timeRemain, "the clock runs again");
  // Only the frames since the page came back count: 30 frames are at most 3 s of game time.
  assert.ok(hidden.timeRemain - shown.timeRemain <= 30 * 0.1 + 0.01);
});

test("landscape: a reload continues the saved game at the same board, score and time", async () => {
  const g = player;
  const synced = await g.syncsDone();
  const before = await g.state();
  await takePair(g);
  await g.untilStored(synced);
  const saved = await g.state();
  const atReload = await g.state();
  await g.page.reload();
  await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page back");
  await g.untilScene("Main");
  const onMenu = await g.state();
  await g.act(() => g.tap("ContinueButton"), (n) => window.twinlinkTest.state().scene === n, "GamePlay", "the game continued");
  await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0, null, "the board back");
  const resumed = await g.state();
  const runSince = resumed.time - onMenu.time;  // game seconds the resumed clock may have run
  assert.deepEqual(resumed.map, saved.map, "the same board");
  assert.equal(resumed.score, saved.score);
  assert.equal(resumed.level, saved.level);
  // The clock only runs down: the stored time lies between the clock before the pair and the
  // clock when the page went away, less what it ran since the game came back.
  assert.ok(resumed.timeRemain <= before.timeRemain + 0.05 && resumed.timeRemain >= atReload.timeRemain - runSince - 0.05,
    "the level clock goes on from the saved time (" + before.timeRemain + " .. " + atReload.timeRemain + " -> " + resumed.timeRemain + ")");
  await g.screenshot("continued");
});

test("landscape: offline, a reload still loads and plays", async () => {
  const g = player;
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  if (!(await g.page.evaluate(() => navigator.serviceWorker.controller !== null))) {
    // The first visit's page is not yet under the worker; the next load is.
    await g.page.reload();
    await g.until(() => navigator.serviceWorker.controller !== null && window.twinlinkTest && window.twinlinkTest.ready, null, "the page under the service worker");
  }
  await g.context.setOffline(true);
  try {
    await g.page.reload();
    await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page offline");
    await g.untilScene("Main");
    await g.act(() => g.tap("ContinueButton"), (n) => window.twinlinkTest.state().scene === n, "GamePlay", "the game continued offline");
    await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null, null, "the board offline");
    await takePair(g);
    await g.screenshot("offline");
  } finally {
    await g.context.setOffline(false);
  }
});

test("landscape: an item bought in the shop is there after a reload", async () => {
  const g = player;
  const storeInt = (key) => g.store(key).then((v) => (v ? v.int : 0));
  await g.page.reload();
  await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page back");
  await g.untilScene("Main");
  await g.act(() => g.tap("ShopButton"), (n) => window.twinlinkTest.object(n) !== null, "TabCoins", "the shop");
  await g.act(() => g.tap("TabCoins"), (n) => window.twinlinkTest.object(n) !== null, "BuyCoins1", "the coin packs");
  await g.screenshot("shop-coins");
  const coins0 = await storeInt("player_coin");
  // The pack, then Buy on the purchase confirmation; the purchase service delivers the coins.
  await g.act(async () => {
    if (await g.point("PurchaseBuyButton")) await g.tapPoint(await g.point("PurchaseBuyButton"));
    else await g.tap("BuyCoins1");
  }, (n) => {
    const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store player_coin"]));
    return !!q && q.int > n;
  }, coins0, "the coins bought");
  await g.act(() => g.tap("TabItems"), (n) => window.twinlinkTest.object(n) !== null, "BuyButton", "the items");
  await g.screenshot("shop-items");
  const key = "num_item_type_0";  // the hints
  const hints0 = await storeInt(key);
  const coins1 = await storeInt("player_coin");
  await g.act(() => g.tap("BuyButton"), ([k, n]) => {
    const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store " + k]));
    return !!q && q.int > n;
  }, [key, hints0], "the item bought");
  const bought = await storeInt(key);
  assert.ok((await storeInt("player_coin")) < coins1, "the item cost coins");
  // The purchase's commit started a copy to IndexedDB (or queued one); it is done when none runs.
  await g.until(() => !window.twinlinkTest.storeSyncing(), null, "the store copied");
  await g.page.reload();
  await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page back");
  await g.untilScene("Main");
  assert.equal(await storeInt(key), bought, "the item is still there");
  await g.act(() => g.tap("ShopButton"), (n) => window.twinlinkTest.object(n) !== null, "HintCounter", "the shop again");
  await g.screenshot("shop-after-reload");
  assert.deepEqual(g.errors, []);
  await g.context.close();
});
