// The web build in Debian's chromium, headless, at a phone's size with touch: the
// api-server hosts the page and the API; the test taps through the start scene to
// level 1, plays it with the on-screen stick and fire button, checks that the
// server issued an id and that the browser holds the savegame, reloads the page
// and checks that the coins are still there. Writes screenshots and figures.
//
//   node tests/web/browser-test.mjs --web build/web --server build/default/tools/api-server/api-server
//        --savegame-tool build/default/tools/savegame-tool/savegame-tool --out build/web-test
//        [--play-seconds 20]   how long level 1 is played (300 for the five-minute heap figure)
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const out = path.resolve(args.out || 'build/web-test');
mkdirSync(out, { recursive: true });
const work = mkdtempSync(path.join(tmpdir(), 'aerowisp-browser-'));
const results = {};
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

function findChromium() {
  if (process.env.AEROWISP_CHROMIUM) return process.env.AEROWISP_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch {}
  }
  throw new Error('no chromium on PATH (set AEROWISP_CHROMIUM)');
}

function startServer() {
  const server = spawn(path.resolve(args.server), ['--db', path.join(work, 'api.db'), '--port', '0',
    '--web-root', path.resolve(args.web)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const requests = [];
  return new Promise((resolve, reject) => {
    let buffered = '';
    server.stdout.on('data', (chunk) => {
      buffered += chunk;
      for (let nl; (nl = buffered.indexOf('\n')) >= 0; buffered = buffered.slice(nl + 1)) {
        const line = buffered.slice(0, nl);
        // Its lines may start with their time.
        const listening = /^(?:\S+ )?listening on ([\d.]+):(\d+)/.exec(line);
        if (listening) resolve({ server, requests, origin: `http://${listening[1]}:${listening[2]}` });
        else requests.push(line);
      }
    });
    server.on('exit', (code) => reject(new Error(`api-server ended with ${code}`)));
  });
}

// Positions on the 915 x 412 page, in CSS pixels.
const at = {
  pause: [875, 73], pausedMainMenu: [457, 260], levelOne: [142, 149], play: [377, 307],
  stick: [150, 300], fire: [830, 330],
};

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function readSavegame(page) {
  // The data folder's files as IndexedDB holds them (emscripten's IDBFS: database "/libsdl").
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => reject(new Error('no IndexedDB database /libsdl'));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const all = store.getAll(), keys = store.getAllKeys();
      all.onsuccess = () => keys.onsuccess = () => {
        const i = keys.result.findIndex((k) => k.endsWith('/aer/savegame.xxx'));
        resolve(i < 0 ? null : Array.from(all.result[i].contents));
      };
    };
  }));
}

function savegameCoins(bytes, name) {
  const file = path.join(work, name);
  writeFileSync(file, Buffer.from(bytes));
  const json = JSON.parse(execFileSync(path.resolve(args['savegame-tool']), ['dump', file]).toString());
  return json.currency;
}

const { server, requests, origin } = await startServer();
let context;
try {
  context = await chromium.launchPersistentContext(path.join(work, 'profile'), {
    executablePath: findChromium(),
    headless: true,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    viewport: { width: 915, height: 412 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => check(false, `no error in the page (${e.message})`));
  await page.addInitScript(() => {
    window.aerowispFrames = [];
    window.aerowispHooks = { onFrame: (work) => window.aerowispFrames.push([performance.now(), work]) };
  });
  const cdp = await context.newCDPSession(page);
  const finger = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const tap = async ([x, y]) => {
    await finger('touchStart', [{ x, y, id: 1 }]);
    await page.waitForTimeout(120);
    await finger('touchEnd', []);
  };
  const waitForScene = (name, ms = 30000) =>
    page.waitForFunction((n) => document.body.dataset.scene === n, name, { timeout: ms });
  const shot = (name) => page.screenshot({ path: path.join(out, `${name}.png`) });
  const downloaded = [];
  page.on('response', async (r) => {
    const length = Number((await r.allHeaders())['content-length'] || 0);
    downloaded.push([new URL(r.url()).pathname, length]);
  });

  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.aerowispFrames.length > 0, null, { timeout: 30000 });
  results.firstFrameMs = Math.round(await page.evaluate(() => window.aerowispFrames[0][0]));
  await page.waitForTimeout(2500);
  await shot('start-scene');

  // A new player: the server issues an id, the tutorial follows; its pause screen leads to the menu.
  await waitForScene('Tutorial');
  // An access log line: time, client, method, path, status, latency.
  check(requests.some((l) => l.includes(' GET /v2/getid 200 ')), 'the server issued a user id');
  await page.waitForTimeout(1500);
  await tap(at.pause);
  await page.waitForTimeout(1000);
  await tap(at.pausedMainMenu);
  await waitForScene('MainMenu');
  await page.waitForTimeout(2500);
  await shot('main-menu');
  await tap(at.levelOne);
  await page.waitForTimeout(1000);
  await tap(at.play);
  await waitForScene('1');
  await page.waitForTimeout(1500);

  // The longest frames so far are those that took over a new scene (read and built in one frame).
  results.longestSceneLoadFrameMs = +(await page.evaluate(() => Math.max(...window.aerowispFrames.map((f) => f[1])))).toFixed(1);

  // Fire with the button held, flying with the stick: down to the
  // creatures' platform, then to and fro along it.
  await page.evaluate(() => { window.aerowispFrames = []; });
  const fire = { x: at.fire[0], y: at.fire[1], id: 2 };
  const stick = (dx, dy) => ({ x: at.stick[0] + dx, y: at.stick[1] + dy, id: 1 });
  await finger('touchStart', [stick(0, 0)]);
  await page.waitForTimeout(200);
  await finger('touchMove', [stick(10, 45)]);
  await finger('touchStart', [stick(10, 45), fire]);
  await page.waitForTimeout(1500);
  await finger('touchMove', [stick(45, 0), fire]);
  await page.waitForTimeout(1500);
  await shot('level-1-touch');
  const playSeconds = Number(args['play-seconds'] || 20);
  for (let left = playSeconds - 3, i = 0; left > 0; left -= 4, i++) {
    await finger('touchMove', [stick(i % 2 ? 45 : -45, 5), fire]);
    await page.waitForTimeout(Math.min(4, left) * 1000);
  }
  await finger('touchEnd', []);
  const frames = await page.evaluate(() => window.aerowispFrames);
  const intervals = frames.slice(1).map((f, i) => f[0] - frames[i][0]);
  const seconds = (frames[frames.length - 1][0] - frames[0][0]) / 1000;
  results.level1 = {
    frames: frames.length,
    fps: +(intervals.length / seconds).toFixed(1),
    workP50Ms: +percentile(frames.map((f) => f[1]), 50).toFixed(1),
    workP99Ms: +percentile(frames.map((f) => f[1]), 99).toFixed(1),
    intervalP99Ms: +percentile(intervals, 99).toFixed(1),
  };
  results.heapBytes = await page.evaluate(() => (window.Module.HEAP8 ? window.Module.HEAP8.length : 0));

  // Leaving the level saves its result; the savegame is then in IndexedDB.
  await tap(at.pause);
  await page.waitForTimeout(1000);
  await tap(at.pausedMainMenu);
  await waitForScene('MainMenu');
  await page.waitForTimeout(2000);
  const before = await readSavegame(page);
  check(before !== null, 'the browser holds the savegame');
  const coinsBefore = before && savegameCoins(before, 'before.xxx');

  // What the first visit downloaded (the server sends it uncompressed).
  results.firstVisitBytes = downloaded.filter(([p]) => !p.startsWith('/v2/')).reduce((sum, [, n]) => sum + n, 0);
  await page.reload();
  await waitForScene('MainMenu', 40000);
  await page.waitForTimeout(2500);
  await shot('main-menu-after-reload');
  const after = await readSavegame(page);
  const coinsAfter = after && savegameCoins(after, 'after.xxx');
  check(coinsBefore !== null && coinsBefore === coinsAfter, `the coins are still there after a reload (${coinsBefore} and ${coinsAfter})`);
  results.coins = coinsAfter;

} catch (error) {
  check(false, `the run went through (${error.message.split('\n')[0]})`);
} finally {
  if (context) await context.close();
  server.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 2) + '\n');
console.log(JSON.stringify(results));
console.log(`${failures === 0 ? 'browser test passed' : `${failures} checks failed`}`);
process.exit(failures === 0 ? 0 : 1);
