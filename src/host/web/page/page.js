// The page around the engine: the canvas and its scaling, the keys of the keyboard, the touch
// pad and the gamepad (all turned into KeyboardEvent codes for the engine's key map), the zip of
// the game it plays and its name, the save slots, the backlog, the settings panel the engine
// fills, and what is shown when the game ends. The engine calls Module.page.
'use strict';

(function () {
  const PICTURE_WIDTH = 320;
  const PICTURE_HEIGHT = 200;
  // Keys that belong to the browser: reload and its tools.
  const BROWSER_KEYS = new Set(['F5', 'F12']);
  // The engine's input events (web_device.cpp has the same numbers).
  const EVENT = { KEY: 0, TOUCH: 1, PAD_BUTTON: 2, PAD_AXIS: 3, PAD_GONE: 4, SAVE: 5, SETTING: 6, LOAD: 7, SETTING_KEY: 8 };
  const AXIS_MAX = 32767;
  // The game reads keys as held at its presents, so a key sent for a tap stays down this long.
  const TAP_MS = 100;
  const GAME_FOLDER = '/game';
  const STATISTICS_RULE = /^\*{10,}$/;
  // The engine's default save folder lies under its home folder; kept in the browser's storage.
  // (index.html opens the saves' store by this name.)
  const SAVE_ROOT = '/home/web_user/.local/share';
  const NOTE_MS = 2000;
  // The engine's own bounds: its largest data file is an image bank (13108615 bytes, as
  // src/images/sprite_bank.cpp has it) and a save holds at most 65536 bytes (save_store.cpp);
  // a whole game, and so its zip, is held to 128 MiB.
  const ZIP_LIMITS = { file: 13108615, total: 128 << 20 };
  const SAVE_MAX_BYTES = 65536;


  const params = new URLSearchParams(location.search);
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  // Opaque, so the compositor need not blend the picture with the page behind it; desynchronized,
  // so a new picture goes out without waiting on the page's own frames (about half the renderer's
  // work while walking).
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // The engine's picture, read by the canvas where the engine keeps it: made again only when the
  // engine's memory has grown (which moves it).
  let image = null;
  const pad = document.getElementById('pad');
  const stdout = [];
  const stderr = [];
  let layoutOptions = { scale: 0, aspect: false, scaling: 'integer' };
  let screenshots = 0;

  // --- What the engine calls ---
  const page = {
    events: [],        // {kind, code, values}, taken by the engine at its polls
    presents: 0,       // set by the engine with each picture
    waiting: false,    // true while the game blocks for a key
    firstFrameMs: null,
    status: null,      // the run's exit status once it has ended
    savePath: '',      // this game's save file, set by the engine as the run starts
    wake: null,
    // Rows first .. first + rows - 1 of the picture at offset at of the engine's memory, the ones
    // that changed: only they are put.
    show(memory, at, first, rows) {
      if (!image || image.data.buffer !== memory || image.data.byteOffset !== at) {
        image = new ImageData(new Uint8ClampedArray(memory, at, PICTURE_WIDTH * PICTURE_HEIGHT * 4), PICTURE_WIDTH);
      }
      context.putImageData(image, 0, 0, 0, first, PICTURE_WIDTH, rows);
      if (page.firstFrameMs === null) {
        page.firstFrameMs = performance.now();
        setTimeout(offerWaitingLanguages);
      }
    },
    // fullscreen: 1 asks for it, 0 not, -1 leaves the page as it is.
    setLayout(scale, aspect, fullscreen, scaling) {
      layoutOptions = { scale, aspect, scaling };
      layout();
      if (fullscreen === 1 && !document.fullscreenElement) toggleFullscreen();
    },
    // Resolved by the next event, or after ms (none when ms < 0).
    waitForKey(ms) {
      return new Promise((resolve) => {
        const done = () => {
          clearTimeout(timer);
          page.wake = null;
          resolve();
        };
        const timer = ms >= 0 ? setTimeout(done, ms) : undefined;
        page.wake = done;
        if (page.events.length) done();
      });
    },
    ended: gameEnded,
    note: showNote,
    backlogRow: addBacklogRow,
    toggleBacklog,
  };

  // The engine holds each game key while any source holds it, and repeats held buttons.
  function send(kind, code, values) {
    page.events.push({ kind, code, values });
    if (page.wake) page.wake();
  }

  // --- Keyboard ---
  // Keys go to the game, Tab too, unless one of the page's controls has the focus: there they
  // work the controls. F2 takes the focus from the game to the page's controls; Tab onto the
  // picture, or a click on it, gives the keys back to the game.
  const TO_CONTROLS_KEY = 'F2';
  const onControl = () => document.activeElement && document.activeElement !== document.body &&
                          document.activeElement !== canvas;
  const keysDown = new Set();
  window.addEventListener('keydown', (event) => {
    if (BROWSER_KEYS.has(event.code) || page.status !== null || onControl()) return;
    event.preventDefault();
    // While the title's load waits for a slot, the game is held: a key brings the list back.
    if (picking) return openSlots();
    if (event.code === TO_CONTROLS_KEY) {
      const choice = document.getElementById('language-choice');
      (choice.hidden ? document.querySelector('#legend summary') : choice.querySelector('select')).focus();
      return;
    }
    keysDown.add(event.code);
    // The machine's own typematic repeats reach the game, as in the window.
    send(EVENT.KEY, event.code, [1, event.repeat ? 1 : 0]);
  });
  window.addEventListener('keyup', (event) => {
    if (BROWSER_KEYS.has(event.code) || (onControl() && !keysDown.has(event.code))) return;
    event.preventDefault();
    keysDown.delete(event.code);
    send(EVENT.KEY, event.code, [0, 0]);
  });
  // Keys let go while the page had no focus would stay down in the game.
  window.addEventListener('blur', () => {
    for (const code of keysDown) send(EVENT.KEY, code, [0, 0]);
    keysDown.clear();
  });
  // A click or tap gives the game the keys back, inside a host site's frame as well; one on a
  // control that takes keys of its own leaves it the focus.
  document.addEventListener('pointerdown', (event) => {
    if (event.target.closest('select, summary, #upload-label, .panel')) return;
    window.focus();
    canvas.focus({ preventScroll: true });
  });

  // --- The game's text for screen readers: each page's rows, captions and the title menu ---
  // The engine hands out what it shows (Module.page.text); the live region holds the page shown
  // now, each part marked with its language, so a screen reader reads Korean as Korean.
  const TEXT = { ROW: 0, CAPTION: 1, MENU: 2 };
  const spoken = document.getElementById('spoken');
  const HANGUL = /[\u1100-\u11FF\u3131-\u318E\uAC00-\uD7A3]/;
  const LATIN = /[A-Za-z]/;

  // The text cut where its language changes: marks and blanks stay with the part before them.
  function languageParts(text) {
    const parts = [];
    let leading = '';
    for (const character of text) {
      const language = HANGUL.test(character) ? 'ko' : LATIN.test(character) ? 'en' : null;
      if (!language) {
        if (parts.length) parts[parts.length - 1].text += character;
        else leading += character;
      } else if (parts.length && parts[parts.length - 1].language === language) {
        parts[parts.length - 1].text += character;
      } else {
        parts.push({ language, text: leading + character });
        leading = '';
      }
    }
    return parts;
  }

  function spokenLine(text, tag = 'p') {
    const line = document.createElement(tag);
    const parts = languageParts(text);
    if (parts.length <= 1) {
      line.lang = parts.length ? parts[0].language : 'en';
      line.textContent = text;
      return line;
    }
    for (const part of parts) {
      const span = document.createElement('span');
      span.lang = part.language;
      span.textContent = part.text;
      line.append(span);
    }
    return line;
  }

  page.text = (kind, row, text) => {
    if (kind === TEXT.ROW) {
      if (row === 0) spoken.replaceChildren();
      spoken.append(spokenLine(text));
    } else if (kind === TEXT.CAPTION) {
      spoken.replaceChildren(spokenLine(text));
    } else if (kind === TEXT.MENU) {
      const list = document.createElement('ul');
      text.split('\n').forEach((item, index) => {
        const entry = spokenLine(item, 'li');
        if (index === row) entry.setAttribute('aria-current', 'true');
        list.append(entry);
      });
      spoken.replaceChildren(list);
    }
  };

  // --- The language of the game's lines: its own, unless the player chooses one it ships ---
  // A choice starts the game again in that language (?language=), as a recording names it once.
  const languageChoice = document.getElementById('language');
  function offerLanguages(files) {
    const codes = [...new Set(Object.keys(files).map((name) => (name.match(/^LANG\/([^/]+)\//i) || [])[1])
      .filter(Boolean))].sort();
    if (!codes.length) return;
    const names = typeof Intl.DisplayNames === 'function' ? new Intl.DisplayNames([navigator.language || 'en'], { type: 'language' }) : null;
    const browser = (navigator.languages || [navigator.language]).map((code) => code.replace('-', '_'));
    const wanted = (params.get('language') || '').replace('-', '_');
    for (const code of codes) {
      const option = document.createElement('option');
      option.value = code;
      let name = code;
      try { if (names) name = names.of(code.replace('_', '-')); } catch (error) { name = code; }
      const yours = browser.some((language) => language === code || language.split('_')[0] === code);
      option.textContent = name + (yours ? ' (your browser\'s language)' : '');
      languageChoice.append(option);
    }
    // ko_KR shows as the ko it falls back to.
    languageChoice.value = codes.includes(wanted) ? wanted : codes.includes(wanted.split('_')[0]) ? wanted.split('_')[0] : '';
    document.getElementById('language-choice').hidden = false;
  }
  // Naming the languages loads the browser's locale data, which would hold the first picture
  // back: the choice is offered once the picture is shown, or the run has ended without one.
  let languagesToOffer = null;
  function offerWaitingLanguages() {
    if (languagesToOffer) offerLanguages(languagesToOffer);
    languagesToOffer = null;
  }
  languageChoice.addEventListener('change', () => {
    const address = new URLSearchParams(location.search);
    if (languageChoice.value) address.set('language', languageChoice.value);
    else address.delete('language');
    location.search = address.toString();
  });

  // --- Touch pad, shown only where there is touch ---
  const touchDevice = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  if (touchDevice) {
    pad.hidden = false;
    stage.classList.add('touch');
  }
  pad.querySelectorAll('button[data-code]').forEach((button, number) => {
    const code = button.dataset.code;
    let downAt = 0;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      downAt = performance.now();
      send(EVENT.TOUCH, code, [1, number]);
    });
    // A quick tap still holds the key long enough for the game to see it.
    const letGo = () => {
      const left = Math.max(0, TAP_MS - (performance.now() - downAt));
      setTimeout(() => send(EVENT.TOUCH, code, [0, number]), left);
    };
    for (const type of ['pointerup', 'pointercancel']) button.addEventListener(type, letGo);
  });
  // Esc ends the game, so the pad asks first.
  const askEsc = document.getElementById('ask-esc');
  document.getElementById('pad-esc').addEventListener('click', () => { askEsc.hidden = false; });
  document.getElementById('esc-no').addEventListener('click', () => { askEsc.hidden = true; });
  document.getElementById('esc-yes').addEventListener('click', () => {
    askEsc.hidden = true;
    const number = pad.querySelectorAll('button[data-code]').length;
    send(EVENT.TOUCH, 'Escape', [1, number]);
    setTimeout(() => send(EVENT.TOUCH, 'Escape', [0, number]), TAP_MS);
  });

  // --- Gamepads: their buttons and left stick go to the engine's pad table as they change ---
  const padsSeen = new Map();  // index -> {buttons, axes} last sent
  function pollGamepads() {
    const present = new Set();
    for (const gamepad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!gamepad || !gamepad.connected) continue;
      present.add(gamepad.index);
      const seen = padsSeen.get(gamepad.index) || { buttons: [], axes: [0, 0] };
      gamepad.buttons.forEach((button, index) => {
        if (button.pressed !== !!seen.buttons[index]) {
          send(EVENT.PAD_BUTTON, '', [gamepad.index, index, button.pressed ? 1 : 0]);
        }
      });
      const axes = [0, 1].map((axis) => Math.round((gamepad.axes[axis] || 0) * AXIS_MAX));
      axes.forEach((value, axis) => {
        if (value !== seen.axes[axis]) send(EVENT.PAD_AXIS, '', [gamepad.index, axis, value]);
      });
      padsSeen.set(gamepad.index, { buttons: gamepad.buttons.map((b) => b.pressed), axes });
    }
    for (const index of padsSeen.keys()) {
      if (!present.has(index)) {
        send(EVENT.PAD_GONE, '', [index]);
        padsSeen.delete(index);
      }
    }
    if (present.size) requestAnimationFrame(pollGamepads);
    else polling = false;
  }
  // Looked at each frame only while a pad is connected, so a page without one stays idle.
  let polling = false;
  function padConnected() {
    try { localStorage.setItem(PADS_KEY, '1'); } catch { /* storage refused: looked for as before */ }
    if (!polling) {
      polling = true;
      requestAnimationFrame(pollGamepads);
    }
  }
  // The browser polls for pads 250 times a second while a page listens for one, which keeps a
  // page far from idle while nothing changes. So the page listens while a pad may come: for
  // PAD_LOOK_MS after it opens and after each click or tap on it, and always in a browser that
  // has played it with a pad.
  const PAD_LOOK_MS = 30000;
  const PADS_KEY = 'rpg-pads';
  let padLookEnd = null;
  page.lookingForPads = false;
  function padsPlayedHere() {
    try { return localStorage.getItem(PADS_KEY) === '1'; } catch { return false; }
  }
  function stopLookingForPads() {
    if (polling || padsPlayedHere()) return;
    window.removeEventListener('gamepadconnected', padConnected);
    page.lookingForPads = false;
  }
  function lookForPads() {
    window.addEventListener('gamepadconnected', padConnected);
    page.lookingForPads = true;
    clearTimeout(padLookEnd);
    padLookEnd = setTimeout(stopLookingForPads, PAD_LOOK_MS);
  }
  lookForPads();
  document.addEventListener('pointerdown', lookForPads);

  // --- Size: the largest whole factor that fits, or the 4:3 shape ---
  const PAD_GAPS = 32;
  function layout() {
    const sideways = innerWidth > innerHeight;
    const padWidth = pad.querySelector('.arrows').offsetWidth + pad.querySelector('.actions').offsetWidth;
    const width = stage.clientWidth - (touchDevice && sideways ? padWidth + PAD_GAPS : 0);
    const height = stage.clientHeight - (touchDevice && !sideways ? pad.offsetHeight + PAD_GAPS : 0);
    let w, h;
    // integer: whole factors; sharp and smooth fill what there is, smooth without the pixels' edges.
    const whole = layoutOptions.scaling === 'integer' || !layoutOptions.scaling;
    canvas.classList.toggle('smooth', layoutOptions.scaling === 'smooth');
    if (layoutOptions.aspect) {
      w = Math.min(width, (height * 4) / 3);
      h = (w * 3) / 4;
    } else {
      const fits = Math.floor(Math.min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT));
      const factor = layoutOptions.scale ? Math.min(layoutOptions.scale, Math.max(fits, 1)) : fits;
      if (factor >= 1 && whole) {
        w = PICTURE_WIDTH * factor;
        h = PICTURE_HEIGHT * factor;
      } else {
        // Smaller than the picture itself (a small phone), or not by whole factors: the shape kept.
        w = Math.min(width, (height * PICTURE_WIDTH) / PICTURE_HEIGHT);
        h = (w * PICTURE_HEIGHT) / PICTURE_WIDTH;
      }
    }
    canvas.style.width = Math.floor(w) + 'px';
    canvas.style.height = Math.floor(h) + 'px';
  }
  new ResizeObserver(layout).observe(document.body);
  layout();

  // --- Buttons ---
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('screenshot').addEventListener('click', () => {
    canvas.toBlob((blob) => download(blob, 'rpg-' + String(++screenshots).padStart(4, '0') + '.png'));
  });
  document.getElementById('again').addEventListener('click', () => location.reload());

  // --- Saves: the engine writes them in its save folder, which the browser's storage keeps ---
  let noteTimer = null;
  function showNote(text) {
    const note = document.getElementById('note');
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.hidden = true; }, NOTE_MS);
    keepSaves();
    if (page.savePath !== '') showSlots();
  }
  const keepSaves = () => new Promise((resolve) => Module.FS.syncfs(false, resolve));
  const savePath = () => slotPath(chosenSlot());
  const haveSave = () => savePath() !== '' && Module.FS.analyzePath(savePath()).exists;

  document.getElementById('save').addEventListener('click', () => send(EVENT.SAVE, '', [chosenSlot()]));
  // During play the engine loads at the top of its next frame, as the window's load keys do; at
  // the title, and once the run has ended, Load starts the game again from the save.
  document.getElementById('load').addEventListener('click', () => {
    if (!haveSave()) return showNote('NO SAVE YET');
    if (page.status === null && !page.atTitle) return send(EVENT.LOAD, '', [chosenSlot()]);
    const address = new URLSearchParams(location.search);
    address.set('load', savePath());
    location.search = address.toString();
  });
  document.getElementById('download-save').addEventListener('click', () => {
    if (!haveSave()) return showNote('NO SAVE YET');
    download(new Blob([Module.FS.readFile(savePath())]), savePath().split('/').pop());
  });
  // The label stands for the hidden file input, from the keyboard too.
  document.getElementById('upload-label').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    document.getElementById('upload-save').click();
  });
  document.getElementById('upload-save').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file || !savePath()) return;
    // Refused before it is stored: the engine would refuse it at the load anyway.
    if (file.size > SAVE_MAX_BYTES) {
      event.target.value = '';
      console.warn('rpg: ' + file.name + ': ' + file.size + ' bytes, more than ' + SAVE_MAX_BYTES + ' bytes, the most a save file holds');
      return showNote('NOT A SAVE: MORE THAN ' + SAVE_MAX_BYTES + ' BYTES');
    }
    const path = savePath();
    Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    // A save from elsewhere has no about file of this browser's.
    const about = aboutPath(chosenSlot());
    if (Module.FS.analyzePath(about).exists) Module.FS.unlink(about);
    await keepSaves();
    showNote('SAVE UPLOADED: LOAD STARTS FROM IT');
    event.target.value = '';
  });
  function enableSaves() {
    const can = page.savePath !== '';
    for (const id of ['slots-button', 'save', 'load', 'download-save', 'upload-save']) document.getElementById(id).disabled = !can;
    showSlots();
  }

  // --- Save slots: the quick slot (the engine's save.sav) and slots 1 to 9 beside it ---
  // Each shows what the engine wrote beside it (its picture of the moment, its scene and date)
  // and the game's name. The list chooses the slot the buttons use; at the title's load among
  // two or more saves it is the picker, where Esc means no save.
  const SLOTS = 10;
  const SLOT_PICTURE = { width: 80, height: 50 };
  const slotsPanel = document.getElementById('slots');
  const slotList = document.getElementById('slot-list');
  const slotsButton = document.getElementById('slots-button');
  let shownSlot = 0;
  let picking = null;  // while the title's load waits: {resolve, held}
  const chosenSlot = () => shownSlot;
  function slotPath(slot) {
    if (page.savePath === '' || slot === 0) return page.savePath;
    return page.savePath.replace(/save\.sav$/, 'save-' + slot + '.sav');
  }
  const aboutPath = (slot) => slotPath(slot).replace(/\.sav$/, '.about');
  const slotUsed = (slot) => slotPath(slot) !== '' && Module.FS.analyzePath(slotPath(slot)).exists;
  const slotName = (slot) => (slot === 0 ? 'Quick slot' : 'Slot ' + slot);

  // The about file's "name = value" lines; {} when there is none.
  function slotAbout(slot) {
    const about = {};
    if (!Module.FS.analyzePath(aboutPath(slot)).exists) return about;
    for (const line of new TextDecoder().decode(Module.FS.readFile(aboutPath(slot))).split('\n')) {
      const match = /^\s*(scene|date|picture|palette)\s*=\s*(.*?)\s*$/.exec(line);
      if (match) about[match[1]] = match[2];
    }
    return about;
  }
  const hexBytes = (hex) => Uint8Array.from(hex.match(/../g) || [], (pair) => parseInt(pair, 16));
  const eightBit = (value) => (value << 2) | (value >> 4);
  // The picture of the moment as an image address, or '' when the file has none.
  function slotPicture(about) {
    const words = (about.picture || '').split(/\s+/);
    const pixels = hexBytes(words[2] || '');
    const colours = hexBytes(about.palette || '');
    const count = SLOT_PICTURE.width * SLOT_PICTURE.height;
    if (Number(words[0]) !== SLOT_PICTURE.width || Number(words[1]) !== SLOT_PICTURE.height ||
        pixels.length !== count || colours.length !== 768) return '';
    const small = document.createElement('canvas');
    small.width = SLOT_PICTURE.width;
    small.height = SLOT_PICTURE.height;
    const drawing = small.getContext('2d');
    const picture = drawing.createImageData(SLOT_PICTURE.width, SLOT_PICTURE.height);
    for (let i = 0; i < count; ++i) {
      for (let c = 0; c < 3; ++c) picture.data[4 * i + c] = eightBit(colours[3 * pixels[i] + c]);
      picture.data[4 * i + 3] = 255;
    }
    drawing.putImageData(picture, 0, 0);
    return small.toDataURL();
  }
  // "Slot 2: VILLAGE, 2027-01-01 14:05, Game": the name a screen reader gives the slot too.
  function slotLabel(slot, about) {
    if (!slotUsed(slot)) return slotName(slot) + ': empty';
    return slotName(slot) + ': ' + (about.scene || '?') + (about.date ? ', ' + about.date : '') +
           (gameName ? ', ' + gameName : '');
  }

  function slotEntry(slot) {
    const about = slotUsed(slot) ? slotAbout(slot) : {};
    const entry = document.createElement('label');
    entry.className = 'slot';
    const choice = document.createElement('input');
    choice.type = 'radio';
    choice.name = 'slot';
    choice.value = String(slot);
    choice.checked = slot === shownSlot;
    choice.disabled = picking !== null && !slotUsed(slot);
    const image = document.createElement('img');
    image.alt = '';
    image.width = SLOT_PICTURE.width;
    image.height = SLOT_PICTURE.height;
    const source = slotPicture(about);
    if (source) image.src = source;
    else image.className = 'no-picture';
    const text = document.createElement('span');
    text.textContent = slotLabel(slot, about);
    entry.append(choice, image, text);
    return entry;
  }

  function showSlots() {
    const focused = slotList.contains(document.activeElement);
    slotList.replaceChildren(...Array.from({ length: SLOTS }, (unused, slot) => slotEntry(slot)));
    slotsButton.textContent = slotName(shownSlot);
    if (focused) slotList.querySelector('input:checked').focus();
  }

  function openSlots() {
    showSlots();
    slotsPanel.hidden = false;
    slotsButton.setAttribute('aria-expanded', 'true');
    (slotList.querySelector('input:checked') || slotList.querySelector('input:not(:disabled)')).focus();
  }
  function closeSlots() {
    slotsPanel.hidden = true;
    slotsButton.setAttribute('aria-expanded', 'false');
  }
  // While the title's load waits for a slot, the list stays open.
  slotsButton.addEventListener('click', () => (slotsPanel.hidden || picking ? openSlots() : closeSlots()));
  slotList.addEventListener('change', (event) => {
    shownSlot = Number(event.target.value);
    slotsButton.textContent = slotName(shownSlot);
  });

  // The title's load item among two or more saves: the engine waits for the choice.
  page.chooseSlot = () => new Promise((resolve) => {
    // Keys held as it opens (the Enter that chose the item) count only once let go.
    picking = { resolve, held: new Set(keysDown) };
    if (!slotUsed(shownSlot)) shownSlot = [...Array(SLOTS).keys()].find(slotUsed) ?? 0;
    document.getElementById('slots-heading').textContent = 'Load which save?';
    document.getElementById('slots-help').textContent = 'Enter or a click loads it; Esc: no save, a new game.';
    document.getElementById('no-save').hidden = false;
    openSlots();
  });
  function picked(slot) {
    const { resolve } = picking;
    picking = null;
    document.getElementById('slots-heading').textContent = 'Save slots';
    document.getElementById('slots-help').textContent = 'Save, Load, Download and Upload use the slot chosen here.';
    document.getElementById('no-save').hidden = true;
    closeSlots();
    showSlots();
    canvas.focus({ preventScroll: true });
    resolve(slot);
  }
  window.addEventListener('keyup', (event) => { if (picking) picking.held.delete(event.code); });
  slotsPanel.addEventListener('keydown', (event) => {
    if (event.code !== 'Escape' && event.code !== 'Enter' && event.code !== 'NumpadEnter') return;
    // The list's own keys: the game, which gets the focus back, must not see them.
    event.preventDefault();
    event.stopPropagation();
    if (!picking) {
      closeSlots();
      canvas.focus({ preventScroll: true });
    } else if (event.code === 'Escape') {
      picked(-1);
    } else if (!event.repeat && !picking.held.has(event.code) && event.target.name === 'slot') {
      picked(Number(event.target.value));
    }
  });
  // A click (not the arrow keys, which check a slot too) takes the slot at once in the picker.
  slotList.addEventListener('click', (event) => {
    const choice = event.target.closest('label.slot');
    if (!picking || !choice || event.detail === 0) return;
    const slot = Number(choice.querySelector('input').value);
    if (slotUsed(slot)) picked(slot);
  });
  document.getElementById('no-save').addEventListener('click', () => { if (picking) picked(-1); });
  document.getElementById('slots-close').addEventListener('click', () => (picking ? picked(-1) : closeSlots()));

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // --- Backlog: the rows and captions the engine's text tap handed out, as text ---
  const BACKLOG_ROWS = 300;
  const backlogList = document.getElementById('backlog-list');
  let lastSpeaker = '';
  function addBacklogRow(text, speaker, caption) {
    const item = document.createElement('li');
    if (caption) item.className = 'caption';
    // A speaker's name once, before the rows of a new speaker, unless the row begins with it.
    if (!caption && speaker !== lastSpeaker) {
      lastSpeaker = speaker;
      if (speaker && !text.startsWith('[' + speaker)) {
        const name = document.createElement('b');
        name.textContent = speaker + ': ';
        item.appendChild(name);
      }
    }
    item.appendChild(document.createTextNode(text));
    backlogList.appendChild(item);
    while (backlogList.children.length > BACKLOG_ROWS) backlogList.firstChild.remove();
  }
  function toggleBacklog() {
    const panel = document.getElementById('backlog');
    panel.hidden = !panel.hidden;
    if (!panel.hidden) panel.scrollTop = panel.scrollHeight;
  }
  document.getElementById('backlog-button').addEventListener('click', toggleBacklog);

  // --- Settings: the rows the engine marks for the page, kept in the browser ---
  // The engine reads them as the window reads its settings file, so the address's own win, and
  // writes each change there through its option table; the page keeps the file's text.
  const SETTINGS_FILE = '/home/web_user/.config/rpg/rpg.ini';
  const SETTINGS_KEPT = 'rpg-settings-file';
  // Kept by an earlier page as name: value pairs.
  const OLD_SETTINGS_KEPT = 'rpg-settings';
  const SETTING_KIND = { CHOICES: 0, KEY: 1 };
  const settingsRows = document.getElementById('settings-rows');
  const settingsSaid = document.getElementById('settings-said');
  const settingControls = new Map();  // name -> {control, label, kind}
  let askingKey = null;

  // A site's frame may deny the page its storage: the settings then last for the visit.
  function keptSettingsText() {
    try {
      const text = localStorage.getItem(SETTINGS_KEPT);
      if (text !== null) return text;
      const old = JSON.parse(localStorage.getItem(OLD_SETTINGS_KEPT) || '{}');
      return Object.entries(old).map(([name, value]) => name + ' = ' + value + '\n').join('');
    } catch {
      return '';
    }
  }
  function keepSettingsText(text) {
    try {
      localStorage.setItem(SETTINGS_KEPT, text);
    } catch (error) {
      console.warn('rpg: the settings are not kept in this browser (' + error.message + ')');
    }
  }
  function writeKeptSettings() {
    const text = keptSettingsText();
    if (!text) return;
    Module.FS.mkdirTree(SETTINGS_FILE.slice(0, SETTINGS_FILE.lastIndexOf('/')));
    Module.FS.writeFile(SETTINGS_FILE, text);
  }

  function showSetting(name, value) {
    const row = settingControls.get(name);
    if (!row) return;
    if (row.kind === SETTING_KIND.KEY) row.control.textContent = value || '(none)';
    else row.control.value = value;
  }

  page.settingRow = (name, label, kind, choices, value) => {
    const line = document.createElement('label');
    line.append(label + ' ');
    let control;
    if (kind === SETTING_KIND.KEY) {
      control = document.createElement('button');
      control.type = 'button';
      control.addEventListener('click', () => {
        askingKey = name;
        control.textContent = 'press the key for ' + label;
        settingsSaid.textContent = 'Esc: keep the key';
      });
      control.addEventListener('keydown', (event) => {
        if (askingKey !== name) return;
        event.preventDefault();
        event.stopPropagation();
        askingKey = null;
        settingsSaid.textContent = '';
        if (event.code === 'Escape') showSetting(name, control.dataset.value);
        else send(EVENT.SETTING_KEY, name + '=' + event.code, []);
      });
      control.addEventListener('blur', () => {
        if (askingKey === name) askingKey = null;
        showSetting(name, control.dataset.value);
      });
    } else {
      control = document.createElement('select');
      for (const choice of choices) control.add(new Option(choice, choice));
      control.addEventListener('change', () => {
        // The browser lets a page fill the screen only from the player's own click or key.
        if (name === 'fullscreen' && (control.value === 'true') !== !!document.fullscreenElement) toggleFullscreen();
        send(EVENT.SETTING, name + '=' + control.value, []);
      });
    }
    control.dataset.setting = name;
    line.append(control);
    settingsRows.append(line);
    settingControls.set(name, { control, label, kind });
    page.settingTaken(name, value, '');
  };
  // A change the engine has taken (or refused, with its words): the file it wrote is kept.
  page.settingTaken = (name, value, error) => {
    const row = settingControls.get(name);
    if (row) row.control.dataset.value = value;
    showSetting(name, value);
    if (error) settingsSaid.textContent = error;
    if (Module.FS.analyzePath(SETTINGS_FILE).exists) {
      keepSettingsText(new TextDecoder().decode(Module.FS.readFile(SETTINGS_FILE)));
    }
  };
  // The Full screen button and the browser's own way out (Esc) change the screen without the
  // row: the row follows, and the engine keeps it as if chosen there.
  function followFullscreen() {
    const row = settingControls.get('fullscreen');
    const now = String(!!document.fullscreenElement);
    if (!row || row.control.value === now) return;
    showSetting('fullscreen', now);
    if (page.status === null) send(EVENT.SETTING, 'fullscreen=' + now, []);
  }
  document.addEventListener('fullscreenchange', followFullscreen);
  document.getElementById('settings-button').addEventListener('click', () => {
    const panel = document.getElementById('settings');
    panel.hidden = !panel.hidden;
  });

  // --- The end of a run: its messages, the statistics block, the recording ---
  function gameEnded(status, recordingPath) {
    page.status = status;
    offerWaitingLanguages();
    letSleep();
    for (const id of ['save', 'load', 'download-save', 'upload-save']) document.getElementById(id).disabled = id !== 'load';
    slotsButton.disabled = false;
    document.getElementById('messages').textContent = stderr.join('\n');
    let first = -1;
    for (let i = stdout.length - 1; i >= 0 && first < 0; --i) {
      if (STATISTICS_RULE.test(stdout[i])) {
        for (let j = i - 1; j >= 0; --j) {
          if (STATISTICS_RULE.test(stdout[j])) { first = j; break; }
        }
      }
    }
    document.getElementById('statistics').textContent = first >= 0 ? stdout.slice(first).join('\n') : '';
    offerReplay(recordingPath);
    const recording = document.getElementById('recording');
    if (Module.FS && recordingPath && Module.FS.analyzePath(recordingPath).exists) {
      const blob = new Blob([Module.FS.readFile(recordingPath)], { type: 'text/plain' });
      recording.href = URL.createObjectURL(blob);
      recording.hidden = false;
    }
    document.getElementById('ended').hidden = false;
  }

  function failBeforeStart(message) {
    stderr.push('rpg: ' + message);
    gameEnded(1, '');
  }

  // --- The game: a zip of its data folder, its files at the top or in one folder ---
  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src + ' cannot be loaded'));
      document.head.appendChild(script);
    });
  }

  // The one folder every file of the zip is in ('' when they are at its top), translations
  // being LANG/CODE/ inside it.
  function commonFolder(names) {
    const first = names.find((name) => !isTranslation(name));
    if (!first || !first.includes('/')) return '';
    const top = first.split('/')[0] + '/';
    return names.every((name) => name.startsWith(top)) ? top : '';
  }

  // A translated talk script: LANG/CODE/SCENE.TLK, the one folder a game's files may have.
  function isTranslation(path) {
    return /^LANG\/[A-Za-z][A-Za-z0-9_]*\/[^/]+$/i.test(path);
  }

  // Unpacked while the engine loads, from the answer to the page's first request (index.html);
  // written into its file system once it runs.
  async function fetchGame(url, asked) {
    const answer = await asked;
    if (answer.error) throw new Error(url + ': cannot be downloaded (' + answer.error.message + ')');
    const response = answer.value;
    if (!response.ok) throw new Error(url + ': cannot be downloaded (HTTP ' + response.status + ')');
    const bytes = await downloadBounded(url, response);
    let files;
    try {
      files = await unzip(bytes, ZIP_LIMITS);
    } catch (error) {
      throw new Error(url + (error.beyondLimits ? ': ' + error.message : ': not a zip file (' + error.message + ')'));
    }
    const names = Object.keys(files).filter((name) => !name.endsWith('/'));
    const top = commonFolder(names);
    const game = { files: {}, folder: top ? top.slice(0, -1) : zipName(url) };
    for (const name of names) {
      const path = name.slice(top.length);
      if (path.includes('/') && !isTranslation(path)) throw new Error(url + ': ' + name + ' is in a folder of its own; the game\'s files belong together');
      if (['', '.', '..'].includes(path.split('/').pop())) throw new Error(url + ': \'' + name + '\' is not a file name');
      game.files[path] = files[name];
    }
    return game;
  }

  // A body of a stated length past the limit is refused before it is read, and one within it is
  // read whole (the browser holds a body to its stated length); a body of no stated length is
  // read piece by piece and stopped once it passes the limit.
  async function downloadBounded(url, response) {
    const limit = ZIP_LIMITS.total;
    const tooLarge = () => new Error(url + ': more than ' + limit + ' bytes, the most a game\'s zip may be');
    const stated = response.headers.get('Content-Length');
    if (stated !== null && Number(stated) > limit) throw tooLarge();
    if (stated !== null || !response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const pieces = [];
    let length = 0;
    for (;;) {
      let piece;
      try {
        piece = await reader.read();
      } catch (error) {
        throw new Error(url + ': cannot be downloaded (' + error.message + ')');
      }
      if (piece.done) break;
      length += piece.value.length;
      if (length > limit) {
        reader.cancel();
        throw tooLarge();
      }
      pieces.push(piece.value);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  function writeGame(game) {
    Module.FS.mkdir(GAME_FOLDER);
    for (const [path, bytes] of Object.entries(game.files)) {
      if (path.includes('/')) Module.FS.mkdirTree(GAME_FOLDER + '/' + path.slice(0, path.lastIndexOf('/')));
      Module.FS.writeFile(GAME_FOLDER + '/' + path, bytes);
    }
    return GAME_FOLDER;
  }

  // --- Shared replays: the run's recording as a file or a link, and a replay opened to check ---
  // The recording is the replay: its hash of every present lets a replay say where it differs.
  // A link holds it in its fragment, with hashes only at checkpoints, when it fits.
  const LINK_LIMIT = 2000;
  const MOST_CHECKPOINTS = 16;
  const REPLAY_FRAGMENT = '#replay=';
  const LINK_REPLAY_PATH = '/replay.keys';
  const OPENED_REPLAY_PATH = SAVE_ROOT + '/opened-replay.keys';

  async function deflated(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  async function inflated(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream).text();
  }
  const base64url = (bytes) => btoa(String.fromCharCode(...bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  const fromBase64url = (text) => Uint8Array.from(atob(text.replace(/-/g, '+').replace(/_/g, '/')), (c) => c.charCodeAt(0));

  // Every present's hash from the recording's "hashes FIRST HASH[*COUNT] ..." lines.
  function presentHashes(lines) {
    const hashes = [];
    for (const line of lines) {
      const words = line.trim().split(/\s+/);
      if (words[0] !== 'hashes') continue;
      for (const token of words.slice(2)) {
        const [hash, count] = token.split('*');
        for (let i = 0; i < (count ? Number(count) : 1); ++i) hashes.push(hash);
      }
    }
    return hashes;
  }

  // The link's replay: the recording without its hash lines, with count checkpoints spread
  // evenly up to the last present.
  function linkText(lines, hashes, count) {
    const kept = lines.filter((line) => !/^\s*(hashes\s|#)/.test(line) && line.trim() !== '');
    for (let i = 1; i <= count; ++i) {
      const present = Math.max(1, Math.round((hashes.length * i) / count));
      if (i > 1 && present <= Math.round((hashes.length * (i - 1)) / count)) continue;
      kept.push('checkpoint ' + present + ' ' + hashes[present - 1]);
    }
    return kept.join('\n') + '\n';
  }

  // The address of this game's page with the replay in its fragment, or '' when it cannot fit.
  async function replayLink(text) {
    const lines = text.split('\n');
    const hashes = presentHashes(lines);
    if (!hashes.length) return '';
    const base = location.href.split('#')[0];
    for (let count = Math.min(MOST_CHECKPOINTS, hashes.length); count >= 1; count = Math.floor(count / 2)) {
      const link = base + REPLAY_FRAGMENT + base64url(await deflated(linkText(lines, hashes, count)));
      if (link.length <= LINK_LIMIT) return link;
    }
    return '';
  }

  async function shareReplay(recordingPath) {
    const text = new TextDecoder().decode(Module.FS.readFile(recordingPath));
    const file = document.getElementById('replay-file');
    file.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    file.hidden = false;
    const link = await replayLink(text);
    const field = document.getElementById('replay-link');
    const said = document.getElementById('share-note');
    field.hidden = !link;
    field.value = link;
    if (!link) {
      said.textContent = 'Too long for a link of ' + LINK_LIMIT + ' characters: share the file.';
    } else {
      field.select();
      said.textContent = await navigator.clipboard.writeText(link).then(() => 'The link is copied.', () => '');
    }
    document.getElementById('shared').hidden = false;
  }

  function offerReplay(recordingPath) {
    const button = document.getElementById('share-replay');
    button.hidden = !(Module.FS && recordingPath && Module.FS.analyzePath(recordingPath).exists);
    button.onclick = () => shareReplay(recordingPath).catch((error) => showNote('NO REPLAY: ' + error.message));
  }

  // A replay opened as a file: kept in the browser's storage over the reload that plays it.
  async function openReplay(file) {
    if (!file || !Module.FS) return;
    Module.FS.writeFile(OPENED_REPLAY_PATH, new Uint8Array(await file.arrayBuffer()));
    await keepSaves();
    const address = new URLSearchParams(location.search);
    address.delete('load');
    address.set('replay', OPENED_REPLAY_PATH);
    location.href = location.pathname + '?' + address.toString();
  }
  document.getElementById('open-replay').addEventListener('change', (event) => openReplay(event.target.files[0]));
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    openReplay(event.dataTransfer.files[0]);
  });

  // What the engine is given: the address's parameters, the page's recording always on (so any
  // run can be shared), and a replay from the address's fragment.
  async function engineQuery() {
    const query = new URLSearchParams(location.search);
    if (!query.has('record')) query.set('record', '1');
    // A replay opened as a file is named as a link's is, for the messages.
    if (query.get('replay') === OPENED_REPLAY_PATH && Module.FS.analyzePath(OPENED_REPLAY_PATH).exists) {
      Module.FS.writeFile(LINK_REPLAY_PATH, Module.FS.readFile(OPENED_REPLAY_PATH));
      query.set('replay', LINK_REPLAY_PATH);
    }
    if (location.hash.startsWith(REPLAY_FRAGMENT)) {
      let text;
      try {
        text = await inflated(fromBase64url(location.hash.slice(REPLAY_FRAGMENT.length)));
      } catch (error) {
        throw new Error('the replay in the address is damaged (' + error.message + ')');
      }
      Module.FS.writeFile(LINK_REPLAY_PATH, text);
      query.set('replay', LINK_REPLAY_PATH);
    }
    return query.toString();
  }

  // --- Offline: a service worker keeps the page, the engine and the game for the next visit ---
  let offlineWorker = null;
  let everythingLoaded = false;

  // A new build may take over only once this page has every file it needs from its own build.
  function offerTakeOver() {
    if (everythingLoaded && offlineWorker && offlineWorker.waiting) offlineWorker.waiting.postMessage({ takeOver: true });
  }

  // With the page loaded, the server is asked for a new build: its worker installs beside this one.
  function lookForNewBuild() {
    if (!everythingLoaded || !offlineWorker) return;
    offerTakeOver();
    offlineWorker.update().catch((error) => console.warn('rpg: no new build looked for (' + error.message + ')'));
  }

  function pageLoaded() {
    everythingLoaded = true;
    lookForNewBuild();
  }

  async function keepForOffline() {
    try {
      if (servedAsFile || !navigator.serviceWorker) return;
      offlineWorker = await navigator.serviceWorker.register('service-worker.js');
      offlineWorker.addEventListener('updatefound', () => {
        const coming = offlineWorker.installing;
        coming.addEventListener('statechange', () => { if (coming.state === 'installed') offerTakeOver(); });
      });
      lookForNewBuild();
      // The game came before the worker on a first visit: the worker fetches it again to keep it.
      const ready = await navigator.serviceWorker.ready;
      ready.active.postMessage({ keep: new URL(gameUrl, location.href).href });
    } catch (error) {
      // Some sites' frames, and browsers set to keep nothing, refuse workers: the page plays on
      // as a page, online.
      console.warn('rpg: the page is not kept for offline play (' + error.message + ')');
    }
  }

  // --- The screen kept awake while the game runs, and taken again when the tab comes back ---
  let wakeLock = null;
  let askingWake = false;
  async function keepAwake() {
    if (askingWake || wakeLock || page.status !== null || document.visibilityState !== 'visible') return;
    if (!navigator.wakeLock) return;
    askingWake = true;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch {
      // Refused (a frame without the permission, a saving mode): the game plays on regardless.
    }
    askingWake = false;
    if (page.status !== null) letSleep();
  }
  function letSleep() {
    if (wakeLock) wakeLock.release().catch(() => {});
    wakeLock = null;
  }
  document.addEventListener('visibilitychange', () => {
    if (everythingLoaded) keepAwake();
  });

  async function start() {
    // The saves are read from the browser's store while the game is still unpacking.
    Module.FS.mkdirTree(SAVE_ROOT);
    const savesStore = Module.FS.filesystems.IDBFS;
    Module.FS.mount(savesStore, {}, SAVE_ROOT);
    const savesRead = window.pageStart.saves.then((opened) => {
      // The store index.html opened serves only as the engine's file system would have made it.
      const same = opened && opened.version === savesStore.DB_VERSION && opened.objectStoreNames.contains(savesStore.DB_STORE_NAME);
      if (same && !savesStore.dbs[SAVE_ROOT]) savesStore.dbs[SAVE_ROOT] = opened;
      else if (opened) opened.close();
      return new Promise((resolve) => Module.FS.syncfs(true, resolve));
    });
    let folder;
    try {
      const game = await gameFetched;
      folder = writeGame(game);
      languagesToOffer = game.files;
    } catch (error) {
      failBeforeStart(error.message);
      return;
    }
    await savesRead;
    let query;
    try {
      query = await engineQuery();
    } catch (error) {
      failBeforeStart(error.message);
      return;
    }
    canvas.focus({ preventScroll: true });
    writeKeptSettings();
    page.engineQuery = query;
    Module.callMain([page.engineQuery, folder]);
    // The save folder is known once the run has started and stays until it ends.
    if (page.status === null) enableSaves();
    pageLoaded();
    keepAwake();
  }

  // --- What the page is: the game's name, from its game file, else its folder's ---
  const GAME_FILE = 'GAME.TXT';
  const NAME_LINE = /^\s*name\s*=\s*(.*?)\s*$/;

  function zipName(url) {
    const last = new URL(url, location.href).pathname.split('/').pop();
    return decodeURIComponent(last).replace(/\.zip$/i, '');
  }

  // The game file is UTF-8 text of key = value lines; only its name matters here.
  function gameFileName(files) {
    const file = Object.keys(files).find((name) => name.toUpperCase() === GAME_FILE);
    if (!file) return '';
    for (const line of new TextDecoder().decode(files[file]).split(/\r?\n/)) {
      if (/^\s*#/.test(line)) continue;
      const match = NAME_LINE.exec(line);
      if (match && match[1]) return match[1];
    }
    return '';
  }

  // The page's title, and beside each save in the slot list.
  let gameName = '';
  function showGameName(game) {
    const name = gameFileName(game.files) || game.folder;
    gameName = name;
    if (!name) return;
    document.title = name;
    document.getElementById('game-name').textContent = name;
  }

  const { servedAsFile, gameUrl } = window.pageStart;
  const gameFetched = servedAsFile ? null : fetchGame(gameUrl, window.pageStart.game);
  if (gameFetched) gameFetched.then(showGameName, () => {});

  // The engine's code, compiled while the page's scripts load, made an instance of for rpg.js.
  function instantiateEngine(imports, receive) {
    window.pageStart.engine
      .then((compiled) => {
        if (compiled.error) throw compiled.error;
        return WebAssembly.instantiate(compiled.value, imports).then((instance) => [instance, compiled.value]);
      })
      .then(([instance, compiled]) => receive(instance, compiled),
            (error) => failBeforeStart('rpg.wasm: ' + error.message + (error instanceof WebAssembly.CompileError
              ? ' (the engine needs a browser with WebAssembly SIMD)' : '')));
    return {};
  }

  window.Module = {
    page,
    print: (line) => { stdout.push(line); console.log(line); },
    printErr: (line) => { stderr.push(line); console.warn(line); },
    instantiateWasm: instantiateEngine,
    onRuntimeInitialized: start,
  };
  if (servedAsFile) document.getElementById('served-as-file').hidden = false;
  else loadScript('rpg.js').catch((error) => failBeforeStart(error.message));
  keepForOffline();
})();
