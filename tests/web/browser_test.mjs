// The web build in a real browser: headless Chromium on the software GPU, the page served on
// 127.0.0.1. The page loads, the menu appears, the autoplayer enters Level1 and picks up a
// key, the frames drawn are not black, the asset archive the page loads is the native
// build's, and a preference the game saved is there after a reload.
//
//   node tests/web/browser_test.mjs --build-web build-web --native-archive build/vorrelle-assets.zip
//       [--frames DIR] [--measure SECONDS] [--chromium PATH]
// --frames saves the menu, Level1 and a phone-sized page as PNG; --measure also counts
// Level1's frames for that long and prints the rate. Needs puppeteer-core (NODE_PATH).
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const opts = { chromium: process.env.CHROMIUM || 'chromium', measure: 0, frames: '' };
// A browser named without a folder is looked for on PATH.
function onPath(name) {
  if (name.includes('/')) return name;
  for (const dir of (process.env.PATH || '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  return name;
}
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i].replace(/^--/, '').replace(/-(.)/g, (_, c) => c.toUpperCase());
  opts[key] = process.argv[i + 1];
}
if (!opts.buildWeb || !opts.nativeArchive) {
  console.error('usage: browser_test.mjs --build-web DIR --native-archive FILE [--frames DIR] [--measure SECONDS]');
  process.exit(2);
}
const kPrefsFile = '/libsdl/Vorrelle/Vorrelle/preferences.txt';
const kSize = { width: 1280, height: 720 };
// The autoplayer steers by what it sees each frame: a smaller page draws faster on the
// software GPU, so that it plays as a person's browser would. Level1 is measured at kSize.
const kPlaySize = { width: 640, height: 360 };
const kKeyTimeoutMs = 240000;  // the software GPU draws slowly on a busy machine

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

function startServer() {
  const server = spawn('python3', [new URL('../../scripts/web-serve.py', import.meta.url).pathname,
    '--quiet', '--port', '0', opts.buildWeb], { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve({ server, url: String(d).trim() }));
    server.once('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

// The average brightness (0-255) of a PNG, decoded by the browser itself.
async function brightness(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0;
    for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i + 1] + d[i + 2];
    return sum / (3 * d.length / 4);
  }, Buffer.from(png).toString('base64'));
}

async function shot(page, name) {
  const png = await page.screenshot({ type: 'png' });
  if (opts.frames) {
    mkdirSync(opts.frames, { recursive: true });
    writeFileSync(join(opts.frames, name + '.png'), png);
  }
  return png;
}

function waitForLine(page, pattern, timeoutMs) {
  return page.waitForFunction((src) => {
    const re = new RegExp(src);
    return (window.vorrelle && window.vorrelle.lines.find((l) => re.test(l))) || false;
  }, { timeout: timeoutMs, polling: 250 }, pattern.source).then((h) => h.jsonValue());
}

async function main() {
  const profile = mkdtempSync(join(tmpdir(), 'vorrelle-chromium-'));
  const { server, url } = await startServer();
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
    `--window-size=${kSize.width},${kSize.height}`];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let browser = null;
  try {
    browser = await puppeteer.launch({ executablePath: onPath(opts.chromium), userDataDir: profile,
      args, defaultViewport: kSize, protocolTimeout: 300000 });
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (process.env.VERBOSE) console.log('page:', m.text()); });

    // A run of the autoplayer, on the preference file a player's run keeps: it unlocks every
    // level there, which the reload below must find.
    const autoplay = ['--autoplay', '--level', 'Level1', '--prefs', kPrefsFile];
    const query = autoplay.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
    await page.setViewport(kPlaySize);
    const t0 = Date.now();
    await page.goto(url + '?' + query, { waitUntil: 'load' });
    check('the page loads', await page.$('#canvas') !== null);
    await page.waitForFunction(() => window.vorrelle && window.vorrelle.runningAt, { timeout: 120000 });
    const menuLine = await waitForLine(page, /scene Menu loaded/, 120000).catch(() => null);
    if (menuLine) await page.waitForFunction(() => window.Module.framesDrawn > 0, { timeout: 60000 });
    const toMenu = Date.now() - t0;
    check('the menu appears', !!menuLine, menuLine || 'no menu line');
    const timing = await page.evaluate(() => ({ downloaded: window.vorrelle.downloadedAt,
      running: window.vorrelle.runningAt }));
    console.log(`load: archive and code downloaded ${timing.downloaded.toFixed(0)} ms, game running ` +
      `${timing.running.toFixed(0)} ms, menu ${toMenu} ms after the page was asked for`);
    const menuShot = await shot(page, 'menu');
    const menuLight = await brightness(page, menuShot);
    check('the menu frame is not black', menuLight > 4, `mean ${menuLight.toFixed(1)}`);

    // One source of truth: the page serves the archive the native build packed.
    const served = await page.evaluate(async () => {
      const data = await (await fetch('vorrelle-assets.zip')).arrayBuffer();
      const d = await crypto.subtle.digest('SHA-256', data);
      return Array.from(new Uint8Array(d)).map((b) => b.toString(16).padStart(2, '0')).join('');
    });
    const native = createHash('sha256').update(readFileSync(opts.nativeArchive)).digest('hex');
    check('the page loads the native build\'s asset archive', served === native,
      `${served.slice(0, 12)} vs ${native.slice(0, 12)}`);

    const level = await waitForLine(page, /^autoplay t=.* start Level1/, kKeyTimeoutMs).catch(() => null);
    check('the autoplayer enters Level1', !!level, level || 'no level line');
    const key = await waitForLine(page, /^autoplay t=.* key 1\//, kKeyTimeoutMs).catch(() => null);
    check('the autoplayer picks up a key', !!key, key || 'no key line');
    await page.setViewport(kSize);
    await new Promise((r) => setTimeout(r, 3000));  // a few frames at the new size
    const levelShot = await shot(page, 'level1');
    const levelLight = await brightness(page, levelShot);
    check('the Level1 frame is not black', levelLight > 2, `mean ${levelLight.toFixed(1)}`);

    if (Number(opts.measure) > 0) {
      const seconds = Number(opts.measure);
      // The game's own frames (one per animation frame it is given).
      const rate = await page.evaluate((s) => new Promise((resolve) => {
        const n0 = window.Module.framesDrawn, t0 = performance.now();
        setTimeout(() => resolve((window.Module.framesDrawn - n0) / ((performance.now() - t0) / 1000)), s * 1000);
      }), seconds);
      console.log(`frame rate: Level1 at ${kSize.width}x${kSize.height}: ${rate.toFixed(1)} frames/s over ${seconds} s`);
    }

    const flushed = await page.waitForFunction(() => (window.Module.prefsFlushes || 0) > 0,
      { timeout: 30000 }).then(() => true, () => false);
    check('the saved preferences reach the browser\'s storage', flushed);
    const before = await page.evaluate((f) => { try { return FS.readFile(f, { encoding: 'utf8' }); }
      catch (e) { return ''; } }, kPrefsFile);

    // A new page load, the player's own run: the preference file comes back from IndexedDB.
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.vorrelle && window.vorrelle.runningAt, { timeout: 120000 });
    const after = await page.evaluate((f) => { try { return FS.readFile(f, { encoding: 'utf8' }); }
      catch (e) { return ''; } }, kPrefsFile);
    check('a preference saved before a reload is there after it',
      /lv2Unlocked/.test(before) && /lv2Unlocked/.test(after), 'before: ' + before.trim().split('\n').join(' | ') + ' after: ' + after.trim().split('\n').join(' | '));
    check('no script errors', errors.length === 0, errors.join('; '));

    if (opts.frames) {
      // A phone held upright, touch only.
      const phone = await browser.newPage();
      await phone.emulate({ viewport: { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true,
        hasTouch: true }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
      await phone.goto(url, { waitUntil: 'load' });
      await phone.waitForFunction(() => window.vorrelle && window.vorrelle.runningAt, { timeout: 120000 });
      await new Promise((r) => setTimeout(r, 5000));
      await shot(phone, 'phone');
      await phone.close();
    }
  } finally {
    if (browser) await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}, (e) => {
  console.error(e);
  console.log(`browser: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
