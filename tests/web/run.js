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
const { startServer, webDir, launchBrowser, phone, landscape } = require("./harness");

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

// A game page in its own browser context (its own storage), or in `context` beside its other
// pages, with helpers.
async function openGame(device, name, context = null) {
  context = context || (await browser.newContext(device));
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const dir = path.join(OUT, name);
  fs.mkdirSync(dir, { recursive: true });
  let shot = 0;
  const g = {
    context, page, errors,
    async load(url = server.url) {
      await page.goto(url);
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
    async reload() {
      await page.reload();
      await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page back");
    },
    // The page as the browser shows or hides it (another tab, another app, the screen off).
    setVisible: (visible) => page.evaluate((v) => {
      Object.defineProperty(document, "visibilityState", { value: v ? "visible" : "hidden", configurable: true });
      Object.defineProperty(document, "hidden", { value: !v, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, visible),
    storeInt: (key) => g.store(key).then((v) => (v ? v.int : 0)),
    // Closes the house promotion card when it is up.
    async dismissCards() {
      for (let i = 0; i < 3 && (await g.point("AdCloseButton")); ++i) {
        await g.tapPoint(await g.point("AdCloseButton"));
        await g.until(() => window.twinlinkTest.object("AdCloseButton") === null, null, "the promotion card closed");
      }
    },
    // Keeps a picture of the screen and holds its layout at the phone's size: every touch target
    // on show is whole on the screen and takes presses over at least 44 CSS pixels each way.
    async screenshot(label) {
      shot += 1;
      // A panel may still be growing in (its show animation overshoots a little): the picture and
      // its layout are taken once every element stands where it stood at the previous look.
      await g.until(() => {
        const rects = JSON.stringify((window.twinlinkTest.state().ui || []).map((e) => [e.path, e.rect]));
        const still = rects === window.twinlinkLastRects;
        window.twinlinkLastRects = rects;
        return still;
      }, null, "the screen standing still");
      await page.screenshot({ path: path.join(dir, String(shot).padStart(2, "0") + "-" + label + ".png") });
      const faults = await page.evaluate(() => {
        const s = window.twinlinkTest.state();
        const [sw, sh] = s.screen;
        const canvas = document.getElementById("canvas");
        const perCss = canvas.width / canvas.getBoundingClientRect().width;  // drawing pixels per CSS pixel
        const least = 44 * perCss - 1;
        const found = [];
        for (const e of s.ui || []) {
          if (!(e.button || e.input) || !e.reachable || e.alpha <= 0.5 || e.clip) continue;
          const [x, y, w, h] = e.rect;
          if (x + w <= 0 || y + h <= 0 || x >= sw || y >= sh) continue;  // slid away whole: not on show
          if (x < -1 || y < -1 || x + w > sw + 1 || y + h > sh + 1) found.push("off the screen: " + e.path);
          const [, , hw, hh] = e.hit || e.rect;
          if (hw < least || hh < least)
            found.push("under 44 CSS px: " + e.path + " " + (hw / perCss).toFixed(1) + "x" + (hh / perCss).toFixed(1));
        }
        return found;
      });
      assert.deepEqual(faults, [], "the layout of " + label);
    },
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
// Whether the pair markers stand on a pair the board holds now: while a pair leaves, the markers
// still show the pair list counted before it, whose cells are emptied.
const markersOnATakeablePair = () => {
  const t = window.twinlinkTest, s = t.state();
  const a = t.object("PairCell1"), b = t.object("PairCell2");
  if (!a || !b || !s.pairList || !s.map) return false;
  const at = (p, r, c) => { const q = t.cell(r, c); return q && Math.abs(q.x - p.x) < 1 && Math.abs(q.y - p.y) < 1; };
  return s.pairList.some((p) => s.map[p[0]][p[1]] !== -1 && s.map[p[2]][p[3]] !== -1 &&
                                ((at(a, p[0], p[1]) && at(b, p[2], p[3])) || (at(a, p[2], p[3]) && at(b, p[0], p[1]))));
};

async function takePair(g) {
  const before = await g.state();
  await g.untilObject("PairCell1");
  // A tap on a pair that is leaving is dropped: wait (within bounds) for the markers to move on.
  await g.page.waitForFunction(markersOnATakeablePair, null, { timeout: 4000, polling: 50 }).catch(() => {});
  await g.act(async () => {
    await g.tap("PairCell1");
    await g.tap("PairCell2");
  }, (n) => window.twinlinkTest.state().tiles <= n - 2, tilesOf(before), "a pair taken");
}

const tutorialPairs = [[[8, 6], [8, 12]], [[1, 2], [1, 15]], [[1, 3], [1, 14]], [[1, 5], [1, 12]]];

const scene = (name) => window.twinlinkTest.state().scene === name;
const present = (name) => window.twinlinkTest.object(name) !== null;

// The flows a player goes through, at one screen size: the tutorial by touch, the menu, the level
// list with the browser's back and Escape, level 1, a hidden page, reloads, offline play and the
// shop. One player goes through all of them in order.
function playerFlows(size) {
  let player;

  // The drawing surface has twice the CSS pixels on a 3x screen: as sharp as the pictures are
  // drawn, at less than half the pixels of the screen's own.
  test(size.label + ": the page loads sharp and the tutorial's pairs are taken by touch in order", async () => {
    player = await openGame(size.device, size.dir);
    const g = player;
    await g.load();
    await g.untilScene("Help");
    const shown = await g.page.evaluate(() => ({
      w: document.getElementById("canvas").width, h: document.getElementById("canvas").height, dpr: devicePixelRatio,
      viewport: document.querySelector('meta[name="viewport"]').content
    }));
    assert.equal(shown.dpr, 3);
    assert.equal(shown.w, size.device.viewport.width * 2, "the canvas is drawn at twice the CSS pixels");
    assert.equal(shown.h, size.device.viewport.height * 2);
    assert.match(shown.viewport, /width=device-width/);
    await g.dismissCards();
    await g.until(() => window.twinlinkTest.cell(8, 6) !== null && window.twinlinkTest.state().tiles > 0, null, "the tutorial board");
    const cell = await g.cell(8, 6);
    assert.ok(cell.x > 0 && cell.x < size.device.viewport.width && cell.y > 0 && cell.y < size.device.viewport.height,
      "the tutorial board is on the screen");
    await g.screenshot("tutorial");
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

  test(size.label + ": the tutorial's hint, shuffle and last step by touch end on the menu", async () => {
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
    // A page cannot close itself: the menu offers no Quit that would do nothing.
    assert.notEqual(await g.point("TutorialButton"), null);
    assert.equal(await g.point("QuitButton"), null);
    assert.deepEqual(g.errors, []);
  });

  test(size.label + ": the level list opens, the browser's back and Escape go back, and level 1 plays by touch", async () => {
    const g = player;
    const toLevelList = async () => {
      await g.act(() => g.tap("PlayButton"), present, "NormalButton", "the mode choice");
      await g.act(() => g.tap("NormalButton"), scene, "LevelSence", "the level list");
      await g.untilObject("Level1");
    };
    await toLevelList();
    await g.screenshot("level-list");
    // The browser's back (gesture, button) and Escape are the game's back key: from the level
    // list to the menu, and the page stays.
    await g.act(() => g.page.evaluate(() => history.back()), scene, "Main", "the menu after the browser's back");
    assert.equal(new URL(g.page.url()).pathname, "/");
    await toLevelList();
    await g.act(() => g.page.keyboard.press("Escape"), scene, "Main", "the menu after Escape");
    await toLevelList();
    await g.act(() => g.tap("Level1"), present, "PlayLevelButton", "the level popup");
    await g.screenshot("level-popup");
    await g.act(() => g.tap("PlayLevelButton"), scene, "GamePlay", "level 1");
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
    await g.act(() => g.tap("PauseButton"), present, "ResumeButton", "the pause panel");
    await g.screenshot("pause");
    await g.act(() => g.tap("ResumeButton"), (n) => !window.twinlinkTest.object(n), "ResumeButton", "the game resumed");
  });

  test(size.label + ": a hidden page holds the level clock; shown again it goes on", async () => {
    const g = player;
    const frames = (n) => g.page.evaluate((n) => new Promise((done) => {
      let left = n;
      const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }), n);
    await g.setVisible(false);
    const hidden = await g.state();
    await frames(30);
    const stillHidden = await g.state();
    assert.equal(stillHidden.timeRemain, hidden.timeRemain, "the clock held while hidden");
    assert.equal(stillHidden.frame, hidden.frame, "no frames run while hidden");
    await g.setVisible(true);
    await frames(30);
    const shown = await g.state();
    assert.ok(shown.frame > hidden.frame, "frames run again");
    assert.ok(shown.timeRemain < hidden.timeRemain, "the clock runs again");
    // Only the frames since the page came back count: 30 frames are at most 3 s of game time.
    assert.ok(hidden.timeRemain - shown.timeRemain <= 30 * 0.1 + 0.01);
  });

  // Back on the menu after a reload: Continue, and the board back on the screen.
  async function continueGame(g, what) {
    await g.untilScene("Main");
    await g.act(() => g.tap("ContinueButton"), scene, "GamePlay", what);
    await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null, null, "the board back");
  }

  test(size.label + ": a reload continues the saved game at the same board, score and time", async () => {
    const g = player;
    const before = await g.state();
    await takePair(g);
    // The board is saved once the pair's removal has run its course; then the copy follows.
    await g.until(() => {
      const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store current_score"]));
      return !!q && q.int === window.twinlinkTest.state().score && !window.twinlinkTest.storeSyncing();
    }, null, "the pair saved and copied to IndexedDB");
    const saved = await g.state();
    await g.reload();
    await g.untilScene("Main");
    const onMenu = await g.state();
    await continueGame(g, "the game continued");
    const resumed = await g.state();
    const runSince = resumed.time - onMenu.time;  // game seconds the resumed clock may have run
    assert.deepEqual(resumed.map, saved.map, "the same board");
    assert.equal(resumed.score, saved.score);
    assert.equal(resumed.level, saved.level);
    // The clock only runs down: the stored time lies between the clock before the pair and the
    // clock when the page went away, less what it ran since the game came back. It is stored in
    // whole seconds (cut down), so it may be up to a second below the clock it was saved from.
    assert.ok(resumed.timeRemain <= before.timeRemain + 0.05 && resumed.timeRemain >= Math.floor(saved.timeRemain) - runSince - 0.05,
      "the level clock goes on from the saved time (" + before.timeRemain + " .. " + saved.timeRemain + " -> " + resumed.timeRemain + ")");
    await g.screenshot("continued");
  });

  test(size.label + ": a page reloaded in the middle of a save comes back at one of the two boards, whole", async () => {
    const g = player;
    const before = await g.state();
    await takePair(g);
    const after = await g.state();
    await g.reload();  // at once: the copy to IndexedDB may or may not have been done
    await continueGame(g, "the game continued after the cut");
    const resumed = await g.state();
    const same = (s) => JSON.stringify(resumed.map) === JSON.stringify(s.map) && resumed.score === s.score;
    assert.ok(same(before) || same(after), "the board and score are the ones before or after the pair");
    assert.deepEqual(g.errors, []);
  });

  test(size.label + ": offline, a reload still loads and plays", async () => {
    const g = player;
    await g.page.evaluate(() => navigator.serviceWorker.ready);
    if (!(await g.page.evaluate(() => navigator.serviceWorker.controller !== null))) {
      // The first visit's page is not yet under the worker; the next load is.
      await g.page.reload();
      await g.until(() => navigator.serviceWorker.controller !== null && window.twinlinkTest && window.twinlinkTest.ready, null, "the page under the service worker");
    }
    await g.context.setOffline(true);
    try {
      await g.reload();
      await continueGame(g, "the game continued offline");
      await takePair(g);
      await g.screenshot("offline");
    } finally {
      await g.context.setOffline(false);
    }
  });

  test(size.label + ": coins and an item bought in the shop are there after a reload", async () => {
    const g = player;
    await g.reload();
    await g.untilScene("Main");
    await g.act(() => g.tap("ShopButton"), present, "TabCoins", "the shop");
    await g.screenshot("shop");
    await g.act(() => g.tap("TabCoins"), present, "BuyCoins1", "the coin packs");
    await g.screenshot("shop-coins-card-form");
    const coins0 = await g.storeInt("player_coin");
    // The pack, then Buy on the purchase confirmation; the purchase service delivers the coins.
    await g.act(async () => {
      if (await g.point("PurchaseBuyButton")) {
        await g.screenshot("shop-purchase");
        await g.tapPoint(await g.point("PurchaseBuyButton"));
      } else await g.tap("BuyCoins1");
    }, (n) => {
      const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store player_coin"]));
      return !!q && q.int > n;
    }, coins0, "the coins bought");
    await g.act(() => g.tap("TabItems"), present, "BuyButton", "the items");
    await g.screenshot("shop-items");
    const key = "num_item_type_0";  // the hints
    const hints0 = await g.storeInt(key);
    const coins1 = await g.storeInt("player_coin");
    await g.act(() => g.tap("BuyButton"), ([k, n]) => {
      const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store " + k]));
      return !!q && q.int > n;
    }, [key, hints0], "the item bought");
    const bought = await g.storeInt(key);
    const coins2 = await g.storeInt("player_coin");
    assert.ok(coins2 < coins1, "the item cost coins");
    // The purchase's commit started a copy to IndexedDB (or queued one); it is done when none runs.
    await g.until(() => !window.twinlinkTest.storeSyncing(), null, "the store copied");
    await g.reload();
    await g.untilScene("Main");
    assert.equal(await g.storeInt(key), bought, "the item is still there");
    assert.equal(await g.storeInt("player_coin"), coins2, "so are the coins");
    await g.act(() => g.tap("ShopButton"), present, "HintCounter", "the shop again");
    await g.screenshot("shop-after-reload");
    assert.deepEqual(g.errors, []);
    size.player = g;
  });
}

require("./start")({ openGame, phone, serverUrl: () => server.url });

const sizes = [
  { label: "portrait", dir: "portrait-390x844x3", device: phone },
  { label: "landscape", dir: "landscape-844x390x3", device: landscape },
];
for (const size of sizes) playerFlows(size);

// A purchase cut by a reload is delivered once or not at all, never twice: with the confirmation
// up (nothing was bought), and right after Buy (the purchase and its grant reach IndexedDB in
// one copy or not at all; a purchase left pending is delivered at the next start).
test("portrait: a page reloaded in the middle of a purchase never grants it twice", async () => {
  const g = sizes[0].player;
  assert.ok(g, "the portrait player's flows ran");
  const pending = async () => {
    const v = await g.store("local_store_pending");
    return v ? JSON.parse(v.string || "[]") : [];
  };
  const toCoinPacks = async () => {
    await g.untilScene("Main");
    await g.dismissCards();
    if (!(await g.point("BuyCoins1"))) {
      if (!(await g.point("TabCoins"))) await g.act(() => g.tap("ShopButton"), present, "TabCoins", "the shop");
      await g.act(() => g.tap("TabCoins"), present, "BuyCoins1", "the coin packs");
    }
  };
  const askToBuy = () => g.act(() => g.tap("BuyCoins1"), present, "PurchaseBuyButton", "the purchase confirmation");

  // One whole purchase tells what the pack holds.
  await toCoinPacks();
  const coins0 = await g.storeInt("player_coin");
  await askToBuy();
  await g.act(() => g.tap("PurchaseBuyButton"),
    (n) => JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store player_coin"])).int > n, coins0, "the coins bought");
  const pack = (await g.storeInt("player_coin")) - coins0;
  assert.ok(pack > 0);
  await g.until(() => !window.twinlinkTest.storeSyncing(), null, "the store copied");

  // The confirmation up: the reload buys nothing.
  const coins1 = await g.storeInt("player_coin");
  await askToBuy();
  await g.reload();
  await g.untilScene("Main");
  assert.equal(await g.storeInt("player_coin"), coins1, "a purchase not confirmed is not granted");
  assert.deepEqual(await pending(), []);

  // Buy, and the page reloaded at once.
  await toCoinPacks();
  await askToBuy();
  const buy = await g.point("PurchaseBuyButton");
  await g.tapPoint(buy);
  await g.page.reload();
  await g.until(() => window.twinlinkTest && window.twinlinkTest.ready, null, "the page back");
  await g.untilScene("Main");
  const coins2 = await g.storeInt("player_coin");
  assert.ok(coins2 === coins1 || coins2 === coins1 + pack, "granted once or not at all: " + coins1 + " -> " + coins2);
  assert.deepEqual(await pending(), [], "nothing is left to deliver");
  await g.until(() => !window.twinlinkTest.storeSyncing(), null, "the store copied");
  await g.reload();
  await g.untilScene("Main");
  assert.equal(await g.storeInt("player_coin"), coins2, "the next start grants nothing more");
  assert.deepEqual(g.errors, []);
});

// One tab at a time plays with the browser's store: a second tab of the same browser says so in
// the player's language (the one the game last showed, else the browser's) and neither reads nor
// writes the store until the first one closes; then it plays with what the first one kept.
test("portrait: a second tab says the game is open in another tab and plays only once that one closes", async () => {
  const english = /already open in another tab/, vietnamese = /đang mở ở một thẻ khác/;
  const cases = [
    { locale: "en-US", choose: null, says: english },
    { locale: "vi-VN", choose: null, says: vietnamese },
    { locale: "en-US", choose: "LanguageVietnamese", says: vietnamese },  // chosen in the game
  ];
  for (const c of cases) {
    const what = c.locale + (c.choose ? " with " + c.choose : "");
    const context = await browser.newContext({ ...phone, locale: c.locale });
    // Each page counts its openings of the store's database (IndexedDB's "/data", named after the
    // store's folder; the web requests' cache has a database of its own).
    await context.addInitScript(() => {
      window.twinlinkStoreOpens = 0;
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (name) {
        if (name === "/data") window.twinlinkStoreOpens += 1;
        return open.apply(this, arguments);
      };
    });
    const first = await openGame(phone, "tabs", context);
    await first.load();
    await first.untilScene("Help");
    await first.act(() => first.tap("BackButton"), scene, "Main", "the menu");
    if (c.choose) {
      const copies = await first.syncsDone();
      await first.act(() => first.tap("MenuSettingsButton"), present, c.choose, "the settings");
      await first.act(() => first.tap(c.choose),
        () => JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store language"])) !== null,
        null, "the language chosen");
      await first.untilStored(copies);
    }
    await first.until(() => !window.twinlinkTest.storeSyncing() && window.twinlinkTest.storeSyncs() > 0, null, "the store copied");
    const language = await first.store("language");

    const second = await openGame(phone, "tabs", context);
    await second.page.goto(server.url);
    await second.until(() => window.twinlinkTest && window.twinlinkTest.alreadyRunning, null, "the other tab's notice");
    const waiting = await second.page.evaluate(() => ({
      ready: window.twinlinkTest.ready,
      storeOpens: window.twinlinkStoreOpens,
      syncs: window.twinlinkTest.storeSyncs(),
      cover: getComputedStyle(document.getElementById("cover")).display !== "none",
    }));
    assert.deepEqual(waiting, { ready: false, storeOpens: 0, syncs: 0, cover: true }, what);
    assert.match(await second.page.evaluate(() => document.getElementById("message").textContent), c.says, what);

    await first.page.close();
    await second.until(() => window.twinlinkTest.ready && !window.twinlinkTest.alreadyRunning, null, "the second tab playing");
    await second.untilScene("Main");  // the first tab's progress: the tutorial is behind
    assert.ok(await second.page.evaluate(() => window.twinlinkStoreOpens > 0), "the store opened once the tab is its own");
    assert.deepEqual(await second.store("language"), language, what);
    assert.deepEqual([...first.errors, ...second.errors], [], what);
    await context.close();
  }
});

test("portrait: the more-games link opens in a new tab and the game stays", async () => {
  const g = sizes[0].player;
  await g.untilScene("Main");
  await g.dismissCards();
  if (await g.point("StoreCloseButton")) await g.act(() => g.tap("StoreCloseButton"), present, "MoreGamesButton", "the menu");
  // The link's site is answered here: the machine has no way out.
  await g.context.route(/^https:\/\/play\.google\.com\//, (route) => route.fulfill({ status: 200, contentType: "text/html", body: "<p>store</p>" }));
  const tabs = [];
  g.context.on("page", (p) => tabs.push(p));
  // A promotion card that comes up over the menu takes the touch; it is closed and the touch done again.
  for (let attempt = 0; attempt < 10 && tabs.length === 0; ++attempt) {
    await g.dismissCards();
    await g.tap("MoreGamesButton");
    await g.context.waitForEvent("page", { timeout: 4000 }).catch(() => {});
  }
  assert.equal(tabs.length, 1, "one new tab");
  const tab = tabs[0];
  await tab.waitForLoadState();
  assert.match(tab.url(), /^https:\/\/play\.google\.com\//);
  assert.equal(await tab.evaluate(() => window.opener), null, "the new tab has no hold on the game");
  await tab.close();
  assert.equal((await g.state()).scene, "Main");
  assert.equal(new URL(g.page.url()).origin, new URL(server.url).origin);
  await g.context.close();
  for (const size of sizes) if (size.player && size.player !== g) await size.player.context.close();
});

// The game's sounds are all mono: the mixer hands the browser one channel of floats, in buffers
// of 2048 frames (a callback on the page's main thread every 46 ms), and the menu's music is heard.
test("portrait: the music reaches the browser as one channel in buffers of 2048 frames, and is heard", async () => {
  const context = await browser.newContext(phone);
  // The mixer's node, as the game makes it, and the loudest sample it handed the browser.
  await context.addInitScript(() => {
    const create = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (frames, inputs, outputs) {
      const node = create.call(this, frames, inputs, outputs);
      const out = (window.twinlinkAudioOut = { frames, channels: outputs, rate: this.sampleRate, buffers: 0, peak: 0 });
      let handler = null;
      Object.defineProperty(node, "onaudioprocess", { configurable: true, get: () => handler, set: (fn) => { handler = fn; } });
      node.addEventListener("audioprocess", (e) => {
        if (handler) handler(e);  // the mixer fills the buffer
        out.buffers += 1;
        for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c)
          for (const v of e.outputBuffer.getChannelData(c)) out.peak = Math.max(out.peak, Math.abs(v));
      });
      return node;
    };
  });
  const g = await openGame(phone, "audio", context);
  await g.load();
  await g.untilScene("Help");
  await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");  // the touch lets the page play sound
  await g.until(() => window.twinlinkAudioOut && window.twinlinkAudioOut.peak > 0.05, null, "the music heard");
  const out = await g.page.evaluate(() => window.twinlinkAudioOut);
  assert.deepEqual({ frames: out.frames, channels: out.channels, rate: out.rate }, { frames: 2048, channels: 1, rate: 44100 });
  assert.notEqual((await g.state()).audio.music, "", "the menu plays its music");
  assert.deepEqual(g.errors, []);
  await context.close();
});

// A browser without WebAssembly gets a clear message; one that refuses IndexedDB (none at all,
// or one that will not open, as in some private modes) plays on with the values in memory and
// says once that progress cannot be kept.
test("portrait: without WebAssembly a message says so; without IndexedDB the game plays and says progress is not kept", async () => {
  const cases = [
    { name: "no-webassembly", init: () => { delete window.WebAssembly; }, message: /needs WebAssembly/ },
    { name: "no-indexeddb", init: () => { Object.defineProperty(window, "indexedDB", { value: undefined }); } },
    {
      name: "indexeddb-refused",
      init: () => { IDBFactory.prototype.open = function () { throw new DOMException("The user denied permission.", "InvalidStateError"); }; },
    },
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
      const note = await page.evaluate(() => ({ notes: window.twinlinkTest.notes, error: window.twinlinkTest.storeError }));
      assert.equal(note.notes.length, 1, c.name);
      assert.match(note.notes[0], /does not let Twinlink keep your progress/);
      assert.notEqual(note.error, "");
    }
    fs.mkdirSync(path.join(OUT, "portrait-390x844x3"), { recursive: true });
    await page.screenshot({ path: path.join(OUT, "portrait-390x844x3", "00-" + c.name + ".png") });
    await context.close();
  }
});

// IndexedDB full during play (its quota used up): the game plays on from memory and says once
// that progress cannot be kept.
test("portrait: a full IndexedDB leaves the game playing and is said once", async () => {
  const g = await openGame(phone, "portrait-390x844x3-quota");
  await g.context.addInitScript(() => {
    window.twinlinkTestQuotaFull = false;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.twinlinkTestQuotaFull) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return put.apply(this, args);
    };
  });
  await g.load();
  await g.untilScene("Help");
  await g.until(() => window.twinlinkTest.storeSyncs() > 0 && !window.twinlinkTest.storeSyncing(), null, "the first copy done");
  assert.deepEqual(await g.page.evaluate(() => window.twinlinkTest.notes), [], "nothing said while the store keeps up");
  await g.page.evaluate(() => { window.twinlinkTestQuotaFull = true; });
  // Every step below commits: a level started, and a pair taken.
  await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
  await g.act(() => g.tap("PlayButton"), present, "NormalButton", "the mode choice");
  await g.act(() => g.tap("NormalButton"), scene, "LevelSence", "the level list");
  await g.act(() => g.tap("Level1"), present, "PlayLevelButton", "the level popup");
  await g.act(() => g.tap("PlayLevelButton"), scene, "GamePlay", "level 1");
  await g.until(() => window.twinlinkTest.notes.length > 0, null, "the note");
  await g.dismissCards();
  await g.screenshot("quota-note");
  await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null, null, "the board dealt");
  await takePair(g);
  // Played from memory: the pair is saved there, and the player was told once.
  await g.until(() => {
    const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store current_score"]));
    return !!q && q.int === window.twinlinkTest.state().score && q.int > 0;
  }, null, "the pair saved in memory");
  const notes = await g.page.evaluate(() => window.twinlinkTest.notes);
  assert.equal(notes.length, 1, "said once: " + JSON.stringify(notes));
  assert.match(notes[0], /QuotaExceededError[\s\S]*play on/);
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// Writes the game keeps for its next commit (the sound switch) reach IndexedDB when the page is
// hidden: a phone closes a hidden tab without warning.
test("portrait: the sound switched off stays off after the hidden page is closed", async () => {
  const g = await openGame(phone, "portrait-390x844x3-hidden");
  await g.load();
  await g.untilScene("Help");
  await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
  await g.act(() => g.tap("SoundButton"), () => {
    const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store sound"]));
    return !!q && q.int === 0;
  }, null, "the sound off");
  await g.until(() => !window.twinlinkTest.storeSyncing(), null, "no copy running");
  const synced = await g.syncsDone();
  await g.setVisible(false);
  await g.untilStored(synced);
  await g.reload();
  await g.untilScene("Main");
  assert.equal((await g.store("sound")).int, 0, "the sound is still off");
  assert.notEqual(await g.point("SoundOff"), null, "and shown off");
  await g.screenshot("menu-sound-off");
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// A stored database that is not one (damaged on the disk) is set aside beside the new one and
// the game starts afresh.
test("portrait: a corrupt stored database is set aside and the game starts afresh", async () => {
  const g = await openGame(phone, "portrait-390x844x3-corrupt");
  await g.load();
  await g.untilScene("Help");
  // A hidden page runs no frames, so nothing commits while the file is spoilt.
  await g.setVisible(false);
  await g.until(() => window.twinlinkTest.storeSyncs() > 0 && !window.twinlinkTest.storeSyncing(), null, "the store in IndexedDB");
  const garbage = "this is not a database; ".repeat(200);
  await g.page.evaluate((text) => new Promise((done, fail) => {
    FS.writeFile("/data/save.db", text);
    FS.syncfs(false, (err) => (err ? fail(err) : done()));
  }), garbage);
  await g.reload();
  await g.untilScene("Help");
  const aside = await g.page.evaluate(() => FS.readdir("/data").filter((f) => f.startsWith("save.db.corrupt-")));
  assert.equal(aside.length, 1, "one file set aside");
  const kept = await g.page.evaluate((f) => FS.readFile("/data/" + f, { encoding: "utf8" }), aside[0]);
  assert.equal(kept, garbage, "the bad file is kept as it was");
  // The fresh store is kept (it knows the tutorial was shown), and nothing is set aside again.
  await g.until(() => {
    const q = JSON.parse(Module.ccall("twinlink_test_query", "string", ["string"], ["store tutorial"]));
    return !!q && q.int > 0 && !window.twinlinkTest.storeSyncing();
  }, null, "the fresh store copied");
  await g.reload();
  await g.untilScene("Main");
  assert.deepEqual(await g.page.evaluate(() => FS.readdir("/data").filter((f) => f.startsWith("save.db.corrupt-"))), aside);
  await g.screenshot("fresh-after-corrupt");
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// A new build on the server is fetched while the old one plays and is the one that runs at the
// next start; the page in use never changes under the player.
test("portrait: a new version is taken on the next start", async () => {
  const copy = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "twinlink-web-"));
  fs.cpSync(webDir(), copy, { recursive: true });
  const next = await startServer(copy);
  const context = await browser.newContext(phone);
  try {
    const open = async () => {
      const page = await context.newPage();
      await page.goto(next.url);
      await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 120000 });
      return page;
    };
    let page = await open();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null && window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 120000 });
    // The next build: its page says so, and its worker has a new version.
    fs.appendFileSync(path.join(copy, "app.js"), '\nwindow.twinlinkTestBuild = "next";\n');
    const sw = path.join(copy, "sw.js");
    fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/const VERSION = "([^"]*)";/, 'const VERSION = "$1-next";'));
    await page.reload();
    await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 120000 });
    assert.equal(await page.evaluate(() => window.twinlinkTestBuild), undefined, "the build in use stays while it plays");
    // The new worker installs in the background.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => new Promise((done) => {
      const installed = () => r.waiting !== null;
      if (installed()) return done();
      const watch = (w) => w.addEventListener("statechange", () => installed() && done());
      if (r.installing) watch(r.installing);
      r.addEventListener("updatefound", () => watch(r.installing));
      r.update();
    })));
    assert.equal(await page.evaluate(() => window.twinlinkTestBuild), undefined);
    await page.close();
    page = await open();
    assert.equal(await page.evaluate(() => window.twinlinkTestBuild), "next", "the next start runs the new build");
    await page.waitForFunction(() => ["Help", "Main"].includes(window.twinlinkTest.state().scene), null, { timeout: 60000 });
  } finally {
    await context.close();
    next.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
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
  assert.ok(back.hit && back.hit[2] / perCss >= 44 - 0.01 && back.hit[3] / perCss >= 44 - 0.01,
    "the press area: " + JSON.stringify(back.hit));
  const beside = picture.left + picture.width + (44 - picture.width) / 2 - 1;
  const centre = await g.point("BackButton");
  await g.act(() => g.tapPoint({ x: beside, y: centre.y }), (n) => window.twinlinkTest.state().scene === n, "Main",
    "back on the menu from a touch at x " + beside.toFixed(1));
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// A won daily game's result goes to the page's share sheet where the browser has one, else to
// the clipboard, with a toast saying so. The sheet here is the page's own stand-in (this
// browser has none on Linux), which keeps what it was given.
test("portrait: a won daily result goes to the share sheet, else to the clipboard", async () => {
  const g = await openGame(phone, "portrait-390x844x3-share");
  await g.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
  await g.context.addInitScript(() => {
    window.twinlinkSheet = [];
    Object.defineProperty(navigator, "share", {
      configurable: true,
      value: (data) => { window.twinlinkSheet.push(data.text); return Promise.resolve(); },
    });
  });
  await g.load();
  await g.untilScene("Help");
  await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
  await g.act(() => g.tap("PlayButton"), present, "DailyButton", "the mode choice");
  await g.act(() => g.tap("DailyButton"), scene, "GamePlay", "the daily game");
  await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null, null, "the board dealt");
  await g.dismissCards();
  const start = await g.state();
  while ((await g.state()).tiles > 0) await takePair(g);
  await g.untilObject("ShareButton");
  await g.screenshot("daily-result");
  const won = await g.state();
  const line = new RegExp("^Twinlink daily " + won.daily + " [\u2605\u2606]{3} \\d+:\\d\\d \u00b7 " +
                          start.tiles / 2 + " pairs \u00b7 streak 1$");

  await g.act(() => g.tap("ShareButton"), () => window.twinlinkSheet.length > 0, null, "the share sheet");
  const shared = await g.page.evaluate(() => window.twinlinkSheet);
  assert.equal(shared.length, 1);
  assert.match(shared[0], line);

  // Without a sheet the line goes to the clipboard, and the toast says so.
  await g.page.evaluate(() => { delete navigator.share; });
  await g.act(() => g.tap("ShareButton"),
    () => (window.twinlinkTest.state().texts || []).some((t) => t.text === "Result copied to the clipboard"), null, "the toast");
  assert.equal(await g.page.evaluate(() => navigator.clipboard.readText()), shared[0]);
  assert.equal(await g.page.evaluate(() => window.twinlinkSheet.length), 1, "the sheet was not asked again");
  const drawn = (await g.state()).texts.map((t) => t.text).join("\n");
  assert.ok(!/[\u2605\u2606]/.test(drawn), "no star character is drawn with the game's font");
  assert.deepEqual(g.errors, []);
  await g.context.close();
});

// The phone in the hand: turning, cell sizes, quick taps, Vietnamese, back at the root.
require("./phone-hand")({ openGame, takePair });
