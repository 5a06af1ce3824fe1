// Shared exact replays in headless Chromium and natively: a run on one page shared as a file
// and as a link; the link opened in another page and the file given to the native program both
// say "identical"; the file with one key moved, opened on the page and natively, names the same
// first differing present; a link with a key moved names its checkpoints; a replay of another
// game is refused and one of another build plays with a warning.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { zipSync } from 'fflate';
import * as h from './lib/harness.mjs';

const playwright = await h.requirements();
const { check, finish } = h.checker();
const root = h.scratchFolder();
const server = await h.serve(root);
const browser = await h.launch(playwright);
const demoData = path.join(h.env.native, 'data');
const pageErrors = [];

const part = h.partRunner(browser, check);

async function openPage(address) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(address.startsWith('http') ? address : server.base + address);
  return page;
}

const press = h.press;

const ended = (page) => page.waitForFunction(() => Module.page.status !== null, null, { timeout: 60000 });
const messages = async (page) => (await page.textContent('#messages')).trim();
const native = (file, data = demoData) => h.runNative(['--data', data, '--replay', file]).stderr.trim();
const write = (name, text) => {
  const file = path.join(root, name);
  fs.writeFileSync(file, text);
  return file;
};

// Moves the first key event of the village walk (a held arrow) by presents.
function moveOneKey(text, by) {
  const lines = text.split('\n');
  const at = lines.findIndex((l) => /^@\d+\/\d+ press Left$/.test(l));
  const [, present, poll] = /^@(\d+)\/(\d+)/.exec(lines[at]);
  lines[at] = '@' + (Number(present) + by) + '/' + poll + ' press Left';
  return { text: lines.join('\n'), present: Number(present) };
}

let recorded = '';
let link = '';
await part('a run shared', async () => {
  const page = await openPage('/site/index.html?seed=4242');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  let presents = (await h.state(page)).presents;
  await page.click('#screen');
  await press(page, 'Enter');
  for (const key of ['Space', 'Space', 'Space', 'Space', 'Space', 'Enter', 'Space']) {
    presents = await h.waitForWait(page, presents);
    await press(page, key);
  }
  await page.waitForTimeout(300);
  await press(page, 'ArrowLeft', 600);
  await press(page, 'ArrowDown', 300);
  await press(page, 'Escape');
  await ended(page);
  check(await page.isVisible('#share-replay'), 'no Share replay at the end of the run');
  await page.click('#share-replay');
  await page.waitForSelector('#shared:not([hidden])', { timeout: 10000 });
  recorded = await page.evaluate(async () => (await fetch(document.getElementById('replay-file').href)).text());
  link = await page.inputValue('#replay-link');
  check(/^game [0-9a-f]{16}$/m.test(recorded) && /^build \S+$/m.test(recorded) && /^hashes 1 /m.test(recorded),
        'the replay\'s header and hashes: ' + recorded.slice(0, 300));
  check(link.length > 0 && link.length <= 2000 && link.includes('#replay='), 'the link (' + link.length + '): ' + link.slice(0, 120));
});

await part('the same replay opened elsewhere', async () => {
  const file = write('shared.keys', recorded);
  const said = native(file);
  check(/shared\.keys: identical to the recording \(\d+ presents\)/.test(said), 'natively: ' + said);
  const page = await openPage(link);
  await ended(page);
  const shown = await messages(page);
  check(/identical to the recording at its \d+ checkpoints/.test(shown), 'the link on another page: ' + shown);
});

await part('one key moved', async () => {
  const moved = moveOneKey(recorded, 6);
  const file = write('moved.keys', moved.text);
  const said = native(file);
  const match = /moved\.keys: differs from present (\d+) on \(scene VILLAGE, \d+:\d\d\.\d\d of game time\)/.exec(said);
  check(match && Number(match[1]) > moved.present && Number(match[1]) <= moved.present + 8,
        'natively, a key moved from present ' + moved.present + ': ' + said);
  // Dropped on a page set to go as fast as it can: the same frames, so the same verdict.
  const page = await openPage('/site/index.html?speed=0');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  await Promise.all([page.waitForNavigation(), page.setInputFiles('#open-replay', file)]);
  await ended(page);
  const shown = await messages(page);
  const onPage = /differs from present (\d+) on \(scene VILLAGE/.exec(shown);
  check(onPage && match && onPage[1] === match[1], 'the page and the native program disagree: ' + shown + ' / ' + said);

  // The link form of it: the checkpoints say where.
  const fragment = decodeURIComponent(link.split('#replay=')[1]);
  const linkText = zlib.inflateRawSync(Buffer.from(fragment, 'base64url')).toString();
  const movedLink = moveOneKey(linkText, 6).text;
  const linkFile = write('moved-link.keys', movedLink);
  const saidLink = native(linkFile);
  check(/moved-link\.keys: (matches up to checkpoint \d+ \(present \d+\), )?differs by checkpoint \d+ \(present \d+\)/.test(saidLink),
        'natively, the link with a key moved: ' + saidLink);
  const movedAddress = link.split('#')[0] + '#replay=' + zlib.deflateRawSync(movedLink).toString('base64url');
  const linked = await openPage(movedAddress);
  await ended(linked);
  const shownLink = await messages(linked);
  check(shownLink.split(': ').slice(-1)[0] === saidLink.split(': ').slice(-1)[0],
        'the moved link: the page says ' + shownLink + ', natively ' + saidLink);
});

await part('another game, another build', async () => {
  const other = {};
  for (const name of fs.readdirSync(demoData, { recursive: true })) {
    const file = path.join(demoData, name);
    if (!fs.statSync(file).isFile()) continue;
    let bytes = fs.readFileSync(file);
    if (name === 'RPG.PAL') bytes = bytes.map((v) => 63 - v);
    other[name] = new Uint8Array(bytes);
  }
  fs.writeFileSync(path.join(root, 'other.zip'), zipSync(other));
  const elsewhere = new URL(link);
  elsewhere.searchParams.set('game', '/other.zip');
  const page = await openPage(elsewhere.href);
  await ended(page);
  const refused = await messages(page);
  check(/a replay of another game/.test(refused) && (await h.state(page)).presents === 0, 'another game: ' + refused);
  const file = write('other-build.keys', recorded.replace(/^build .*$/m, 'build 0.0.1'));
  const said = native(file);
  check(/warning: .*other-build\.keys: recorded by rpg 0\.0\.1, this is rpg \S+: it may play differently/.test(said) &&
        /identical to the recording/.test(said), 'another build: ' + said);
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
server.stop();
finish();
