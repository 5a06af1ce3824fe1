// The page's figures in headless Chromium: its weight gzipped, the first frame after navigation,
// presents a second while walking in the village, and the browser's share of one core while
// walking and while a wait blocks.
// Usage: RPG_SOURCE_DIR=. RPG_WEB_DIR=build-web RPG_BINARY_DIR=build node scripts/web_perf.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as h from '../tests/web/lib/harness.mjs';

const WALK_MS = 5000;
const BLOCKED_MS = 5000;
const CLOCK_TICKS_PER_S = 100;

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
const server = await h.serve(root);
const browser = await h.launch(playwright);

// CPU ticks of the browser, by kind of process: every process under this one but the server.
function browserTicks() {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync('/proc/' + pid + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync('/proc/' + pid + '/cmdline', 'utf8'));
      children.set(pid, { name, type: type ? type[1] : 'browser', parent: fields[1],
                          ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* gone */ }
  }
  const ticks = {};
  const queue = [String(process.pid)];
  while (queue.length) {
    const pid = queue.pop();
    for (const [child, info] of children) {
      if (info.parent !== pid || /python/.test(info.name)) continue;
      ticks[info.type] = (ticks[info.type] || 0) + info.ticks;
      queue.push(child);
    }
  }
  return ticks;
}

async function share(ms, during) {
  const before = browserTicks();
  const start = Date.now();
  await during();
  const seconds = (Date.now() - start) / 1000;
  const after = browserTicks();
  const percent = (type) => (100 * ((after[type] || 0) - (before[type] || 0))) / CLOCK_TICKS_PER_S / seconds;
  const types = Object.keys(after);
  const total = types.reduce((sum, type) => sum + percent(type), 0);
  return total.toFixed(1) + '% of one core (' + types.map((t) => t + ' ' + percent(t).toFixed(1)).join(', ') + ')';
}

const firsts = [];
for (let i = 0; i < 5; ++i) {
  const page = await browser.newPage();
  await page.goto(server.base + '/site/index.html');
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.page && Module.page.firstFrameMs !== null,
                            null, { timeout: 20000 });
  firsts.push((await h.state(page)).firstFrameMs);
  await page.close();
}
console.log('== First frame after navigation (5 loads): ' + firsts.map((t) => t.toFixed(0) + ' ms').join(', '));

const viewport = process.env.RPG_PERF_VIEWPORT ? process.env.RPG_PERF_VIEWPORT.split('x').map(Number) : [1280, 720];
const page = await browser.newPage({ viewport: { width: viewport[0], height: viewport[1] } });
await page.goto(server.base + '/site/index.html');
await page.waitForFunction(() => Module.page.presents >= 5, null, { timeout: 20000 });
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
            await share(BLOCKED_MS, () => page.waitForTimeout(BLOCKED_MS)));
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
            (walked / (walkedMs / 1000)).toFixed(1) + ' presents/s; browser ' + walking);
await browser.close();
server.stop();
