// The page for a player who cannot see the picture, in headless Chromium: the live region holds
// each page of the game's text as it is shown, each part marked with its language, and the title
// menu with its selection; the language chosen on the page shows the game's lines in it; every
// control is named and reachable from the keyboard while Tab stays a key of the game.
import * as h from './lib/harness.mjs';

const playwright = await h.requirements();
const { check, finish } = h.checker();
const root = h.scratchFolder();
const server = await h.serve(root);
const browser = await h.launch(playwright);
const pageErrors = [];
const HANGUL = /[\u1100-\u11FF\u3131-\u318E\uAC00-\uD7A3]/;

async function openPage(query) {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.goto(server.base + '/site/index.html' + query);
  await page.waitForFunction(() => Module.page && Module.page.presents >= 1, null, { timeout: 20000 });
  return page;
}

const part = h.partRunner(browser, check);

// A key held until the engine took it, as a hand holds it.
async function press(page, key) {
  const before = (await h.state(page)).presents;
  await page.keyboard.down(key);
  await page.waitForFunction((n) => Module.page.events.length === 0 &&
                                    (Module.page.presents > n || Module.page.status !== null),
                             before, { timeout: 5000, polling: 10 }).catch(() => {});
  await page.keyboard.up(key);
}

// What the live region holds: each line's text and its parts' languages.
const spoken = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#spoken p, #spoken li')].map((line) => ({
    text: line.textContent,
    languages: line.lang ? [line.lang] : [...line.querySelectorAll('span')].map((span) => span.lang),
    current: line.getAttribute('aria-current') === 'true',
  })));

function same(got, want, what) {
  const shown = JSON.stringify(got.map((l) => [l.text, l.languages.join('+')]));
  const wanted = JSON.stringify(want);
  check(shown === wanted, what + ': the live region holds ' + shown + ', not ' + wanted);
}

// Plays from the title menu through the first pages of the opening; the live region at each wait.
async function pagesOfTheOpening(page, count) {
  const pages = [];
  let presents = (await h.state(page)).presents;
  await press(page, 'Enter');
  for (let i = 0; i < count; ++i) {
    presents = await h.waitForWait(page, presents);
    pages.push(await spoken(page));
    await press(page, i === 5 ? 'Enter' : 'Space');  // the sixth wait is the caption's
  }
  return pages;
}

await part('the live region', async () => {
  const page = await openPage('');
  check(await page.getAttribute('#spoken', 'aria-live') === 'polite', 'the region is not live');
  const menu = await spoken(page);
  same(menu, [['새 게임 시작', 'ko'], ['불러오기', 'ko'], ['종료하기', 'ko']], 'the title menu');
  check(menu.length === 3 && menu[0].current && !menu[1].current, 'the selection is not marked');
  await press(page, 'ArrowDown');
  await page.waitForFunction(() => document.querySelectorAll('#spoken li')[1]?.getAttribute('aria-current') === 'true',
                             null, { timeout: 5000 }).catch(() => {});
  check((await spoken(page))[1].current, 'the new selection is not marked');
  await press(page, 'ArrowUp');
  const pages = await pagesOfTheOpening(page, 6);
  same(pages[0], [['바람이 잔잔한 어느 봄날 아침.', 'ko'], ['One calm morning in spring,', 'en'],
                  ['a traveller came down the old road.', 'en']], 'the first page');
  same(pages[1], [['숲을 지나면 바람 마을이 나온다.', 'ko'], ['Past these woods lies Baram village.', 'en'],
                  ['작은 가게 주인도 마을로 돌아가는 길.', 'ko']], 'the second page');
  same(pages[2], [['[가나] 어머, 여행자님이시네요?', 'ko'], ['Oh! A traveller, on this old road?', 'en'],
                  ['마을까지 같이 가요. 거의 다 왔어요.', 'ko']], 'the third page, a speaker\'s');
  same(pages[5], [['제1장 바람 마을 Baram Village', 'ko+en']], 'the caption');
});

await part('the English demo chosen on the page', async () => {
  const page = await openPage('');
  check(await page.isVisible('#language-choice'), 'no language selector for a game with translations');
  const offered = await page.$$eval('#language option', (options) => options.map((o) => o.value));
  check(JSON.stringify(offered) === JSON.stringify(['', 'en', 'ko']), 'the languages offered: ' + offered);
  await Promise.all([page.waitForNavigation(), page.selectOption('#language', 'en')]);
  check(new URL(page.url()).searchParams.get('language') === 'en', 'the choice is not in the address: ' + page.url());
  await page.waitForFunction(() => Module.page && Module.page.presents >= 1, null, { timeout: 20000 });
  check(await page.inputValue('#language') === 'en', 'the selector does not show the choice');
  const pages = await pagesOfTheOpening(page, 7);
  for (const lines of pages) {
    for (const line of lines) {
      // The names of the speakers with portraits stay Hangul: the game draws one only for them.
      const words = line.text.replace(/^\[[^\]]*\]/, '');
      check(!HANGUL.test(words), 'a Korean line in the English demo: ' + line.text);
      check(line.languages.at(-1) === 'en', 'an English line not marked as English: ' + JSON.stringify(line));
    }
  }
  same(pages[0], [['The wind was soft and still.', 'en'], ['One calm morning in spring,', 'en'],
                  ['a traveller came down the old road.', 'en']], 'the English first page');
  same(pages[5], [['Chapter 1: Baram Village', 'en']], 'the English caption');
});

await part('the keyboard', async () => {
  const page = await openPage('');
  await page.focus('#screen');
  const before = (await h.state(page)).presents;
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'screen', 'Tab took the focus from the game');
  await page.waitForTimeout(100);
  check((await h.state(page)).presents > before, 'the game stopped');
  await page.keyboard.press('F2');
  check(await page.evaluate(() => document.activeElement.id) === 'language', 'F2 does not lead to the page\'s controls');
  const reached = new Set();
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
  }
  for (const id of ['fullscreen', 'screenshot', 'upload-label', 'screen']) {
    check(reached.has(id), id + ' is not reached by Tab: ' + [...reached].join(' '));
  }
  const nameless = await page.evaluate(() => [...document.querySelectorAll('button, select, summary, [role=button], canvas')]
    .filter((e) => !(e.getAttribute('aria-label') || e.textContent.trim() || (e.labels && e.labels.length)))
    .map((e) => e.outerHTML.slice(0, 60)));
  check(nameless.length === 0, 'controls without a name: ' + nameless.join(' '));
});

check(pageErrors.length === 0, 'errors in the page: ' + pageErrors.join('; '));
await browser.close();
server.stop();
finish();
