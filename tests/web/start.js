// The browser suite's start-up and serving tests: what a returning player meets when the page
// opens, and the headers the local server sends. Required by run.js, which passes its helpers.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");

module.exports = function startTests({ openGame, phone, serverUrl }) {
  const scene = (name) => window.twinlinkTest.state().scene === name;

  // Without an advertising network the game's own card never comes up at start: the menu is the
  // first thing a returning player sees, and nothing covers its buttons. The card's network has
  // loaded it by the time the menu is checked (it is kept for the breaks between levels).
  test("portrait: a returning start shows the menu with no card over it", async () => {
    const g = await openGame(phone, "portrait-390x844x3-return");
    const unloaded = [];  // pictures or sounds the game could not read from its package
    g.page.on("console", (m) => {
      if (/could not be loaded|cannot load/.test(m.text())) unloaded.push(m.text());
    });
    await g.load();
    await g.untilScene("Help");
    await g.act(() => g.tap("BackButton"), scene, "Main", "the menu");
    await g.until(() => !window.twinlinkTest.storeSyncing() && window.twinlinkTest.storeSyncs() > 0, null, "the store copied");
    for (let start = 1; start <= 2; ++start) {
      await g.reload();
      await g.untilScene("Main");
      await g.until(() => {
        const s = window.twinlinkTest.state();
        return s.adReady || s.ui.some((e) => e.name === "AdCloseButton");
      }, null, "the advertisement loaded (start " + start + ")");
      const s = await g.state();
      const names = s.ui.map((e) => e.name);
      assert.ok(!names.includes("AdCloseButton"), "no card over the menu at start " + start);
      assert.ok(!names.includes("AdsLoadingCover") && !names.includes("CoverLogo"), "no cover over the menu at start " + start);
      const play = s.ui.find((e) => e.name === "PlayButton");
      assert.ok(play && play.reachable, "the menu's Play takes a touch at start " + start);
      await g.screenshot("menu-start-" + start);
    }
    // The package holds the pictures as WebP and the sound effects as Ogg, and all of them read.
    const packed = await g.page.evaluate(() => JSON.parse(FS.readFile("/resources/manifest.json", { encoding: "utf8" })));
    const paths = Object.values(packed.images).map((e) => (typeof e === "string" ? e : e.path));
    assert.deepEqual(paths.filter((p) => !p.endsWith(".webp")), []);
    assert.deepEqual(Object.values(packed.sounds).filter((p) => !p.endsWith(".ogg")), []);
    assert.deepEqual(unloaded, []);
    assert.deepEqual(g.errors, []);
    await g.context.close();
  });

  // The local server lets a browser keep what it fetched and ask again cheaply: each file has
  // validators and is answered 304 while unchanged; the service worker is never kept.
  test("the server sends validators, answers 304 for unchanged files and never lets sw.js be kept", async () => {
    const cases = [
      { file: "twinlink.data", gzip: true },
      { file: "twinlink.wasm", gzip: true },
      { file: "", gzip: true },  // the page itself
      { file: "icons/icon-192.png", gzip: false },
    ];
    for (const c of cases) {
      const url = serverUrl() + c.file;
      const headers = c.gzip ? { "accept-encoding": "gzip" } : {};
      const first = await fetch(url, { headers });
      assert.equal(first.status, 200, url);
      await first.arrayBuffer();
      const etag = first.headers.get("etag");
      const modified = first.headers.get("last-modified");
      assert.match(etag || "", /^"[0-9a-f]+(-gz)?"$/, url + " has an ETag");
      assert.ok(modified && !isNaN(Date.parse(modified)), url + " has a Last-Modified date");
      assert.equal(first.headers.get("cache-control"), "no-cache", url);
      for (const ask of [{ "if-none-match": etag }, { "if-modified-since": modified }]) {
        const again = await fetch(url, { headers: { ...headers, ...ask } });
        assert.equal(again.status, 304, url + " " + JSON.stringify(ask));
        assert.equal((await again.arrayBuffer()).byteLength, 0);
      }
      const changed = await fetch(url, { headers: { ...headers, "if-none-match": '"another"' } });
      assert.equal(changed.status, 200, url + " for another version");
      await changed.arrayBuffer();
    }
    const sw = await fetch(serverUrl() + "sw.js");
    assert.equal(sw.status, 200);
    await sw.text();
    assert.equal(sw.headers.get("cache-control"), "no-store");
    assert.equal(sw.headers.get("etag"), null);
  });
};
