// Publishing from the installed tools: the native build installed into a staging folder, its
// rpgkit publishes a game of its own (the demo with its own palette and name), and the folder it
// writes, and the zip it writes unpacked, play that game in headless Chromium, frame for frame
// as the native program plays it. Its refusals leave nothing behind.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { unzipSync } from 'fflate';
import * as h from './lib/harness.mjs';

const playwright = await h.requirements();
const { check, finish } = h.checker();
const root = h.scratchFolder();
const server = await h.serve(root);
const browser = await h.launch(playwright);
const demoData = path.join(h.env.native, 'data');
const pageErrors = [];

const part = h.partRunner(browser, check);

const staging = path.join(root, 'staging');
const installed = spawnSync('cmake', ['--install', h.env.native, '--prefix', staging], { encoding: 'utf8' });
check(installed.status === 0, 'cmake --install: ' + installed.stderr);
const installedPage = path.join(staging, 'share/rpg/page');
const sameEngine = ['rpg.wasm', 'page.js'].every((name) => fs.existsSync(path.join(installedPage, name)) &&
  fs.readFileSync(path.join(installedPage, name)).equals(fs.readFileSync(path.join(h.env.web, 'site', name))));
check(sameEngine, 'the install holds no page, or another than ' + h.env.web + '/site (configure ' + h.env.native +
      ' with -DRPG_WEB_SITE=' + h.env.web + '/site, as make does)');
check(!fs.existsSync(path.join(installedPage, 'game.zip')), 'the installed page carries the demo');

const rpgkit = (tool, args) => spawnSync(tool, args, { encoding: 'utf8' });
const installedRpgkit = path.join(staging, 'bin/rpgkit');
const game = path.join(root, 'mygame');
fs.cpSync(demoData, game, { recursive: true });
fs.writeFileSync(path.join(game, 'RPG.PAL'), fs.readFileSync(path.join(demoData, 'RPG.PAL')).map((v) => 63 - v));
fs.writeFileSync(path.join(game, 'GAME.TXT'), 'name = Second Sight\n');

// Plays the title and the first page at address, and compares both with the native program's
// frames of the page's own recording.
async function playsTheGame(what, address) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.goto(server.base + address + '?record=1');
  await page.waitForFunction(() => Module.page.presents >= 1 || Module.page.status !== null, null, { timeout: 20000 });
  check((await page.title()) === 'Second Sight', what + ': the title is ' + JSON.stringify(await page.title()));
  await h.capture(page, 'title');
  const presents = (await h.state(page)).presents;
  await h.press(page, 'Enter');
  await h.waitForWait(page, presents);
  await h.capture(page, 'first wait');
  const folder = path.dirname(address) + '/';
  check(requests.every((p) => p.startsWith(folder)), what + ': files from outside its folder: ' + requests.join(' '));
  await h.compareWithReplay({ page, check, root, base: server.base, data: game, name: what,
                              text: await h.recording(page), labels: ['title', 'first wait'] });
  await context.close();
}

await part('publish', async () => {
  const out = path.join(root, 'published');
  const run = rpgkit(installedRpgkit, ['publish', game, '-o', out + '/']);
  check(run.status === 0 && !/warning/.test(run.stderr), 'rpgkit publish: ' + run.status + ' ' + run.stderr);
  const zipped = unzipSync(new Uint8Array(fs.readFileSync(out + '.zip')));
  const names = Object.keys(zipped).sort();
  check(names.includes('index.html') && names.includes('game.zip') && names.every((n) => !n.includes('/')),
        'published.zip: ' + names.join(' '));
  check(JSON.stringify(names) === JSON.stringify(fs.readdirSync(out).sort()), 'the zip and the folder differ: ' + names);
  const manifest = JSON.parse(new TextDecoder().decode(zipped['manifest.webmanifest']));
  check(manifest.name === 'Second Sight' && manifest.short_name === 'Second Sight' && manifest.icons.length === 2,
        'the published manifest: ' + JSON.stringify(manifest));
  const inner = Object.keys(unzipSync(zipped['game.zip']));
  check(inner.length && inner.every((n) => n.startsWith('mygame/')), 'game.zip: ' + inner.join(' '));
  await playsTheGame('published-folder', '/published/index.html');
  const unpacked = path.join(root, 'unpacked');
  fs.mkdirSync(unpacked);
  for (const [name, bytes] of Object.entries(zipped)) fs.writeFileSync(path.join(unpacked, name), bytes);
  await playsTheGame('published-zip', '/unpacked/index.html');
  // Again over its own output: the folder is brought up to date.
  fs.writeFileSync(path.join(game, 'GAME.TXT'), 'name = Second Sight\n# again\n');
  const again = rpgkit(installedRpgkit, ['publish', game, '-o', out]);
  check(again.status === 0, 'publish over an earlier publish: ' + again.stderr);
});

await part('refusals', async () => {
  const empty = path.join(root, 'empty');
  fs.mkdirSync(empty);
  const busy = path.join(root, 'busy');
  fs.mkdirSync(busy);
  fs.writeFileSync(path.join(busy, 'notes.txt'), 'mine');
  const cases = [
    [installedRpgkit, [empty, '-o', path.join(root, 'out-empty')], 1, /has no RPG\.PAL, which the game reads at start-up/, 'out-empty'],
    [installedRpgkit, [game, '-o', busy], 1, /busy: holds other files; publish into a new or empty folder/, null],
    [installedRpgkit, [game, '-o', game], 2, /is the same file as the input/, null],
    [path.join(h.env.native, 'tools/rpgkit'), [game, '-o', path.join(root, 'out-tree')], 1,
     /the web page is not installed with this rpgkit/, 'out-tree'],
  ];
  for (const [tool, args, status, message, leftOut] of cases) {
    const run = rpgkit(tool, ['publish', ...args]);
    check(run.status === status && message.test(run.stderr) && /^rpgkit publish: /m.test(run.stderr),
          'publish ' + args.join(' ') + ': ' + run.status + ' ' + run.stderr);
    if (leftOut) {
      check(!fs.existsSync(path.join(root, leftOut)) && !fs.existsSync(path.join(root, leftOut + '.zip')),
            'a refused publish left ' + leftOut);
    }
  }
  check(fs.readdirSync(busy).join() === 'notes.txt', 'a refused publish wrote into a folder of other files');
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
server.stop();
finish();
