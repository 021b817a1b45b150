// The browser build in a real browser: Debian's chromium, headless with its software
// WebGL, driven over the DevTools protocol (puppeteer-core, with the system's chromium).
//
//   node browser_test.js --site DIR --desktop PROGRAM --drive FILE --out DIR [--measure]
//
// It serves DIR on 127.0.0.1 (a free port), then, in one fresh browser profile:
//   1. boots the game on a phone-sized touch screen, waits for the menu, taps the first
//      mission and its level 1, starts it and holds the throttle while it steers with a
//      second finger;
//   2. takes the menu at 2340x1080 and 2048x1536 with steady frames and compares each
//      with the desktop program's screenshot of the same moment;
//   3. plays the level with the shipped drive handed over in the address, until the
//      win is in the browser's storage;
//   4. loads the page again and finds the level's stars kept, twice;
//   5. chooses Turkish on the settings screen and finds it the language of the next
//      visit, over the browser's English; then loads the page once more with the server
//      stopped (the service worker's copy) and finds the level's stars.
// --measure also prints the frame time at 1280x720 (fixed resolution) for the bench.
// Prints "N passed, N failed" at the end; exits 1 on any failure.
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--measure') args.measure = true;
  else args[a.replace(/^--/, '')] = process.argv[++i];
}
for (const k of ['site', 'desktop', 'drive', 'out'])
  if (!args[k]) {
    console.error(`browser_test.js: --${k} is missing`);
    process.exit(2);
  }
fs.mkdirSync(args.out, { recursive: true });
const CHROMIUM = process.env.CP_CHROMIUM || '/usr/bin/chromium';
const repo = path.resolve(__dirname, '..', '..');

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `fn` in the page until it returns something truthy, for at most `ms`.
async function waitFor(page, fn, ms, arg) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    await sleep(100);
  }
  return null;
}

// What a log line said in the game's own words ("backup: ... | said: g1b1 yıldız -> 0
// süre -> 0" said "g1b1 yıldız -> 0 süre -> 0"), else the line itself.
function said(line) {
  const at = line.indexOf(' | said: ');
  return at < 0 ? line : line.slice(at + ' | said: '.length);
}
// Waits up to `ms` for a console line whose words start with `prefix`; those words or
// undefined.
async function waitLine(page, prefix, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const l = page.lines.map(said).find((x) => x.startsWith(prefix));
    if (l || Date.now() > end) return l;
    await sleep(100);
  }
}

function startServer() {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(repo, 'tools/serve_web.py'), '--port', '0', '--dir', args.site],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    const timer = setTimeout(() => { p.kill(); reject(new Error('the server did not start in 10 s')); }, 10000);
    p.stdout.on('data', (d) => {
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) { clearTimeout(timer); resolve({ proc: p, url: m[1] }); }
    });
    p.once('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

// A page of the browser with its console lines kept.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  await page.setViewport(viewport);
  return page;
}

const state = () => {
  const g = window.Module && Module.cakarpark;
  return g ? { frames: g.frames, scene: g.sceneName, ended: g.exitStatus, putAways: g.putAways || 0,
               writes: g.writes, stored: g.stored,
               storageError: g.storageError, firstFrameMs: g.firstFrameMs, sceneMs: g.sceneMs } : null;
};

// Taps and finger moves through the DevTools protocol's touch events.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p[0], y: p[1], id: p[2] || 1 })) });
}
async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', [[x, y]]);
  await sleep(120);
  await touch(cdp, 'touchEnd', []);
}

// A PNG file decoded in `page`: a handle to its size and RGBA pixels ({ w, h, d }).
function decoded(page, file) {
  return page.evaluateHandle(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const x = c.getContext('2d');
    x.drawImage(img, 0, 0);
    return { w: img.width, h: img.height, d: x.getImageData(0, 0, img.width, img.height).data };
  }, fs.readFileSync(file).toString('base64'));
}

// Both pictures decoded by the browser; the difference as a viewer would see it: the
// share of 8x8 blocks whose mean colour is off by more than 12 of 255, and the mean of
// all blocks' differences.
async function compare(browser, fileA, fileB) {
  const page = await browser.newPage();
  const r = await page.evaluate((A, B) => {
    if (A.w !== B.w || A.h !== B.h) return { error: `sizes differ: ${A.w}x${A.h} and ${B.w}x${B.h}` };
    const N = 8;
    let off = 0, blocks = 0, sum = 0;
    for (let by = 0; by + N <= A.h; by += N)
      for (let bx = 0; bx + N <= A.w; bx += N) {
        let d = 0;
        for (let ch = 0; ch < 3; ch++) {
          let sa = 0, sb = 0;
          for (let y = by; y < by + N; y++)
            for (let x = bx; x < bx + N; x++) {
              const i = (y * A.w + x) * 4 + ch;
              sa += A.d[i]; sb += B.d[i];
            }
          d = Math.max(d, Math.abs(sa - sb) / (N * N));
        }
        blocks++;
        sum += d;
        if (d > 12) off++;
      }
    return { offShare: off / blocks, mean: sum / blocks };
  }, await decoded(page, fileA), await decoded(page, fileB));
  await page.close();
  return r;
}

async function main() {
  const server = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cakarpark-browser-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: 'new', userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding'],
  });
  const url = server.url;
  try {
    // ---- 1. Boot, and to level 1 by touch.
    const phone = { width: 1280, height: 720, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 1 };
    let page = await openPage(browser, phone);
    const t0 = Date.now();
    await page.goto(url + '?verbose=1', { waitUntil: 'load' });
    const atMenu = await waitFor(page, () => Module.cakarpark.sceneName === 'Menu' && Module.cakarpark.sceneMs, 90000);
    let s = await page.evaluate(state);
    check(!!atMenu, 'the game boots to the menu', atMenu ? `first frame ${Math.round(s.firstFrameMs)} ms, menu ` +
          `${Math.round(s.sceneMs.Menu)} ms after the page began loading` : `after ${Date.now() - t0} ms: ` + JSON.stringify(s));
    if (atMenu) console.log(`measure: load to first frame ${Math.round(s.firstFrameMs)} ms, to the menu ${Math.round(s.sceneMs.Menu)} ms`);
    // The browser's own language (chromium's en-US) chooses the language of a first visit.
    const firstLanguage = await waitLine(page, 'language: ', 1);
    check(firstLanguage === 'language: english', 'a first visit speaks the browser\'s language', firstLanguage);
    const fresh = await waitLine(page, 'g1b1 yıldız -> ', 20000);
    check(fresh === 'g1b1 yıldız -> 0 süre -> 0', 'a fresh browser has no record of level 1', fresh);
    const cdp = await page.target().createCDPSession();
    await sleep(1500);  // the menu's panels settle
    await tap(cdp, 227, 350);  // mission 1's panel
    check(!!await waitFor(page, () => Module.cakarpark.sceneName === 'Oyun_Park', 30000),
          'a tap on the first mission opens its levels');
    await sleep(1500);
    await tap(cdp, 160, 266);  // level 1
    await sleep(2500);
    await page.screenshot({ path: path.join(args.out, 'level1-start.png') });
    await tap(cdp, 640, 478);  // "Start" of the how-to-play card
    await sleep(800);
    const before = path.join(args.out, 'level1-before.png');
    await page.screenshot({ path: before });
    // Two fingers at once: the throttle pushed up and held while the other steers right.
    await touch(cdp, 'touchStart', [[1193, 566, 1]]);
    await touch(cdp, 'touchMove', [[1193, 500, 1]]);
    await touch(cdp, 'touchMove', [[1193, 480, 1]]);
    await touch(cdp, 'touchStart', [[1193, 480, 1], [226, 619, 2]]);
    await touch(cdp, 'touchMove', [[1193, 480, 1], [300, 619, 2]]);
    await touch(cdp, 'touchMove', [[1193, 480, 1], [340, 619, 2]]);
    await sleep(1500);
    const held = path.join(args.out, 'level1-two-fingers.png');
    await page.screenshot({ path: held });
    await touch(cdp, 'touchEnd', []);
    const knobs = await page.evaluate((P) => {
      // A knob (light grey to white) where each finger holds it, and none in its resting place.
      const light = (px, py) => { const i = (py * P.w + px) * 4; return P.d[i] > 170 && P.d[i + 1] > 170 && P.d[i + 2] > 170; };
      return { throttle: light(1193, 520), steer: light(312, 619), throttleRest: light(1193, 600), steerRest: light(200, 619) };
    }, await decoded(page, held));
    check(knobs.throttle && knobs.steer && !knobs.throttleRest && !knobs.steerRest,
          'two fingers hold the throttle and the steering at once', JSON.stringify(knobs));
    const moved = await compare(browser, before, held);
    check(moved.offShare > 0.05, 'the car drives off under the fingers', `changed share ${moved.offShare && moved.offShare.toFixed(3)}`);

    if (args.measure) {
      // Frame time at 1280x720 with the 3-D at its level's own resolution.
      const m = await openPage(browser, { width: 1280, height: 720 });
      await m.goto(url + '?scene=Menu&fixed-scale=1', { waitUntil: 'load' });
      await waitFor(m, () => Module.cakarpark.frames > 30, 60000);
      const f0 = await m.evaluate(() => [Module.cakarpark.frames, performance.now()]);
      await sleep(8000);
      const f1 = await m.evaluate(() => [Module.cakarpark.frames, performance.now()]);
      console.log(`measure: browser frame ${((f1[1] - f0[1]) / (f1[0] - f0[0])).toFixed(2)} ms at 1280x720 (menu, fixed scale)`);
      await m.close();
    }
    await page.close();

    // ---- 2. The menu at a phone's and a tablet's size, against the desktop program's.
    for (const [w, h] of [[2340, 1080], [2048, 1536]]) {
      const p = await openPage(browser, { width: w, height: h });
      await p.goto(url + '?scene=Menu&seconds=1&seed=1&steady=1', { waitUntil: 'load' });
      const ended = await waitFor(p, () => Module.cakarpark.exitStatus !== undefined, 120000);
      const web = path.join(args.out, `menu-${w}x${h}-web.png`);
      await p.screenshot({ path: web });
      await p.close();
      const desk = path.join(args.out, `menu-${w}x${h}-desktop.png`);
      const data = fs.mkdtempSync(path.join(os.tmpdir(), 'cakarpark-desk-'));
      const run = spawnSync(args.desktop, ['--data-dir', data, '--scene', 'Menu', '--seconds', '1', '--seed', '1',
        '--size', `${w}x${h}`, '--screenshot', desk], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
        timeout: 120000, encoding: 'utf8' });
      fs.rmSync(data, { recursive: true, force: true });
      if (!check(ended !== null && run.status === 0, `the menu at ${w}x${h} in both builds`,
                 `web ended ${ended}, desktop ${run.status} ${run.stderr || ''}`)) continue;
      const d = await compare(browser, web, desk);
      check(!d.error && d.offShare < 0.03, `the browser's menu at ${w}x${h} looks like the desktop's`,
            d.error || `blocks off ${(100 * d.offShare).toFixed(2)} %, mean difference ${d.mean.toFixed(2)}/255`);
    }

    // ---- 3. Level 1 won with the shipped drive; the win reaches the browser's storage.
    // The run ends 16 s of game time in, as the desktop's check of the same drive does:
    // the level's results are written by then.
    const drive = fs.readFileSync(args.drive, 'utf8');
    page = await openPage(browser, { width: 640, height: 360, isMobile: true, hasTouch: true, isLandscape: true });
    await page.goto(url + '?verbose=1&scene=Oyun_Park&seconds=16&drive=' + encodeURIComponent(drive), { waitUntil: 'load' });
    const over = await waitFor(page, () => Module.cakarpark.exitStatus !== undefined, 300000);
    const saved = !!(await waitLine(page, 'ghost: the drive is kept as the level\'s best', 1));
    s = await page.evaluate(state);
    check(saved && over && s.ended === 0, 'the shipped drive wins level 1 in the browser',
          JSON.stringify({ ended: s.ended, frames: s.frames, ghostSaved: saved }));
    // Every change the store made is in the browser's storage (the frames waited for it).
    const stored = await waitFor(page, () => {
      const g = Module.cakarpark;
      return g.writes > 0 && g.stored === g.writes && !g.storageError;
    }, 20000);
    s = await page.evaluate(state);
    check(!!stored, 'the win is put into the browser\'s storage', JSON.stringify({ writes: s.writes, stored: s.stored, error: s.storageError }));
    await page.close();

    // ---- 4. A new visit finds the record.
    page = await openPage(browser, phone);
    await page.goto(url + '?verbose=1', { waitUntil: 'load' });
    await waitFor(page, () => Module.cakarpark.sceneName === 'Menu', 90000);
    const record = await waitLine(page, 'g1b1 yıldız -> ', 20000);
    if (!check(!!record && !record.startsWith('g1b1 yıldız -> 0 '), 'the record of level 1 is kept across a reload', record))
      console.log(page.lines.slice(0, 40).join('\n'));
    await page.reload({ waitUntil: 'load' });
    page.lines.length = 0;
    await waitFor(page, () => Module.cakarpark.sceneName === 'Menu', 90000);
    const again = await waitLine(page, 'g1b1 yıldız -> ', 20000);
    check(!!again && again === record, 'and across a second reload', again);
    // ---- 5. Turkish chosen on the settings screen (with the keys, as the drive plays
    // them: the settings button tapped, the first Return shows the focus on the language
    // list, the second opens it, Up and Return pick Türkçe) is the language of the next
    // visit, though the browser's own language is English.
    const choose = ['1.0 press B_Ayarlar', '2.0 key Return down', '2.05 key Return up', '2.2 key Return down',
      '2.25 key Return up', '2.4 key Up down', '2.45 key Up up', '2.6 key Return down', '2.65 key Return up'].join('\n') + '\n';
    page.lines.length = 0;
    await page.goto(url + '?verbose=1&scene=Menu&seconds=6&drive=' + encodeURIComponent(choose), { waitUntil: 'load' });
    const chosen = await waitFor(page, () => Module.cakarpark.exitStatus !== undefined, 120000);
    const keptChoice = await waitFor(page, () => {
      const g = Module.cakarpark;
      return g.writes > 0 && g.stored === g.writes && !g.storageError;
    }, 20000);
    const storedLine = page.lines.some((l) => l.startsWith('settings: the language is stored'));
    check(chosen && keptChoice && storedLine && (await waitLine(page, 'language: ', 1)) === 'language: english' &&
          page.lines.includes('language: turkce'), 'Turkish is chosen on the settings screen',
          JSON.stringify({ ended: await page.evaluate(() => Module.cakarpark.exitStatus), stored: !!keptChoice, storedLine }));
    page.lines.length = 0;
    await page.goto(url + '?verbose=1', { waitUntil: 'load' });
    await waitFor(page, () => Module.cakarpark.sceneName === 'Menu', 90000);
    const laterLanguage = await waitLine(page, 'language: ', 20000);
    const browserLanguage = await page.evaluate(() => navigator.language);
    check(laterLanguage === 'language: turkce', 'the chosen language wins over the browser\'s on the next visit',
          `${laterLanguage}; the browser says ${browserLanguage}`);
    // A visit with the server gone: the service worker serves the kept files.
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 20000);
    await new Promise((r) => { server.proc.once('exit', r); server.proc.kill(); });
    page.lines.length = 0;
    await page.reload({ waitUntil: 'load' }).catch(() => {});
    const offline = await waitFor(page, () => Module.cakarpark.sceneName === 'Menu', 90000);
    const offRecord = await waitLine(page, 'g1b1 yıldız -> ', 20000);
    check(!!offline && offRecord === record, 'a visit without the server plays, with the record', offRecord);
    await page.close();
  } finally {
    await browser.close();
    server.proc.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// However the browser behaves, the test ends.
setTimeout(() => {
  console.error('browser_test.js: gave up after 15 minutes');
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, 15 * 60 * 1000).unref();

main().then(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (e) => {
  console.error('browser_test.js: ' + (e && e.stack || e));
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
