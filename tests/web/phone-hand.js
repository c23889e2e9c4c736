// A phone in the hand: the phone turned during a level, the board's cells at phone and tablet
// sizes, quick taps after a pair, a Vietnamese player who meets no English text, and the
// browser's back at the menu's root, which leaves the page as an app's back does.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const fs = require("node:fs");
const { phone, landscape, ROOT } = require("./harness");

const small = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const scene = (name) => window.twinlinkTest.state().scene === name;
const present = (name) => window.twinlinkTest.object(name) !== null;

// The top bar's pieces, which must never overlap one another.
const BAR = ["PauseButton", "ScorePlate", "SettingsButton", "EnergyPlate", "CoinPlate", "ShuffleButton",
  "HintButton", "TimeBar"];

module.exports = function phoneHand({ openGame, takePair, serverUrl }) {
  // A new player who leaves the tutorial and starts level 1.
  async function toLevelOne(g) {
    await g.load();
    await g.untilScene("Help");
    await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
    await g.dismissCards();
    await g.act(() => g.tap("PlayButton"), present, "NormalButton", "the mode choice");
    await g.act(() => g.tap("NormalButton"), scene, "LevelSence", "the level list");
    await g.untilObject("Level1");
    await g.act(() => g.tap("Level1"), present, "PlayLevelButton", "the level popup");
    await g.act(() => g.tap("PlayLevelButton"), scene, "GamePlay", "level 1");
    await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0 && window.twinlinkTest.object("PairCell1") !== null,
      null, "the board dealt");
    await g.dismissCards();
  }

  // A cell's size in CSS pixels: the layout gives it in the drawing surface's pixels, of which
  // the page may have fewer per CSS pixel than the screen's devicePixelRatio.
  const cssCell = (s, perCss) => s.layout.cellPixels / perCss;

  // Every tile on screen and the bar's pieces clear of each other and of the board.
  async function checkLayout(g, what) {
    const s = await g.state();
    const perCss = await g.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return canvas.width / canvas.getBoundingClientRect().width;
    });
    const view = g.page.viewportSize();
    for (let r = 0; r < s.map.length; ++r)
      for (let c = 0; c < s.map[r].length; ++c) {
        const code = s.map[r][c];
        if (code < 0 || code >= 97) continue;
        const p = await g.cell(r, c);
        assert.ok(p && p.x > 0 && p.y > 0 && p.x < view.width && p.y < view.height,
          what + ": tile " + r + "," + c + " on screen: " + JSON.stringify(p));
      }
    const rects = BAR.map((name) => {
      const e = s.ui.find((u) => u.name === name);
      assert.ok(e, what + ": " + name + " is shown");
      return { name, r: e.rect };
    });
    for (let i = 0; i < rects.length; ++i)
      for (let j = i + 1; j < rects.length; ++j) {
        const [ax, ay, aw, ah] = rects[i].r, [bx, by, bw, bh] = rects[j].r;
        const overlap = ax < bx + bw - 1 && bx < ax + aw - 1 && ay < by + bh - 1 && by < ay + ah - 1;
        assert.ok(!overlap, what + ": " + rects[i].name + " and " + rects[j].name + " overlap");
      }
    // The board's highest tile centre stays under the lowest piece of the bar.
    const barBottom = Math.min(...rects.map((x) => x.r[1]));
    const top = Math.max(s.layout.firstCell[1], s.layout.lastCell[1]) + s.layout.cellPixels / 2;
    assert.ok(top <= barBottom + 1, what + ": the board under the bar (" + top + " vs " + barBottom + ")");
    // The time bar is long enough for its figures and its three stars apart.
    const figures = s.ui.find((u) => u.name === "TimeText");
    assert.ok(figures, what + ": the time's figures are shown");
    for (const star of ["Star1", "Star2", "Star3"]) {
      const e = s.ui.find((u) => u.name === star);
      assert.ok(e, what + ": " + star + " is shown");
      assert.ok(e.rect[0] >= figures.rect[0] + figures.rect[2] - 1, what + ": " + star + " over the time's figures");
    }
    return { cell: cssCell(s, perCss), turned: s.layout.turned, state: s };
  }

  async function freshLayout(device, name) {
    const g = await openGame(device, name);
    try {
      await toLevelOne(g);
      return await checkLayout(g, name);
    } finally {
      await g.context.close();
    }
  }

  test("portrait: the phone turned during a level both ways lays it out as a fresh start, and pairs are taken", async () => {
    const wide = await freshLayout(landscape, "hand-fresh-844x390");
    const g = await openGame(phone, "hand-turn-390x844");
    await toLevelOne(g);
    const upright = await checkLayout(g, "portrait before turning");
    await g.screenshot("before-turning");
    await takePair(g);
    const before = await g.state();

    await g.page.setViewportSize({ width: 844, height: 390 });
    await g.until(() => { const s = window.twinlinkTest.state(); return s.screen[0] > s.screen[1] && s.layout; }, null, "the landscape screen");
    const turned = await checkLayout(g, "turned to landscape");
    assert.equal(turned.turned, wide.turned);
    assert.ok(Math.abs(turned.cell - wide.cell) < 0.05, "cells as large as a fresh start's: " + turned.cell + " vs " + wide.cell);
    assert.deepEqual(turned.state.map, before.map, "the board is the one before turning");
    assert.equal(turned.state.score, before.score);
    await g.screenshot("turned-landscape");
    await takePair(g);

    await g.page.setViewportSize({ width: 390, height: 844 });
    await g.until(() => { const s = window.twinlinkTest.state(); return s.screen[0] < s.screen[1]; }, null, "the portrait screen");
    const back = await checkLayout(g, "turned back to portrait");
    assert.equal(back.turned, upright.turned);
    assert.ok(Math.abs(back.cell - upright.cell) < 0.05, "cells as at the start: " + back.cell + " vs " + upright.cell);
    await g.screenshot("turned-back");
    await takePair(g);
    assert.deepEqual(g.errors, []);
    await g.context.close();
  });

  test("the board's cells meet their sizes at 390x844, 844x390, 360x640 and the tablet's 820x1180", async () => {
    const targets = [
      { device: phone, name: "hand-cells-390x844", least: 43 },
      { device: landscape, name: "hand-cells-844x390", least: 36 },
      { device: small, name: "hand-cells-360x640", least: 33 },
      { device: tablet, name: "hand-cells-820x1180", least: 59 },
    ];
    for (const t of targets) {
      const got = await freshLayout(t.device, t.name);
      assert.ok(got.cell >= t.least, t.name + ": cells of " + got.cell.toFixed(1) + " CSS px, at least " + t.least);
    }
  });

  test("portrait: a second pair tapped 100 ms after the first vanishes is taken", async () => {
    const g = await openGame(phone, "hand-quick-taps");
    await toLevelOne(g);
    const s = await g.state();
    // Two pairs that share no tile: taking the first leaves the second takeable.
    const pairs = s.pairList;
    let first = null, second = null;
    for (const a of pairs)
      for (const b of pairs) {
        const cells = new Set([a[0] + "_" + a[1], a[2] + "_" + a[3], b[0] + "_" + b[1], b[2] + "_" + b[3]]);
        if (!first && cells.size === 4) [first, second] = [a, b];
      }
    assert.ok(first, "two pairs apart: " + JSON.stringify(pairs));
    await g.tapCell(first[0], first[1]);
    await g.tapCell(first[2], first[3]);
    await g.until((n) => window.twinlinkTest.state().tiles <= n - 2, s.tiles, "the first pair gone");
    await g.page.waitForTimeout(100);
    await g.tapCell(second[0], second[1]);
    await g.tapCell(second[2], second[3]);
    await g.until((n) => window.twinlinkTest.state().tiles <= n - 4, s.tiles, "the second pair taken, not lost");
    const after = await g.state();
    assert.equal(after.map[second[0]][second[1]], -1);
    assert.equal(after.map[second[2]][second[3]], -1);
    assert.deepEqual(g.errors, []);
    await g.context.close();
  });

  test("portrait: a Vietnamese player meets no English text from the tutorial to a paused level", async () => {
    const en = JSON.parse(fs.readFileSync(path.join(ROOT, "resources/lang/en.json"), "utf8"));
    const vi = JSON.parse(fs.readFileSync(path.join(ROOT, "resources/lang/vi.json"), "utf8"));
    // English texts that are not also the Vietnamese ones (names, figures) and hold a word.
    const english = new Set(Object.keys(en).filter((k) => en[k] !== vi[k] && /[a-z]{2}/i.test(en[k])).map((k) => en[k]));
    const g = await openGame({ ...phone, locale: "vi-VN" }, "hand-vietnamese");
    const seen = [];
    const collect = async (where) => {
      const s = await g.state();
      for (const t of s.texts || []) if (english.has(t.text)) seen.push(where + ": " + t.text);
      return s;
    };
    await g.load();
    await g.untilScene("Help");
    await collect("tutorial");
    await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
    await g.dismissCards();
    await collect("menu");
    await g.act(() => g.tap("PlayButton"), present, "NormalButton", "the mode choice");
    await collect("mode choice");
    await g.act(() => g.tap("NormalButton"), scene, "LevelSence", "the level list");
    await g.untilObject("Level1");
    await collect("level list");
    await g.act(() => g.tap("Level1"), present, "PlayLevelButton", "the level popup");
    await collect("level popup");
    await g.act(() => g.tap("PlayLevelButton"), scene, "GamePlay", "level 1");
    await g.until(() => (window.twinlinkTest.state().tiles || 0) > 0, null, "the board dealt");
    await g.dismissCards();
    await collect("level 1");
    await g.act(() => g.tap("PauseButton"), present, "ResumeButton", "the pause panel");
    const paused = await collect("pause");
    assert.ok((paused.texts || []).length > 0, "texts are drawn");
    await g.screenshot("vietnamese-pause");
    assert.deepEqual(seen, [], "no English text");
    await g.context.close();
  });

  test("portrait: the browser's back at the menu's root leaves the page, as an app's back does", async () => {
    const g = await openGame(phone, "hand-back-at-root");
    await g.page.goto("about:blank");
    await g.load();
    await g.untilScene("Help");
    await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
    await g.dismissCards();
    // A back with a panel open closes the panel and the page stays.
    await g.act(() => g.tap("PlayButton"), present, "NormalButton", "the mode choice");
    await g.act(() => g.page.evaluate(() => history.back()), (n) => !window.twinlinkTest.object(n), "NormalButton",
      "the mode choice closed by the browser's back");
    assert.equal(new URL(g.page.url()).pathname, "/");
    // At the root, the back goes back to the page before the game's.
    await g.page.evaluate(() => history.back());
    await g.page.waitForURL("about:blank", { timeout: 60000 });
    assert.deepEqual(g.errors, []);
    await g.context.close();
  });
};
