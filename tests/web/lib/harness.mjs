// What the browser tests and the page benchmark share: the built site served over http from a
// scratch folder, headless Chromium driven by playwright-core, the native program for the frames
// to compare with, and the page's state (Module.page) read in the page.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = '/usr/bin/chromium';
export const env = {
  source: process.env.RPG_SOURCE_DIR,
  web: process.env.RPG_WEB_DIR,
  native: process.env.RPG_BINARY_DIR,
};

// Everything the tests need, each named when it is missing: a test that cannot run fails.
export async function requirements() {
  const missing = [];
  for (const [name, value] of Object.entries(env)) if (!value) missing.push('the variable for ' + name);
  const files = [
    [CHROMIUM, 'Debian package chromium (scripts/setup.sh)'],
    [path.join(env.web || '', 'site/index.html'), 'the site (make web)'],
    [path.join(env.native || '', 'rpg'), 'the native program (make build)'],
    [path.join(env.native || '', 'data/RPG.PAL'), 'the demo data (make build)'],
  ];
  for (const [file, what] of files) if (!fs.existsSync(file)) missing.push(file + ': ' + what);
  let playwright = null;
  try {
    playwright = await import('playwright-core');
  } catch {
    missing.push('npm package playwright-core (npm ci, which make web runs)');
  }
  if (!spawnSync('python3', ['--version']).stdout) missing.push('python3, for the http server');
  if (missing.length) {
    console.log('FAIL: cannot run the browser test; missing:\n  ' + missing.join('\n  '));
    process.exit(1);
  }
  return playwright;
}

export function scratchFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rpg-web-'));
  process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// A static server on a free port of the loopback address, for root (the site is root/site).
export async function serve(root) {
  fs.symlinkSync(path.join(env.web, 'site'), path.join(root, 'site'));
  return serveFolder(root);
}

// A static server of folder, on port (0: a free one), until stop().
export async function serveFolder(folder, port = 0) {
  const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '-d', folder],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  process.on('exit', () => server.kill());
  const chosen = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /port (\d+)/.exec(text);
      if (match) resolve(Number(match[1]));
    });
    server.on('exit', () => reject(new Error('the http server stopped: ' + text)));
  });
  const stopped = new Promise((resolve) => server.on('exit', resolve));
  return { base: 'http://127.0.0.1:' + chosen, port: chosen, stop: () => { server.kill(); return stopped; } };
}

export async function launch(playwright) {
  return playwright.chromium.launch({ executablePath: CHROMIUM, headless: true });
}

// The native program, headless; returns its status and output.
export function runNative(args) {
  const result = spawnSync(path.join(env.native, 'rpg'), ['--headless', ...args], { encoding: 'utf8' });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

export const state = (page) => page.evaluate(() => {
  const p = window.Module && window.Module.page;
  return p ? { presents: p.presents, waiting: p.waiting, status: p.status, firstFrameMs: p.firstFrameMs } : null;
});

// Polls until the game blocks for a key after more than `after` presents.
// Fails at once, with the page's messages, when the run ends instead.
export async function waitForWait(page, after, timeout = 20000) {
  await page.waitForFunction((n) => (Module.page.waiting && Module.page.presents > n) || Module.page.status !== null,
                             after, { timeout, polling: 20 });
  const now = await state(page);
  if (now.status !== null) {
    throw new Error('the run ended (status ' + now.status + '): ' + (await page.textContent('#messages')));
  }
  return now.presents;
}

// A key held as long as a finger holds it (the game reads keys as held, once a present). On a
// busy machine the engine may not have polled yet, and a press and a release let in at one poll
// are never seen as held: the key stays down until the engine took it and drew a frame.
export async function press(page, key, holdMs = 80) {
  const before = (await state(page)).presents;
  await page.keyboard.down(key);
  await page.waitForTimeout(holdMs);
  await page.waitForFunction((n) => Module.page.events.length === 0 &&
                                    (Module.page.presents > n || Module.page.status !== null),
                             before, { timeout: 5000, polling: 10 }).catch(() => {});
  await page.keyboard.up(key);
}

// The picture on the canvas with its present number, taken at one moment and kept in the page.
export function capture(page, label) {
  return page.evaluate((name) => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    window.captures = window.captures || {};
    window.captures[name] = { presents: Module.page.presents, pixels };
    return Module.page.presents;
  }, label);
}

// How many pixels of a kept capture differ from a PNG the server has.
export function differingPixels(page, label, pngUrl) {
  return page.evaluate(async ([name, url]) => {
    const response = await fetch(url);
    if (!response.ok) return 'no frame at ' + url;
    const bitmap = await createImageBitmap(await response.blob(),
                                           { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(320, 200);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const expected = context.getImageData(0, 0, 320, 200).data;
    const shown = window.captures[name].pixels;
    let differing = 0;
    for (let i = 0; i < expected.length; i += 4) {
      if (expected[i] !== shown[i] || expected[i + 1] !== shown[i + 1] || expected[i + 2] !== shown[i + 2]) ++differing;
    }
    return differing;
  }, [label, pngUrl]);
}

// The page's recording so far, from the engine's file system.
export function recording(page) {
  return page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/recording.keys')));
}

// Checks, counted; the summary line is the last thing printed.
// One part of a test: an exception fails it and the next part still runs, in fresh contexts.
export function partRunner(browser, check) {
  return async function part(name, body) {
    try {
      await body();
    } catch (error) {
      check(false, name + ': ' + error.message.split('\n')[0]);
    }
    for (const context of browser.contexts()) await context.close();
  };
}

export function checker() {
  let passed = 0;
  let failed = 0;
  return {
    check(ok, what) {
      if (ok) ++passed;
      else {
        ++failed;
        console.log('FAIL: ' + what);
      }
    },
    finish() {
      console.log(passed + ' passed, ' + failed + ' failed');
      process.exit(failed ? 1 : 0);
    },
  };
}

// Replays a page's recording natively, writes the frames of the captures named by labels into
// root/name, and checks each capture against its frame.
export async function compareWithReplay({ page, check, root, base, data, name, text, labels }) {
  const folder = path.join(root, name);
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'recording.keys'), text);
  const numbers = await page.evaluate((names) => names.map((n) => window.captures[n].presents), labels);
  const run = runNative(['--data', data, '--replay', path.join(folder, 'recording.keys'),
                         '--frames', folder, '--shot', numbers.join(',')]);
  check(run.status === 0 || run.status === 3, name + ': the replay ended with ' + run.status + ': ' + run.stderr);
  for (let i = 0; i < labels.length; ++i) {
    const png = '/' + name + '/frame-' + String(numbers[i]).padStart(6, '0') + '.png';
    const differing = await differingPixels(page, labels[i], base + png);
    check(differing === 0, name + ': ' + labels[i] + ' (present ' + numbers[i] + '): ' + differing + ' pixels differ' +
          (typeof differing === 'string' ? ' (the replay said: ' + run.stderr.trim() + ')' : ''));
  }
}
