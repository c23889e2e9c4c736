// Measures the browser build in headless chromium on localhost:
//   transfer size of the page as served (gzip), time from navigation to the menu's first frame
//   cold (empty cache) and warm (service worker), frame times on the play screen at 390 x 844 x 3
//   (p50, p95 of the animation frame intervals) and the tab's memory (JS heap + wasm memory)
//   after each of 10 reloads (the menu).
// Usage: (cd tests/web && npm ci) && node bench/web/run.js [--dir build-web]
"use strict";
const path = require("node:path");
const { startServer, launchBrowser, phone } = require(path.join(__dirname, "..", "..", "tests", "web", "harness"));

function pct(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function untilMenu(page) {
  await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready &&
    window.twinlinkTest.state().scene === "Main" && window.twinlinkTest.firstFrameMs !== null, null, { timeout: 120000, polling: 16 });
}

(async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  const out = {};
  try {
    // Transfer size: every response body of a cold load, as sent (compressed).
    const ctx = await browser.newContext(phone);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    // A player who has seen the tutorial goes to the menu at start.
    await page.goto(server.url);
    await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 120000 });
    out.transferMB = +(bytes / 1e6).toFixed(2);
    await page.evaluate(() => Module.ccall("twinlink_test_query", "string", ["string"], ["state"]));
    await ctx.close();

    // Cold: a fresh profile, navigation to the menu's first frame (the tutorial for a new player).
    const cold = await browser.newContext(phone);
    const cp = await cold.newPage();
    const t0 = Date.now();
    await cp.goto(server.url);
    await cp.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.firstFrameMs !== null, null, { timeout: 120000, polling: 16 });
    out.coldFirstFrameMs = Math.round(await cp.evaluate(() => window.twinlinkTest.firstFrameMs));
    out.coldWallMs = Date.now() - t0;
    // Play screen frame times: the tutorial's board (a full play screen) for 180 frames.
    await cp.waitForFunction(() => window.twinlinkTest.ready && window.twinlinkTest.state().tiles > 0, null, { timeout: 60000 })
      .catch(async (e) => { throw new Error(e.message + " " + JSON.stringify(await cp.evaluate(() => { const s = window.twinlinkTest.state(); delete s.map; delete s.map_frozen; return s; }))); });
    const frames = await cp.evaluate(() => new Promise((resolve) => {
      const times = [];
      let last = performance.now();
      function tick(now) {
        times.push(now - last);
        last = now;
        if (times.length < 181) requestAnimationFrame(tick);
        else resolve(times.slice(1));
      }
      requestAnimationFrame(tick);
    }));
    frames.sort((a, b) => a - b);
    out.frameP50Ms = +pct(frames, 0.5).toFixed(2);
    out.frameP95Ms = +pct(frames, 0.95).toFixed(2);

    await cp.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, null, { timeout: 60000 });
    await cp.evaluate(() => navigator.serviceWorker.ready);
    // Warm: the same profile again, served by the service worker.
    await cp.reload();
    await cp.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.firstFrameMs !== null, null, { timeout: 120000, polling: 16 });
    out.warmFirstFrameMs = Math.round(await cp.evaluate(() => window.twinlinkTest.firstFrameMs));
    out.warmControlled = await cp.evaluate(() => navigator.serviceWorker.controller !== null);


    // Memory after each of 10 reloads (the menu), JS heap + wasm memory.
    const mem = [];
    for (let i = 0; i < 10; ++i) {
      await cp.reload();
      await cp.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready && window.twinlinkTest.firstFrameMs !== null, null, { timeout: 120000 });
      const m = await cp.evaluate(() => ({ heap: performance.memory ? performance.memory.usedJSHeapSize : 0, wasm: Module.HEAP8 ? Module.HEAP8.length : 0 }));
      mem.push(+((m.heap + m.wasm) / 1e6).toFixed(1));
    }
    out.memoryMBAfterEachOf10Reloads = mem;
    await cold.close();
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(JSON.stringify(out, null, 2));
})().catch((e) => { console.error(e); process.exit(1); });
