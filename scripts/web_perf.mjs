// The page's figures in headless Chromium: its weight gzipped, the first frame after navigation,
// presents a second while walking in the village, and the browser's share of one core while
// walking, at the title menu and while a wait blocks; each beside a bare page of the same run
// (a canvas of the same size that puts a whole picture 70 times a second, or once and then
// nothing), the two measured in turn.
// Usage: RPG_SOURCE_DIR=. RPG_WEB_DIR=build-web RPG_BINARY_DIR=build node scripts/web_perf.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as h from '../tests/web/lib/harness.mjs';

const WALK_MS = 5000;
const BLOCKED_MS = 5000;
const SHARE_MS = 5000;

const site = path.join(h.env.web, 'site');
const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
// What every visit loads, besides the game's own zip.
const pageFiles = ['index.html', 'unzip.js', 'page.js', 'page.css', 'rpg.js', 'rpg.wasm'];
let weight = 0;
console.log('== Page weight (gzip -9)');
for (const name of pageFiles) {
  const size = gzipped(name);
  weight += size;
  console.log('  ' + name.padEnd(12) + ' ' + (size / 1024).toFixed(1) + ' KB');
}
console.log('  together     ' + (weight / 1024).toFixed(1) + ' KB (and the game: the demo game.zip ' +
            (fs.statSync(path.join(site, 'game.zip')).size / 1024).toFixed(1) + ' KB)');

const playwright = await h.requirements();
const root = h.scratchFolder();
// The floors: ?still puts one picture and stops; otherwise two whole pictures take turns, paced
// to 70 a second as the engine is; ?w=&h= give the canvas the size the page shows it at.
fs.writeFileSync(path.join(root, 'bare.html'), `<!doctype html>
<html><body style="margin:0;background:#000">
<canvas id="c" width="320" height="200" style="image-rendering:pixelated"></canvas>
<script>
const q = new URLSearchParams(location.search);
const canvas = document.getElementById('c');
canvas.style.width = (q.get('w') || 960) + 'px';
canvas.style.height = (q.get('h') || 600) + 'px';
const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
const pictures = [0, 1].map((k) => {
  const image = context.createImageData(320, 200);
  const pixels = new Uint32Array(image.data.buffer);
  for (let i = 0; i < pixels.length; ++i) pixels[i] = 0xff000000 | ((i * 2654435761 + k * 977) & 0xffffff);
  return image;
});
window.firstFrameMs = null;
let n = 0;
let start = 0;
function frame() {
  context.putImageData(pictures[n % 2], 0, 0);
  if (window.firstFrameMs === null) window.firstFrameMs = performance.now();
  ++n;
  if (!q.has('still')) setTimeout(frame, Math.max(0, start + (n * 1000) / 70 - performance.now()));
}
// ?fetch=FILE first fetches the file whole, as a page must fetch its game before its picture.
(q.has('fetch') ? fetch(q.get('fetch')).then((r) => r.arrayBuffer()) : Promise.resolve()).then(() => {
  start = performance.now();
  frame();
});
</script></body></html>`);
const server = await h.serve(root);
let browser = await h.launch(playwright);

// CPU time of the browser's threads in nanoseconds, by kind of process and thread: every process
// under this one but the server. The scheduler's own counts (schedstat), not clock ticks, which
// come at 100 a second and make a share of one or two per cent over 5 s mostly noise.
function browserTimes() {
  const processes = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8'));
      processes.set(pid, { name, type: type ? type[1] : 'browser', parent: fields[1] });
    } catch { /* gone */ }
  }
  const times = new Map();  // thread id -> {type, ns}
  const queue = [String(process.pid)];
  while (queue.length) {
    const pid = queue.pop();
    for (const [child, info] of processes) {
      if (info.parent !== pid || /python/.test(info.name)) continue;
      queue.push(child);
      try {
        for (const task of fs.readdirSync('/proc/' + child + '/task')) {
          const ns = Number(fs.readFileSync('/proc/' + child + '/task/' + task + '/schedstat', 'utf8').split(' ')[0]);
          times.set(task, { type: info.type, ns });
        }
      } catch { /* gone */ }
    }
  }
  return times;
}

// The share of one core over the run of during(), by kind of process; a thread that ended
// meanwhile is left out.
async function share(ms, during) {
  const before = browserTimes();
  const start = Date.now();
  await during();
  const seconds = (Date.now() - start) / 1000;
  const after = browserTimes();
  const byType = {};
  for (const [task, { type, ns }] of after) {
    byType[type] = (byType[type] || 0) + ns - (before.has(task) ? before.get(task).ns : 0);
  }
  const percent = (type) => (100 * byType[type]) / 1e9 / seconds;
  const types = Object.keys(byType);
  const total = types.reduce((sum, type) => sum + percent(type), 0);
  return { total, text: total.toFixed(2) + '% of one core (' + types.map((t) => t + ' ' + percent(t).toFixed(2)).join(', ') + ')' };
}

// Loads the page (or the bare page) afresh, FIRST_LOADS times in turn with the bare page.
const FIRST_LOADS = 5;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
// The figure is read once the page has had a second to itself: a wait polled from the start
// would run the driver's own script in the page beside its start.
async function firstFrame(url, ready) {
  const page = await browser.newPage();
  await page.goto(url);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.waitForFunction(ready, null, { timeout: 20000 });
  const ms = await page.evaluate(() => (window.Module && Module.page ? Module.page.firstFrameMs : window.firstFrameMs));
  await page.close();
  return ms;
}
const firsts = [];
const bareFirsts = [];
const fetchFirsts = [];
for (let i = 0; i < FIRST_LOADS; ++i) {
  firsts.push(await firstFrame(server.base + '/site/index.html',
                               () => typeof Module !== 'undefined' && Module.page && Module.page.firstFrameMs !== null));
  bareFirsts.push(await firstFrame(server.base + '/bare.html?still', () => window.firstFrameMs !== null));
  fetchFirsts.push(await firstFrame(server.base + '/bare.html?still&fetch=site/game.zip', () => window.firstFrameMs !== null));
}
console.log('== First frame after navigation (' + FIRST_LOADS + ' loads each): ' + median(firsts).toFixed(0) +
            ' ms (' + firsts.map((t) => t.toFixed(0)).join(', ') + ') against the bare page\'s ' +
            median(bareFirsts).toFixed(0) + ' ms: ' + (median(firsts) / median(bareFirsts)).toFixed(2) +
            ' x; target <= 1.5 x; against a bare page that first fetches the game\'s zip, ' +
            median(fetchFirsts).toFixed(0) + ' ms: ' + (median(firsts) / median(fetchFirsts)).toFixed(2) + ' x');

// The shares in a browser of their own: the loads above leave work behind them (their service
// workers keeping the page's files), which would fall on whatever is measured next.
await browser.close();
browser = await h.launch(playwright);
const viewport = process.env.RPG_PERF_VIEWPORT ? process.env.RPG_PERF_VIEWPORT.split('x').map(Number) : [1280, 720];
// The canvas's size on the page, for the bare pages.
let page = await browser.newPage({ viewport: { width: viewport[0], height: viewport[1] } });
await page.goto(server.base + '/site/index.html');
await page.waitForFunction(() => Module.page.firstFrameMs !== null, null, { timeout: 20000 });
const shown = await page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return [Math.round(r.width), Math.round(r.height)];
});
await page.close();
// The bare page in a tab of its own, shown at the size of the page's canvas, for SHARE_MS.
async function bareShare(query) {
  const bare = await browser.newPage({ viewport: { width: viewport[0], height: viewport[1] } });
  await bare.goto(server.base + '/bare.html?w=' + shown[0] + '&h=' + shown[1] + query);
  // A fresh tab's own start-up work done, as the page's is by the time it is measured.
  await bare.waitForTimeout(3000);
  const figure = await share(SHARE_MS, () => bare.waitForTimeout(SHARE_MS));
  await bare.close();
  return figure;
}
// Measured before the game's page opens, so nothing else runs meanwhile.
const bareStill = await bareShare('&still');
const bareFull = await bareShare('');
const against = (a, b, target) => a.text + ' against the bare page\'s ' + b.text + ': ' +
  (a.total / b.total).toFixed(2) + ' x; target <= ' + target + ' x';
page = await browser.newPage({ viewport: { width: viewport[0], height: viewport[1] } });
await page.goto(server.base + '/site/index.html');
await page.waitForFunction(() => Module.page.firstFrameMs !== null, null, { timeout: 20000 });
await page.waitForTimeout(500);
const titleLooking = await share(SHARE_MS, () => page.waitForTimeout(SHARE_MS));
console.log('== Browser at the title menu, no key, just opened, looking for gamepads (' + SHARE_MS / 1000 + ' s): ' +
            titleLooking.text);
// Left alone: the page has stopped looking for gamepads.
await page.waitForFunction(() => !Module.page.lookingForPads, null, { timeout: 60000, polling: 1000 });
await page.waitForTimeout(500);
const title = await share(SHARE_MS, () => page.waitForTimeout(SHARE_MS));
console.log('== Browser at the title menu, left alone (' + SHARE_MS / 1000 + ' s): ' + against(title, bareStill, 1.2));
const press = async (key) => {
  await page.keyboard.down(key);
  await page.waitForTimeout(80);
  await page.keyboard.up(key);
};
let presents = (await h.state(page)).presents;
await press('Enter');
presents = await h.waitForWait(page, presents);
await page.waitForTimeout(500);
console.log('== Browser while the opening waits for a key (' + BLOCKED_MS / 1000 + ' s): ' +
            (await share(BLOCKED_MS, () => page.waitForTimeout(BLOCKED_MS))).text);
// The opening's pages, its caption, then the village's arrival, after which it runs.
const keys = ['Space', 'Space', 'Space', 'Space', 'Space', 'Enter', 'Space'];
for (let i = 0; i < keys.length; ++i) {
  await press(keys[i]);
  if (i + 1 < keys.length) presents = await h.waitForWait(page, presents);
}
await page.waitForTimeout(500);
let walked = 0;
let walkedMs = 0;
const walking = await share(WALK_MS, async () => {
  const before = (await h.state(page)).presents;
  const start = Date.now();
  for (let t = 0; t < WALK_MS; t += 1000) {
    for (const key of ['ArrowLeft', 'ArrowRight']) {
      await page.keyboard.down(key);
      await page.waitForTimeout(500);
      await page.keyboard.up(key);
    }
  }
  walked = (await h.state(page)).presents - before;
  walkedMs = Date.now() - start;
});
console.log('== Walking in the village (' + (walkedMs / 1000).toFixed(1) + ' s): ' +
            (walked / (walkedMs / 1000)).toFixed(1) + ' presents/s; browser ' +
            against(walking, bareFull, 0.8));
await browser.close();
server.stop();
