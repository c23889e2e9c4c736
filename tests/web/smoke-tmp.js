const { chromium } = require('playwright-core');
(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await ctx.newPage();
  page.on('console', m => console.log('console:', m.text()));
  page.on('pageerror', e => console.log('pageerror:', e.message));
  await page.goto('http://127.0.0.1:8093/');
  await page.waitForFunction(() => window.twinlinkTest && window.twinlinkTest.ready, null, { timeout: 60000 });
  await page.waitForTimeout(3000);
  console.log(JSON.stringify(await page.evaluate(() => { const s = twinlinkTest.state(); return { scene: s.scene, frame: s.frame, t: twinlinkTest.firstFrameMs, w: document.getElementById('canvas').width, h: document.getElementById('canvas').height }; })));
  await page.screenshot({ path: '/tmp/t14-smoke.png' });
  await browser.close();
})();
