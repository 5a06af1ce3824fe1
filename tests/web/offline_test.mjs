// The page as an installable app in headless Chromium: its manifest and icons; its service worker
// keeps the page, the engine and the game played, so that a second visit with the server gone
// plays; a new build takes over only after the running page has loaded, and its old files go;
// where workers are refused (some sites' frames) the page plays as before; the screen is kept
// awake while playing and taken again when the tab comes back.
import fs from 'node:fs';
import path from 'node:path';
import { zipSync } from 'fflate';
import * as h from './lib/harness.mjs';

const playwright = await h.requirements();
const { check, finish } = h.checker();
const root = h.scratchFolder();
const browser = await h.launch(playwright);
const demoData = path.join(h.env.native, 'data');
const pageErrors = [];

const part = h.partRunner(browser, check);

// A copy of the site of its own, so that it can be changed and its server stopped.
function siteCopy(name) {
  const folder = path.join(root, name);
  fs.cpSync(path.join(h.env.web, 'site'), path.join(folder, 'app'), { recursive: true });
  return folder;
}

async function visit(context, address) {
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(address);
  return page;
}

const plays = (page) => page.waitForFunction(() => Module.page.presents >= 1 || Module.page.status !== null,
                                             null, { timeout: 20000 }).then(() => h.state(page));
const cacheNames = (page) => page.evaluate(() => caches.keys());
// Asks the page until the asynchronous test holds (true) or 20 s have passed (false).
async function until(page, test, argument) {
  for (let tries = 0; tries < 200; ++tries) {
    if (await page.evaluate(test, argument)) return true;
    await page.waitForTimeout(100);
  }
  return false;
}
const gameKept = (page, url) => until(page, async (u) => {
  for (const name of await caches.keys()) if (name.endsWith(' games') && await (await caches.open(name)).match(u)) return true;
  return false;
}, url);

await part('manifest and icons', async () => {
  const folder = siteCopy('manifest');
  const server = await h.serveFolder(folder);
  const context = await browser.newContext();
  const page = await visit(context, server.base + '/app/index.html');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const response = await fetch(link.href);
    const json = await response.json();
    const icons = [];
    for (const icon of json.icons) {
      const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
      icons.push([icon.sizes, bitmap.width + 'x' + bitmap.height]);
    }
    return { json, icons };
  });
  const { json, icons } = manifest;
  check(json.name && json.start_url && json.display === 'standalone', 'the manifest: ' + JSON.stringify(json));
  check(icons.length >= 2 && icons.every(([sizes, real]) => sizes === real) &&
        icons.some(([s]) => s === '512x512') && icons.some(([s]) => s === '192x192'),
        'the icons: ' + JSON.stringify(icons));
  await server.stop();
});

await part('a second visit with the server gone', async () => {
  const folder = siteCopy('offline');
  const demo = {};
  for (const name of fs.readdirSync(demoData, { recursive: true })) {
    const file = path.join(demoData, name);
    if (fs.statSync(file).isFile()) demo['other/' + name] = new Uint8Array(fs.readFileSync(file));
  }
  fs.writeFileSync(path.join(folder, 'other.zip'), zipSync(demo));
  const server = await h.serveFolder(folder);
  const context = await browser.newContext();
  const addresses = [server.base + '/app/index.html', server.base + '/app/?game=/other.zip'];
  const games = [server.base + '/app/game.zip', server.base + '/other.zip'];
  for (let i = 0; i < addresses.length; ++i) {
    const page = await visit(context, addresses[i]);
    check((await plays(page)).status === null, addresses[i] + ': the first visit does not play');
    await page.evaluate(() => navigator.serviceWorker.ready);
    check(await gameKept(page, games[i]), games[i] + ' is not kept');
    await page.close();
  }
  await server.stop();
  // The second game is the demo in a folder "other": named by its game file, else by the folder.
  const demoFile = fs.readdirSync(demoData).find((n) => n.toUpperCase() === 'GAME.TXT');
  const demoName = demoFile && /^\s*name\s*=\s*(.*?)\s*$/m.exec(fs.readFileSync(path.join(demoData, demoFile), 'utf8'));
  const otherTitle = demoName && demoName[1] ? demoName[1] : 'other';
  for (const [address, title] of [[addresses[0], null], [addresses[1], otherTitle]]) {
    const page = await visit(context, address);
    const now = await plays(page);
    check(now.status === null && now.presents >= 1, address + ' offline: ' + JSON.stringify(now) + ' ' +
          (await page.textContent('#messages')));
    if (title) check((await page.title()) === title, address + ' offline: the title ' + await page.title());
    // Playing on: a key still moves the game on.
    await page.click('#screen');
    await h.press(page, 'Enter');
    await h.waitForWait(page, now.presents);
    await page.close();
  }
});

await part('a new build', async () => {
  const folder = siteCopy('update');
  const server = await h.serveFolder(folder);
  const context = await browser.newContext();
  const address = server.base + '/app/index.html';
  const first = await visit(context, address);
  await plays(first);
  await first.evaluate(() => navigator.serviceWorker.ready);
  const before = (await cacheNames(first)).filter((n) => / build /.test(n));
  check(before.length === 1, 'the first build\'s caches: ' + JSON.stringify(before));
  await first.close();

  // The next build: another engine name and a page that says which it is.
  const worker = path.join(folder, 'app/service-worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const BUILD = '[^']*'/, "const BUILD = 'next-build'"));
  fs.appendFileSync(path.join(folder, 'app/page.js'), "\nwindow.rpgTestBuild = 'next';\n");
  // Made later than the first visit looked, as a real build is: the server dates files by the
  // second, and the browser asks for the worker only if it changed since then.
  const later = new Date(Date.now() + 5000);
  for (const name of ['service-worker.js', 'page.js']) fs.utimesSync(path.join(folder, 'app', name), later, later);
  const second = await visit(context, address);
  check((await plays(second)).status === null, 'the visit that finds the new build does not play');
  check(await second.evaluate(() => window.rpgTestBuild === undefined), 'the running page took files of the new build');
  await until(second, async () => {
    const builds = (await caches.keys()).filter((n) => / build /.test(n));
    return builds.length === 1 && builds[0].endsWith(' build next-build');
  });
  const after = (await cacheNames(second)).filter((n) => / build /.test(n));
  check(after.length === 1 && after[0].endsWith(' build next-build'), 'the caches after the move: ' + JSON.stringify(after));
  // The running page plays on under the new worker: a key still moves it on.
  const presents = (await h.state(second)).presents;
  await second.click('#screen');
  await h.press(second, 'Enter');
  await second.waitForFunction((n) => Module.page.presents > n, presents, { timeout: 5000 });
  await second.close();
  const third = await visit(context, address);
  check((await plays(third)).status === null && await third.evaluate(() => window.rpgTestBuild === 'next'),
        'the visit after the move does not run the new build');
  await server.stop();
});

await part('where workers are refused', async () => {
  const folder = siteCopy('refused');
  const server = await h.serveFolder(folder);
  const refusals = [
    () => { navigator.serviceWorker.register = () => Promise.reject(new DOMException('refused here', 'SecurityError')); },
    () => { Object.defineProperty(Navigator.prototype, 'serviceWorker', { get() { throw new DOMException('no', 'SecurityError'); } }); },
  ];
  for (const refusal of refusals) {
    const context = await browser.newContext();
    await context.addInitScript(refusal);
    const page = await visit(context, server.base + '/app/index.html');
    const now = await plays(page);
    check(now.status === null && now.presents >= 1, 'a page whose worker is refused: ' + JSON.stringify(now));
    await context.close();
  }
  // In another site's frame (another host name is another site).
  fs.writeFileSync(path.join(folder, 'host.html'), '<!DOCTYPE html><p>a game site</p><iframe src="http://localhost:' +
                   server.port + '/app/index.html" width="700" height="500"></iframe>');
  const context = await browser.newContext();
  const host = await visit(context, server.base + '/host.html');
  await host.waitForFunction(() => document.querySelector('iframe').contentWindow, null, { timeout: 10000 });
  const frame = await (await host.$('iframe')).contentFrame();
  await frame.waitForFunction(() => window.Module && Module.page.presents >= 1, null, { timeout: 20000 });
  check(await frame.evaluate(() => Module.page.status === null), 'the page in another site\'s frame ended');
  await server.stop();
});

await part('the screen kept awake', async () => {
  const folder = siteCopy('awake');
  const server = await h.serveFolder(folder);
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.wake = { requests: 0, held: null, hidden: false };
    Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (window.wake.hidden ? 'hidden' : 'visible') });
    Object.defineProperty(navigator, 'wakeLock', { value: { async request(type) {
      if (type !== 'screen' || window.wake.hidden) throw new DOMException('not now', 'NotAllowedError');
      ++window.wake.requests;
      const sentinel = new EventTarget();
      sentinel.release = async () => { if (window.wake.held === sentinel) window.wake.held = null; sentinel.dispatchEvent(new Event('release')); };
      window.wake.held = sentinel;
      return sentinel;
    } } });
    // As the browser does: a hidden page loses its lock.
    window.setHidden = (hidden) => {
      window.wake.hidden = hidden;
      if (hidden && window.wake.held) window.wake.held.release();
      document.dispatchEvent(new Event('visibilitychange'));
    };
  });
  const page = await visit(context, server.base + '/app/index.html');
  await plays(page);
  const wake = () => page.evaluate(() => ({ requests: window.wake.requests, held: window.wake.held !== null }));
  await page.waitForFunction(() => window.wake.held !== null, null, { timeout: 5000 }).catch(() => {});
  check(JSON.stringify(await wake()) === '{"requests":1,"held":true}', 'while playing: ' + JSON.stringify(await wake()));
  await page.evaluate(() => window.setHidden(true));
  check(JSON.stringify(await wake()) === '{"requests":1,"held":false}', 'the tab hidden: ' + JSON.stringify(await wake()));
  await page.evaluate(() => window.setHidden(false));
  await page.waitForFunction(() => window.wake.held !== null, null, { timeout: 5000 }).catch(() => {});
  check(JSON.stringify(await wake()) === '{"requests":2,"held":true}', 'the tab back: ' + JSON.stringify(await wake()));
  // The title menu's third item ends the game.
  await page.click('#screen');
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await h.press(page, key);
  await page.waitForFunction(() => Module.page.status !== null, null, { timeout: 10000 });
  await page.waitForFunction(() => window.wake.held === null, null, { timeout: 5000 }).catch(() => {});
  check(!(await wake()).held, 'the screen is still kept awake after the game ended');
  await page.evaluate(() => window.setHidden(true));
  await page.evaluate(() => window.setHidden(false));
  check((await wake()).requests === 2, 'an ended game asked for the screen again');
  await server.stop();
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
finish();
