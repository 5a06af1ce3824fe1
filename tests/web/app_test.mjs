// The page as an app in headless Chromium: it names its game (the game file's name line, else the
// folder's) and shows a legend of the controls; opened from the disk it says how to serve it; a
// page sent to another game downloads only that game, stored or deflated.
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
const pageErrors = [];

async function openPage(address, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.goto(address.startsWith('file:') ? address : server.base + address);
  return { page, requests };
}

const part = h.partRunner(browser, check);

// The demo with a game file of its own in place of the demo's, zipped with its files at the top
// (stored, with level 0).
function zipOfDemo(extra, options = {}) {
  const files = {};
  for (const name of fs.readdirSync(demoData, { recursive: true })) {
    if (name.toUpperCase() === 'GAME.TXT') continue;
    if (fs.statSync(path.join(demoData, name)).isFile()) files[name] = new Uint8Array(fs.readFileSync(path.join(demoData, name)));
  }
  return zipSync(Object.assign(files, extra), options);
}
const text = (s) => new TextEncoder().encode(s);

await part('the name and the legend', async () => {
  fs.writeFileSync(path.join(root, 'named.zip'),
                   zipOfDemo({ 'GAME.TXT': text('# my game\r\n\r\nversion = 2\r\n  name =  Forest of Söl  \r\n') }));
  fs.writeFileSync(path.join(root, 'nameless.zip'), zipOfDemo({ 'game.txt': text('# name = not this\nname =\n') }, { level: 0 }));
  // The site's own game, its files in the folder "demo", and named by its game file if it has one.
  const demoFile = fs.readdirSync(demoData).find((n) => n.toUpperCase() === 'GAME.TXT');
  const demoLine = demoFile && /^\s*name\s*=\s*(.*?)\s*$/m.exec(fs.readFileSync(path.join(demoData, demoFile), 'utf8'));
  const cases = [
    ['', demoLine && demoLine[1] ? demoLine[1] : 'demo'],
    ['?game=/named.zip', 'Forest of Söl'],
    ['?game=/nameless.zip', 'nameless'],           // no name in the game file: the zip's own name
  ];
  for (const [query, name] of cases) {
    const { page, requests } = await openPage('/site/index.html' + query);
    await page.waitForFunction(() => Module.page.presents >= 1 || Module.page.status !== null, null, { timeout: 20000 });
    check((await page.title()) === name, query + ': the title is ' + JSON.stringify(await page.title()) + ', not ' + name);
    check((await page.textContent('h1')) === name, query + ': the heading is ' + JSON.stringify(await page.textContent('h1')));
    if (query) {
      check(!requests.some((p) => p.endsWith('/game.zip')), query + ': the demo was downloaded too: ' + requests.join(' '));
    }
    await page.context().close();
  }

  const { page } = await openPage('/site/index.html');
  await page.waitForFunction(() => Module.page.presents >= 1, null, { timeout: 20000 });
  check(await page.isHidden('#legend table'), 'the legend is open before it is asked for');
  const before = await page.evaluate(() => document.getElementById('screen').clientWidth);
  await page.click('#legend summary');
  check(await page.isVisible('#legend table'), 'the legend does not open');
  const legend = await page.textContent('#legend');
  for (const word of ['arrow keys', 'Space', 'Enter', 'Backspace', 'Esc', 'd-pad', 'Back and Start', 'asks first']) {
    check(legend.includes(word), 'the legend does not mention ' + word);
  }
  check(await page.evaluate(() => document.getElementById('screen').clientWidth) === before,
        'the open legend changes the picture\'s size');
  // The keys still reach the game with the legend open.
  const presents = (await h.state(page)).presents;
  await page.click('#screen');
  await h.press(page, 'Enter');
  await h.waitForWait(page, presents);
  await page.click('#legend summary');
  check(await page.isHidden('#legend table'), 'the legend does not close');
});

await part('opened from the disk', async () => {
  const { page, requests } = await openPage('file://' + path.join(h.env.web, 'site/index.html'));
  await page.waitForTimeout(500);
  check(await page.isVisible('#served-as-file'), 'no message on a page opened from the disk');
  const message = await page.textContent('#served-as-file');
  check(/served over http/.test(message) && /python3 -m http\.server/.test(message), 'the message: ' + message);
  check(!requests.some((p) => /rpg\.js$/.test(p)), 'the engine was still started: ' + requests.join(' '));
  check(await page.evaluate(() => Module.page.status === null), 'the page reports an ended run');
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
server.stop();
finish();
