// Frame time of the browser build in Debian's headless chromium (software WebGL): the
// menu at a given size with the 3-D at its quality level's own resolution, after a boot
// that stored the game's default quality level (as the desktop's first run does).
//   node web_frame_time.js URL WIDTH HEIGHT SECONDS
// Prints "browser: <ms> ms a frame (<n> frames in <s> s)".
'use strict';
const path = require('path');
const puppeteer = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'puppeteer-core'));
const [url, w, h, secs] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CP_CHROMIUM || '/usr/bin/chromium', headless: 'new',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: +w, height: +h });
    await page.goto(url, { waitUntil: 'load' });
    const until = async (fn, ms) => {
      const end = Date.now() + ms;
      while (Date.now() < end) { if (await page.evaluate(fn).catch(() => false)) return true; await sleep(100); }
      return false;
    };
    if (!await until(() => Module.cakarpark.sceneName === 'Menu', 120000)) throw new Error('no menu');
    await page.goto(url + '?scene=Menu&fixed-scale=1', { waitUntil: 'load' });
    if (!await until(() => Module.cakarpark.frames > 30, 120000)) throw new Error('no frames');
    const a = await page.evaluate(() => [Module.cakarpark.frames, performance.now()]);
    await sleep(1000 * +secs);
    const b = await page.evaluate(() => [Module.cakarpark.frames, performance.now()]);
    const n = b[0] - a[0];
    console.log(`browser: ${((b[1] - a[1]) / n).toFixed(2)} ms a frame (${n} frames in ${((b[1] - a[1]) / 1000).toFixed(1)} s)`);
  } finally {
    await browser.close();
  }
})().catch((e) => { console.error('web_frame_time.js: ' + e.message); process.exit(1); });
