// The page in headless Chromium, over http: the demo played with real key events, its canvas at
// every wait and during a walk against the native program's frames of the same moments (a replay
// of the page's own recording), save slots (loaded during play and from the title), the backlog
// as text and settings kept over a reload, a second game from a zip, the messages of bad zips and
// of an engine the browser cannot compile, the touch pad and a gamepad.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { zipSync } from 'fflate';
import * as h from './lib/harness.mjs';

const playwright = await h.requirements();
const { check, finish } = h.checker();
const root = h.scratchFolder();
const server = await h.serve(root);
const browser = await h.launch(playwright);
const demoData = path.join(h.env.native, 'data');
let pageErrors = [];
fs.mkdirSync(path.join(root, 'empty-data'));

async function openPage(query, contextOptions = {}, initScript = null, address = '/site/index.html') {
  const context = await browser.newContext(contextOptions);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(server.base + address + query);
  return page;
}

const press = h.press;

// A recording's key events without their moments or the 0xE0 prefix bytes of the cursor keys.
function keyEvents(text) {
  return text.split('\n').filter((l) => /(press|release) /.test(l) && !/ 0x60$/.test(l))
    .map((l) => l.replace(/^@\S+ /, ''));
}

// Replays a recording natively and compares each capture with its frame.
const compareWithReplay = (page, name, text, labels, data = demoData) =>
  h.compareWithReplay({ page, check, root, base: server.base, data, name, text, labels });

const part = h.partRunner(browser, check);

// --- The demo: title, opening, village walk, Esc; recorded and replayed natively ---
await part('the demo', async () => {
  const page = await openPage('?record=1&seed=4242');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  const labels = ['title'];
  await h.capture(page, 'title');
  // The title menu, its picture unchanged and no key down, sleeps until a key comes: soon no
  // present comes for half a second.
  let resting = false;
  for (let tries = 0; tries < 10 && !resting; ++tries) {
    const before = (await h.state(page)).presents;
    await page.waitForTimeout(500);
    resting = (await h.state(page)).presents === before;
  }
  check(resting, 'the title goes on presenting with no key: ' + (await h.state(page)).presents + ' presents');
  let presents = (await h.state(page)).presents;
  await press(page, 'Enter');
  // The opening's pages, its caption, the village's arrival.
  const keys = ['Space', 'Space', 'Space', 'Space', 'Space', 'Enter', 'Space'];
  for (let i = 0; i < keys.length; ++i) {
    presents = await h.waitForWait(page, presents);
    labels.push('wait ' + (i + 1));
    await h.capture(page, 'wait ' + (i + 1));
    await press(page, keys[i]);
  }
  // A walk in the village: the canvas taken while the keys are held.
  await page.waitForTimeout(300);
  for (const [key, ms] of [['ArrowLeft', 700], ['ArrowDown', 400], ['ArrowRight', 300]]) {
    await page.keyboard.down(key);
    for (let t = 0; t < ms; t += 150) {
      await page.waitForTimeout(150);
      labels.push(key + ' ' + t);
      await h.capture(page, key + ' ' + t);
    }
    await page.keyboard.up(key);
  }
  const walked = await h.state(page);
  check(walked.presents > presents + 60, 'the village runs: only ' + (walked.presents - presents) + ' presents while walking');
  check(!(await page.evaluate(() => window.scrollY || document.scrollingElement.scrollTop)), 'the keys scrolled the page');
  await press(page, 'Escape');
  await page.waitForFunction(() => Module.page.status !== null, null, { timeout: 10000 });
  check((await h.state(page)).status === 0, 'the game did not end with status 0 after Esc');
  const shown = await page.textContent('#statistics');
  check(/^\*+\nsecond : [\d.]+\nframe  : [\d.]+\nsec\/frame : [\d.]+\nframe\/sec : [\d.]+\n\*+$/.test(shown),
        'the statistics block on the page: ' + JSON.stringify(shown));
  check(await page.isVisible('#ended #again'), 'no play-again button');
  check(await page.isVisible('#recording'), 'the recording is not offered');
  const text = await page.evaluate(async () => (await fetch(document.getElementById('recording').href)).text());
  check(/^seed 4242$/m.test(text) && /^@wait press Space$/m.test(text), 'the recording: ' + text.slice(0, 200));
  await compareWithReplay(page, 'demo', text, labels);
  await page.click('#again');
  await page.waitForFunction(() => Module.page && Module.page.presents >= 1 && Module.page.status === null, null, { timeout: 20000 });
  check(true, 'play again starts a new run');
  await page.context().close();
});

// --- A second game: the demo with a palette of its own, packed by rpgkit pack, and zipped with
// its files in one folder ---
await part('a second game', async () => {
  const secondData = path.join(root, 'second-data');
  fs.mkdirSync(secondData);
  const inFolder = {};
  for (const name of fs.readdirSync(demoData, { recursive: true })) {
    if (fs.statSync(path.join(demoData, name)).isDirectory()) {
      fs.mkdirSync(path.join(secondData, name), { recursive: true });
      continue;
    }
    let bytes = fs.readFileSync(path.join(demoData, name));
    if (name === 'RPG.PAL') bytes = bytes.map((v) => 63 - v);
    fs.writeFileSync(path.join(secondData, name), bytes);
    inFolder['second/' + name] = new Uint8Array(bytes);
  }
  fs.writeFileSync(path.join(root, 'in-folder.zip'), zipSync(inFolder));
  const rpgkit = path.join(h.env.native, 'tools/rpgkit');
  const packed = spawnSync(rpgkit, ['pack', secondData, '-o', path.join(root, 'second.zip')], { encoding: 'utf8' });
  check(packed.status === 0, 'rpgkit pack: ' + packed.stderr);
  const refused = spawnSync(rpgkit, ['pack', path.join(root, 'empty-data'), '-o', path.join(root, 'no.zip')],
                            { encoding: 'utf8' });
  check(refused.status === 1 && /has no RPG\.PAL, which the game reads at start-up/.test(refused.stderr) &&
        !fs.existsSync(path.join(root, 'no.zip')), 'rpgkit pack of a folder without a game: ' + refused.stderr);
  for (const zip of ['second.zip', 'in-folder.zip']) {
    const page = await openPage('?record=1&game=/' + zip);
    await page.waitForFunction(() => Module.page.presents >= 1 || Module.page.status !== null, null, { timeout: 20000 });
    await h.capture(page, 'title');
    const presents = (await h.state(page)).presents;
    await press(page, 'Enter');
    await h.waitForWait(page, presents);
    await h.capture(page, 'first wait');
    await compareWithReplay(page, 'replay-' + zip, await h.recording(page), ['title', 'first wait'], secondData);
    await page.context().close();
  }
});

// --- Bad games: the same messages the native program prints ---
await part('bad games', async () => {
  fs.writeFileSync(path.join(root, 'bad.zip'), 'this is no zip');
  fs.writeFileSync(path.join(root, 'empty.zip'), zipSync({ 'game/README.txt': new TextEncoder().encode('hi') }));
  // Zips larger than a game may be, refused from their directory before a byte is unpacked;
  // one whose directory understates an entry, stopped as it passes the stated size.
  const zeros = (n) => new Uint8Array(n);
  fs.writeFileSync(path.join(root, 'big-file.zip'), zipSync({ 'TILE.SPR': zeros(20000000) }));
  const many = {};
  for (let i = 0; i < 11; ++i) many['F' + i + '.SPR'] = zeros(13000000);
  fs.writeFileSync(path.join(root, 'big-game.zip'), zipSync(many));
  const lying = Buffer.from(zipSync({ 'A.TLK': zeros(1000000) }));
  const central = lying.indexOf(Buffer.from([0x50, 0x4b, 0x01, 0x02]));
  lying.writeUInt32LE(100, 22);           // the local header's size
  lying.writeUInt32LE(100, central + 24); // the directory's
  fs.writeFileSync(path.join(root, 'lying.zip'), lying);
  fs.writeFileSync(path.join(root, 'dots.zip'), zipSync({ '..': zeros(4) }));
  const damaged = Buffer.from(zipSync({ 'A.TLK': new TextEncoder().encode('a line, '.repeat(100)) }));
  damaged.fill(0xff, 30 + 5, 30 + 5 + 8);  // the deflated bytes just past the local header and name
  fs.writeFileSync(path.join(root, 'damaged.zip'), damaged);
  const empty = path.join(root, 'empty-data');
  const native = h.runNative(['--data', empty]).stderr.trim();
  const cases = [
    ['/bad.zip', /^rpg: \/bad\.zip: not a zip file/],
    ['/missing.zip', /^rpg: \/missing\.zip: cannot be downloaded \(HTTP 404\)$/],
    ['/big-file.zip', /^rpg: \/big-file\.zip: TILE\.SPR: 20000000 bytes, more than 13108615, the most a file of a game holds$/],
    ['/big-game.zip', /^rpg: \/big-game\.zip: its files unpack to more than 134217728 bytes, the most a game holds$/],
    ['/lying.zip', /^rpg: \/lying\.zip: A\.TLK unpacks to more than the 100 bytes its directory gives$/],
    ['/dots.zip', /^rpg: \/dots\.zip: '\.\.' is not a file name$/],
    ['/damaged.zip', /^rpg: \/damaged\.zip: not a zip file \(A\.TLK is damaged\)$/],
    // The program's own words, with the page's data folder where the native run named its own.
    ['/empty.zip', new RegExp('^' + native.split(empty).join('/game').replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '$')],
  ];
  for (const [zip, message] of cases) {
    const page = await openPage('?game=' + zip);
    await page.waitForFunction(() => Module.page.status !== null, null, { timeout: 20000 });
    const shown = (await page.textContent('#messages')).trim();
    check(message.test(shown), zip + ': the page says ' + JSON.stringify(shown) + ', not ' + message);
    check(await page.isVisible('#messages'), zip + ': the message is not shown');
    await page.context().close();
  }
  check(native.startsWith('rpg: '), 'the native message for a folder without a game: ' + native);
  // An engine the browser cannot compile (as one without WebAssembly SIMD cannot) says what it needs.
  const context = await browser.newContext();
  await context.route('**/rpg.wasm', (route) => route.fulfill({ body: 'no engine', contentType: 'application/wasm' }));
  const page = await context.newPage();
  await page.goto(server.base + '/site/index.html');
  await page.waitForFunction(() => Module.page.status !== null, null, { timeout: 20000 });
  const shown = (await page.textContent('#messages')).trim();
  check(/^rpg: rpg\.wasm: .+ \(the engine needs a browser with WebAssembly SIMD\)$/.test(shown),
        'an engine that does not compile: the page says ' + JSON.stringify(shown));
  await context.close();
});

// --- The touch pad: shown on touch devices only; taps are keys; Esc asks first ---
await part('the touch pad', async () => {
  const desktop = await openPage('');
  check(await desktop.isHidden('#pad'), 'the touch pad shows without touch');
  await desktop.context().close();

  const page = await openPage('?record=1', { hasTouch: true, isMobile: true, viewport: { width: 400, height: 700 } });
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  check(await page.isVisible('#pad'), 'no touch pad on a touch device');
  let presents = (await h.state(page)).presents;
  await page.tap('#pad button[data-code="Enter"]');
  presents = await h.waitForWait(page, presents);
  await page.tap('#pad button[data-code="Space"]');
  await h.waitForWait(page, presents);
  await page.tap('#pad-esc');
  check(await page.isVisible('#ask-esc'), 'Esc on the pad does not ask');
  await page.tap('#esc-no');
  check(await page.isHidden('#ask-esc'), 'the question stays after "go on"');
  await page.tap('#pad-esc');
  await page.tap('#esc-yes');
  await page.waitForTimeout(200);
  await page.waitForFunction(() => /release Esc/.test(new TextDecoder().decode(Module.FS.readFile('/recording.keys'))),
                             null, { timeout: 5000 }).catch(() => {});
  const events = keyEvents(await h.recording(page));
  const expected = ['press Enter', 'release Enter', 'press Space', 'release Space', 'press Esc', 'release Esc'];
  check(JSON.stringify(events) === JSON.stringify(expected), 'the taps as keys: ' + JSON.stringify(events));
  const box = await page.locator('#screen').boundingBox();
  check(box.width <= 400 && box.width >= 320 && Math.abs(box.width / box.height - 1.6) < 0.01,
        'the picture on an upright phone: ' + JSON.stringify(box));
  await page.context().close();
});

// --- Saves: the save button, the browser's storage, Load, and a save file down and up again ---
await part('saves', async () => {
  const page = await openPage('?record=1');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  check(await page.isEnabled('#save'), 'the save button is off while the game runs');
  let presents = (await h.state(page)).presents;
  await press(page, 'Enter');
  for (const key of ['Space', 'Space', 'Space', 'Space', 'Space', 'Enter']) {
    presents = await h.waitForWait(page, presents);
    await press(page, key);
  }
  presents = await h.waitForWait(page, presents);
  await press(page, 'Space');
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(400);
  await page.keyboard.up('ArrowLeft');
  await page.click('#save');
  await page.waitForFunction(() => /SAVED/.test(document.getElementById('note').textContent), null, { timeout: 10000 });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-save')]);
  const saved = fs.readFileSync(await download.path());
  const savedFile = path.join(root, 'downloaded.sav');
  fs.writeFileSync(savedFile, saved);
  check(download.suggestedFilename() === 'save.sav' && saved.length > 0, 'the downloaded save: ' + saved.length + ' bytes');
  // At the title Load starts again from the save, kept in the browser's storage over the reload.
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.page.atTitle, null, { timeout: 20000 });
  await Promise.all([page.waitForNavigation(), page.click('#load')]);
  await page.waitForFunction(() => window.Module && Module.page.presents >= 1, null, { timeout: 20000 });
  check(/[?&]load=/.test(page.url()), 'Load did not start from the save: ' + page.url());
  await h.capture(page, 'loaded');
  // A key the game ignores, so the replay runs on past the moment taken.
  await press(page, 'F1');
  await page.waitForTimeout(100);
  const loadedRecording = await h.recording(page);
  check(!/press Enter/.test(loadedRecording.split('\n').slice(0, 6).join('\n')), 'a loaded run went through the title');
  await compareWithReplay(page, 'loaded', loadedRecording, ['loaded']);
  await page.context().close();

  // A fresh browser: the save file uploaded, then Load.
  const fresh = await openPage('?record=1');
  await fresh.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  await fresh.setInputFiles('#upload-save', savedFile);
  await fresh.waitForFunction(() => /UPLOADED/.test(document.getElementById('note').textContent), null, { timeout: 10000 });
  await fresh.waitForFunction(() => Module.page.atTitle, null, { timeout: 20000 });
  await Promise.all([fresh.waitForNavigation(), fresh.click('#load')]);
  await fresh.waitForFunction(() => window.Module && Module.page.presents >= 1, null, { timeout: 20000 });
  await h.capture(fresh, 'uploaded');
  await press(fresh, 'F1');
  await fresh.waitForTimeout(100);
  await compareWithReplay(fresh, 'uploaded', await h.recording(fresh), ['uploaded']);
  const [again] = await Promise.all([fresh.waitForEvent('download'), fresh.click('#download-save')]);
  check(fs.readFileSync(await again.path()).equals(saved), 'the uploaded save is not the downloaded one');
  // A file larger than any save is refused before it is stored: the save stays.
  const huge = path.join(root, 'huge.sav');
  fs.writeFileSync(huge, Buffer.alloc(100000));
  await fresh.setInputFiles('#upload-save', huge);
  await fresh.waitForFunction(() => /NOT A SAVE/.test(document.getElementById('note').textContent), null, { timeout: 10000 });
  const [kept] = await Promise.all([fresh.waitForEvent('download'), fresh.click('#download-save')]);
  check(fs.readFileSync(await kept.path()).equals(saved), 'an oversize upload replaced the save');
});

// --- Save slots, the backlog as text, and settings kept over a reload ---
// The slot list chooses the slot the buttons use.
async function chooseSlot(page, slot) {
  await page.click('#slots-button');
  await page.check('#slot-list input[value="' + slot + '"]');
  await page.click('#slots-close');
}
const noted = (page, pattern) => page.waitForFunction((text) => new RegExp(text).test(document.getElementById('note').textContent),
                                                     pattern, { timeout: 10000 });
// A run's frames after present `after`, up to its next key event, replayed natively: [hash, ...].
function framesAfter(text, after, name) {
  const file = path.join(root, name + '.keys');
  fs.writeFileSync(file, text);
  const run = h.runNative(['--data', demoData, '--replay', file, '--hash']);
  const next = text.split('\n').map((line) => /^@(\d+)\/\d+ (press|release) /.exec(line))
    .filter((match) => match && Number(match[1]) > after).map((match) => Number(match[1]))[0] ?? Infinity;
  return run.stdout.split('\n').map((line) => /^frame (\d+) ([0-9a-f]{16})$/.exec(line))
    .filter((match) => match && Number(match[1]) > after && Number(match[1]) <= next).map((match) => match[2]);
}
function sameFramesAfter(check, one, two, what) {
  const count = Math.min(one.length, two.length);
  const differing = one.slice(0, count).findIndex((hash, i) => hash !== two[i]);
  check(count >= 30 && differing < 0, what + ': ' + count + ' frames compared, the first differing ' + differing);
}

await part('slots, backlog and settings', async () => {
  const page = await openPage('?record=1&seed=77');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  let presents = (await h.state(page)).presents;
  await press(page, 'Enter');
  for (const key of ['Space', 'Space', 'Space', 'Space', 'Space', 'Enter']) {
    presents = await h.waitForWait(page, presents);
    await press(page, key);
  }
  presents = await h.waitForWait(page, presents);
  await press(page, 'Space');
  // The opening's rows in the order they were typed, with their speakers, and its caption.
  const rows = await page.$$eval('#backlog-list li', (items) => items.map((item) => item.textContent));
  const opening = ['바람이 잔잔한 어느 봄날 아침.', 'One calm morning in spring,', 'a traveller came down the old road.',
                   '숲을 지나면 바람 마을이 나온다.', 'Past these woods lies Baram village.', '작은 가게 주인도 마을로 돌아가는 길.',
                   '[가나] 어머, 여행자님이시네요?', 'Oh! A traveller, on this old road?'];
  check(JSON.stringify(rows.slice(0, opening.length)) === JSON.stringify(opening), 'the backlog: ' + JSON.stringify(rows.slice(0, 9)));
  check(rows.includes('제1장 바람 마을 Baram Village'), 'the caption is not in the backlog');
  // The backlog key of the settings (F7) shows it and hides it, and never reaches the game.
  await press(page, 'F7');
  check(await page.isVisible('#backlog'), 'the backlog key does not show it');
  await page.click('#backlog-button');
  check(!await page.isVisible('#backlog'), 'the backlog button does not hide it');

  // Three slots: each save goes into the slot chosen, a step apart.
  for (const slot of ['1', '2', '3']) {
    await chooseSlot(page, slot);
    await page.click('#save');
    await noted(page, 'SAVED');
    await page.evaluate(() => { document.getElementById('note').textContent = ''; });
    await page.waitForTimeout(1000);
    await page.focus('#screen');
    await page.keyboard.down('ArrowLeft');
    await page.waitForTimeout(300);
    await page.keyboard.up('ArrowLeft');
  }
  // Each slot with its picture, scene, date and the game's name, named so for screen readers.
  await page.click('#slots-button');
  const entries = await page.$$eval('#slot-list label', (labels) => labels.map((label) =>
    ({ text: label.textContent, picture: label.querySelector('img').src.startsWith('data:image/png') })));
  check(entries[0].text === 'Quick slot: empty' && !entries[0].picture && entries[4].text === 'Slot 4: empty',
        'the empty slots: ' + JSON.stringify([entries[0], entries[4]]));
  check([1, 2, 3].every((slot) => entries[slot].picture &&
                        new RegExp('^Slot ' + slot + ': VILLAGE, \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d, Baram Village$').test(entries[slot].text)),
        'the slots saved: ' + JSON.stringify(entries.slice(1, 4)));
  check(await page.getByRole('radio', { name: /^Slot 2: VILLAGE, .*Baram Village$/ }).count() === 1,
        'slot 2 has no accessible name');
  // Chosen from the keyboard: the arrows move, Esc closes the list and gives the game its keys.
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Escape');
  check(await page.textContent('#slots-button') === 'Slot 2' && !await page.isVisible('#slots'),
        'the keyboard did not choose slot 2: ' + await page.textContent('#slots-button'));
  const slotBytes = (slot) => page.evaluate((n) => Array.from(Module.FS.readFile(Module.page.savePath.replace(/save\.sav$/, 'save-' + n + '.sav')))
    .map((byte) => byte.toString(16).padStart(2, '0')).join(''), slot);
  const second = await slotBytes(2);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-save')]);
  check(download.suggestedFilename() === 'save-2.sav' &&
        fs.readFileSync(await download.path()).toString('hex') === second, 'slot 2 downloaded: ' + download.suggestedFilename());

  // Load during play: at the next frame top, in the same run, recorded with the save's bytes.
  const address = page.url();
  await page.click('#load');
  await noted(page, 'LOADED');
  await page.focus('#screen');
  await page.waitForTimeout(1000);
  await press(page, 'F1');
  const played = await h.recording(page);
  check(page.url() === address, 'Load during play started the page again: ' + page.url());
  const load = /^@(\d+)\/\d+ load ([0-9a-f]+)$/m.exec(played);
  const save = /^@(\d+)\/\d+ save slot 2$/m.exec(played);
  check(load && load[2] === second && save, 'the load is not recorded with slot 2\'s bytes');
  if (load && save) {
    sameFramesAfter(check, framesAfter(played, Number(save[1]), 'saving'), framesAfter(played, Number(load[1]), 'loading'),
                    'after the load during play');
  }

  // From the title: its load item opens the slot list over three saves, the Enter that chose the
  // item chooses nothing there; Down and Enter take slot 2. The game is held meanwhile, so the
  // keys there are pressed without waiting for its frames.
  const fromTitle = async () => {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.page.atTitle, null, { timeout: 20000 });
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await page.waitForFunction(() => !document.getElementById('slots').hidden, null, { timeout: 10000 });
  };
  await fromTitle();
  check(await page.textContent('#slots-heading') === 'Load which save?' &&
        await page.isDisabled('#slot-list input[value="0"]') && await page.evaluate(() => document.activeElement.value) === '1',
        'the title\'s picker: ' + await page.evaluate(() => document.activeElement.value));
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('slots').hidden, null, { timeout: 10000 });
  await page.waitForTimeout(1000);
  await press(page, 'F1');
  const titled = await h.recording(page);
  const loaded = /^loaded menu ([0-9a-f]+)$/m.exec(titled);
  const chose = [...titled.matchAll(/^@(\d+)\/\d+ press Enter$/gm)].pop();
  check(loaded && loaded[1] === second && chose, 'the title\'s load did not take slot 2');
  if (loaded && chose && save) {
    sameFramesAfter(check, framesAfter(played, Number(save[1]), 'saving'), framesAfter(titled, Number(chose[1]), 'titled'),
                    'after the load from the title');
  }
  // A click on a slot there loads it at once.
  await fromTitle();
  await page.click('#slot-list label:has(input[value="3"])');
  await page.waitForFunction(() => /^loaded /m.test(new TextDecoder().decode(Module.FS.readFile('/recording.keys'))), null,
                             { timeout: 10000 });
  const clicked = /^loaded menu ([0-9a-f]+)$/m.exec(await h.recording(page));
  check(clicked && clicked[1] === await slotBytes(3), 'a click in the title\'s picker did not load slot 3');
  // Esc there means no save: a new game.
  await fromTitle();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('slots').hidden, null, { timeout: 10000 });
  await h.waitForWait(page, (await h.state(page)).presents);
  check(/^loaded none$/m.test(await h.recording(page)), 'Esc in the title\'s picker loaded a save');

  // A setting and a binding chosen on the page are kept over a reload and taken by the engine.
  await page.click('#settings-button');
  await page.selectOption('select[data-setting="text-speed"]', 'instant');
  await page.click('button[data-setting="key-up"]');
  check(await page.textContent('button[data-setting="key-up"]') === 'press the key for Up', 'the key row does not ask for the key');
  await page.keyboard.press('KeyW');
  await page.waitForFunction(() => document.querySelector('button[data-setting="key-up"]').textContent === 'W', null, { timeout: 10000 });
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.page.atTitle, null, { timeout: 20000 });
  check(await page.inputValue('select[data-setting="text-speed"]') === 'instant', 'the text speed was not kept over the reload');
  check(await page.textContent('button[data-setting="key-up"]') === 'W', 'the binding was not kept over the reload');
  await page.focus('#screen');
  await press(page, 'KeyW');
  const bound = await h.recording(page);
  check(/^@\S+ press Up$/m.test(bound) && !/press W$/m.test(bound), 'W does not give Up: ' + keyEvents(bound).join(', '));
});

// --- The picture's size, the buttons, and the game inside a host site's frame ---
await part('layout and frame', async () => {
  const size = async (page) => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return [canvas.clientWidth, canvas.clientHeight, canvas.width, canvas.height];
  });
  const page = await openPage('', { viewport: { width: 1280, height: 720 } });
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  check(JSON.stringify(await size(page)) === '[960,600,320,200]', 'whole factor 3 at 1280 x 720: ' + await size(page));
  await page.setViewportSize({ width: 700, height: 500 });
  await page.waitForFunction(() => document.getElementById('screen').clientWidth === 640, null, { timeout: 5000 })
    .catch(() => {});
  check(JSON.stringify(await size(page)) === '[640,400,320,200]', 'whole factor 2 after a resize to 700 x 500: ' + await size(page));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
  const shot = fs.readFileSync(await download.path());
  check(download.suggestedFilename() === 'rpg-0001.png' && shot.subarray(1, 4).toString() === 'PNG',
        'the screenshot button: ' + download.suggestedFilename());
  // The settings' Fullscreen row follows the Full screen button and the way out of it, and the
  // engine keeps what it shows.
  const fullscreenRow = async (value) => page.waitForFunction((v) => {
    const row = document.querySelector('select[data-setting="fullscreen"]');
    return row.value === v && row.dataset.value === v && !!document.fullscreenElement === (v === 'true');
  }, value, { timeout: 10000 }).then(() => true, () => false);
  await page.click('#fullscreen');
  check(await fullscreenRow('true'), 'the Fullscreen row did not follow the Full screen button');
  await page.evaluate(() => document.exitFullscreen());
  check(await fullscreenRow('false'), 'the Fullscreen row did not follow the page leaving fullscreen');
  await page.context().close();

  const wide = await openPage('?aspect=1', { viewport: { width: 1280, height: 720 } });
  await wide.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  const [w, hgt] = await size(wide);
  check(Math.abs(w / hgt - 4 / 3) < 0.01 && hgt > 600, 'the 4:3 shape with aspect=1: ' + w + ' x ' + hgt);
  await wide.context().close();

  // A host site's page with the game in a frame: a click on the frame gives the game the keys.
  fs.writeFileSync(path.join(root, 'host.html'),
                   '<!DOCTYPE html><p>a game site</p><iframe src="/site/index.html?record=1" width="700" height="500"></iframe>');
  const host = await openPage('', {}, null, '/host.html');
  const frame = host.frames().find((f) => f.url().includes('/site/'));
  await frame.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  await host.click('iframe');
  await host.keyboard.down('Enter');
  await host.waitForTimeout(80);
  await host.keyboard.up('Enter');
  await frame.waitForFunction(() => Module.page.waiting, null, { timeout: 20000 }).catch(() => {});
  const keys = keyEvents(await h.recording(frame));
  check(keys[0] === 'press Enter', 'keys in the frame after a click: ' + JSON.stringify(keys));
});

// --- A gamepad, faked in the page: buttons and stick as keys, held buttons repeat ---
await part('a gamepad', async () => {
  const fakePad = () => {
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
    window.fakePad = { index: 0, connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
    navigator.getGamepads = () => [window.fakePad];
    addEventListener('load', () => dispatchEvent(Object.assign(new Event('gamepadconnected'), { gamepad: window.fakePad })));
  };
  const page = await openPage('?record=1', {}, fakePad);
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  const set = (what) => page.evaluate((w) => {
    for (const [i, down] of w.buttons || []) window.fakePad.buttons[i].pressed = down;
    if (w.axes) window.fakePad.axes = w.axes;
  }, what);
  await set({ buttons: [[0, true]] });          // A held: Space, then its repeats
  await page.waitForTimeout(1000);
  await set({ buttons: [[0, false]] });
  await set({ axes: [0.2, 0, 0, 0] });          // inside the dead zone: nothing
  await page.waitForTimeout(150);
  await set({ axes: [-0.9, 0, 0, 0] });         // the stick left: Left
  await page.waitForTimeout(150);
  await set({ axes: [0, 0, 0, 0], buttons: [[14, true]] });  // the d-pad left too
  await page.waitForTimeout(150);
  await set({ buttons: [[14, false]] });
  await page.waitForTimeout(150);
  const presents = (await h.state(page)).presents;
  await set({ buttons: [[2, true]] });          // X: Enter, leaving the title
  await page.waitForTimeout(150);
  await set({ buttons: [[2, false]] });
  await h.waitForWait(page, presents);
  await set({ buttons: [[8, true]] });          // Back alone: nothing
  await page.waitForTimeout(150);
  await set({ buttons: [[9, true]] });          // with Start: Esc
  await page.waitForTimeout(150);
  await set({ buttons: [[8, false], [9, false]] });
  await page.waitForFunction(() => /release Esc/.test(new TextDecoder().decode(Module.FS.readFile('/recording.keys'))),
                             null, { timeout: 5000 }).catch(() => {});
  const lines = keyEvents(await h.recording(page));
  const spaces = lines.filter((l) => l === 'press Space').length;
  check(spaces >= 4 && spaces <= 8, 'A held for 1 s pressed Space ' + spaces + ' times: ' + JSON.stringify(lines));
  const rest = lines.filter((l) => l !== 'press Space');
  const expected = ['release Space', 'press Left', 'release Left', 'press Enter', 'release Enter', 'press Esc', 'release Esc'];
  check(JSON.stringify(rest) === JSON.stringify(expected), 'the pad as keys: ' + JSON.stringify(rest));
  await page.context().close();
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
server.stop();
finish();
