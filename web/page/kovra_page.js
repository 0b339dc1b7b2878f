// The page of KOVRA: one run of the program at a time, in a module made afresh for each run,
// its screen on the canvas, the page's keys and clicks queued for it. Everything the page
// reads comes from its own folder; files opened from the disk stay in the page.
'use strict';

const BUNDLED_INPUTS = ['102400Z.50R', '010500Z.50R', '010512Z.50R', '011000Z.50R',
                        '011500Z.50R'];
const FOLDER = '/kovra';
// The keys that go to the program rather than to the browser (besides printable ones).
const PROGRAM_KEYS = new Set(['Enter', 'Backspace', 'Escape', 'Tab', 'ArrowUp', 'ArrowDown',
  'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F1',
  'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10']);

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const inputChoice = document.getElementById('input');
const schemeChoice = document.getElementById('scheme');
const statusLine = document.getElementById('status');
const printoutPlace = document.getElementById('printout');
const pagesButton = document.getElementById('pages-button');
const pagesPlace = document.getElementById('pages');

// What the page keeps between runs, and what the tests read.
const page = {
  run: null,          // the current run: {module}
  events: [],         // queued for the current run
  waits: 0,           // waits of the current run so far
  ended: null,        // its exit status once it has ended
  shown: 0,           // pictures put on the canvas
  ownFiles: new Map(),  // name -> bytes of the files opened from the disk
  printout: null,     // bytes of KOVRA.PRN
  log: [],
};
window.kovraPage = page;

// A name the page takes for an input file: a plain file name ending in .50R.
function inputFileName(name) {
  return /^[A-Za-z0-9_.-]{1,64}$/.test(name) && /\.50r$/i.test(name);
}

function say(text) {
  statusLine.textContent = text;
}

function addInputChoice(name, label) {
  for (const option of inputChoice.options) {
    if (option.value === name) {
      option.textContent = label;
      return;
    }
  }
  const option = document.createElement('option');
  option.value = name;
  option.textContent = label;
  inputChoice.append(option);
}

// The stage fills the window below the controls (the printout's pages lie below it); the
// screen is the largest 4:3 picture that fits the stage, its pixels stretched to it sharply.
function fitCanvas() {
  const stage = document.getElementById('stage');
  const controls = document.getElementById('controls');
  stage.style.height = Math.max(window.innerHeight - controls.offsetHeight, 240) + 'px';
  let width = stage.clientWidth;
  let height = Math.floor(width * 3 / 4);
  if (height > stage.clientHeight) {
    height = stage.clientHeight;
    width = Math.floor(height * 4 / 3);
  }
  canvas.style.width = Math.max(width, 320) + 'px';
  canvas.style.height = Math.max(height, 240) + 'px';
}

function show(rgba, width, height) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  page.shown += 1;
}

function offerPrintout(module) {
  let bytes;
  try {
    bytes = module.FS.readFile(FOLDER + '/KOVRA.PRN');
  } catch (missing) {
    return;
  }
  if (bytes.length === 0 || (page.printout && page.printout.length === bytes.length)) {
    return;
  }
  page.printout = bytes;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = 'KOVRA.PRN';
  link.id = 'printout-link';
  link.textContent = `Save the printout (KOVRA.PRN, ${bytes.length} bytes)`;
  printoutPlace.replaceChildren(link);
  pagesButton.disabled = false;
}

// A module of the program: the bundled folder is its current folder, with the files opened
// from the disk in it. prepare(module) runs before the program does.
function makeModule(settings, prepare) {
  return createKovra(Object.assign({
    print: (line) => { page.log.push(line); console.log(line); },
    printErr: (line) => { page.log.push(line); console.warn(line); },
    onRuntimeInitialized() {
      const FS = this.FS;
      for (const [name, bytes] of page.ownFiles) {
        FS.writeFile(FOLDER + '/' + name, bytes);
      }
      FS.chdir(FOLDER);
      prepare(this);
    },
  }, settings));
}

// A new run with the chosen input file offered at the file question and the chosen scheme.
function start() {
  page.events.push({stop: true});  // an earlier run ends at its next wait slice
  const events = [];
  const run = {module: null};
  page.run = run;
  page.events = events;
  page.waits = 0;
  page.ended = null;
  page.printout = null;
  printoutPlace.textContent = 'No printout yet';
  pagesButton.disabled = true;
  pagesPlace.replaceChildren();
  const input = inputChoice.value;
  const scheme = schemeChoice.value;
  say(`Running ${input}, ${scheme} scheme`);
  const current = () => page.run === run;
  makeModule({
    arguments: ['--scheme', scheme],
    kovraShow: (rgba, width, height) => { if (current()) show(rgba, width, height); },
    kovraNextEvent: () => events.shift() || null,
    kovraWait: () => {
      if (!current()) return;
      page.waits += 1;
      offerPrintout(run.module);
    },
    kovraEnded: (status) => {
      if (!current()) return;
      page.ended = status;
      offerPrintout(run.module);
      say(`The run of ${input} ended (status ${status}). Start again to run once more.`);
    },
  }, (it) => {
    run.module = it;
    it.FS.writeFile(FOLDER + '/file2', `"${input}",0\r\n`);
  });
  canvas.focus();
}

// Opening a .50R from the disk: a plain file name, kept in the page for every run.
document.getElementById('own').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  const name = file.name;
  if (!inputFileName(name)) {
    say(`${name}: not taken: a KOVRA input file is named like 102400Z.50R ` +
        '(letters, digits, "_", "-" and "." only)');
    return;
  }
  page.ownFiles.set(name, new Uint8Array(await file.arrayBuffer()));
  addInputChoice(name, `${name} (yours)`);
  inputChoice.value = name;
  say(`${name} is in the page; Start again to run it`);
});

async function showPrintoutPages() {
  const bytes = page.printout;
  if (!bytes) return;
  pagesPlace.replaceChildren();
  const pictures = [];
  const renderer = await makeModule({
    noInitialRun: true,
    kovraPrintoutPage: (dots, width, height) => {
      const sheet = document.createElement('canvas');
      sheet.width = width;
      sheet.height = height;
      const picture = new ImageData(width, height);
      for (let i = 0; i < dots.length; i += 1) {
        const value = dots[i] ? 0 : 255;
        picture.data[4 * i] = value;
        picture.data[4 * i + 1] = value;
        picture.data[4 * i + 2] = value;
        picture.data[4 * i + 3] = 255;
      }
      sheet.getContext('2d').putImageData(picture, 0, 0);
      pictures.push(sheet);
    },
  }, (it) => { it.FS.writeFile(FOLDER + '/KOVRA.PRN', bytes); });
  const pages = renderer.ccall('kovra_printout_pages', 'number', [], []);
  if (pages < 0) {
    say('The printout could not be drawn: ' + page.log[page.log.length - 1]);
    return;
  }
  pictures.forEach((sheet, n) => {
    sheet.toBlob((blob) => {
      const url = URL.createObjectURL(blob);
      const item = document.createElement('div');
      const image = document.createElement('img');
      image.src = url;
      image.alt = `printout page ${n + 1}`;
      const link = document.createElement('a');
      link.href = url;
      link.download = `KOVRA-page-${n + 1}.png`;
      link.textContent = `Save page ${n + 1} (PNG)`;
      item.append(image, link);
      pagesPlace.append(item);
    }, 'image/png');
  });
}

// The model's own cost, as bench/model measures it natively: ?bench=N runs it N times.
async function bench(runs) {
  say(`Timing ${runs} model runs...`);
  const module = await makeModule({noInitialRun: true}, () => {});
  const ms = module.ccall('kovra_bench_model', 'number', ['string', 'number'],
                          ['102400Z.50R', runs]);
  page.bench = ms;
  say(`A 36-hour run of the classic scheme took ${ms.toFixed(3)} ms (mean of ${runs})`);
}

document.addEventListener('keydown', (event) => {
  const target = event.target;
  if (target instanceof HTMLSelectElement || target instanceof HTMLInputElement ||
      target instanceof HTMLButtonElement || event.ctrlKey || event.altKey || event.metaKey) {
    return;
  }
  const key = event.key;
  const printable = key.length === 1 && key >= ' ' && key <= '~';
  if (!printable && !PROGRAM_KEYS.has(key)) return;
  event.preventDefault();
  page.events.push({key});
});

// A click on the screen: the screen pixel under its centre, as the window picks it.
canvas.addEventListener('mousedown', (event) => {
  if (event.button !== 0) return;
  const box = canvas.getBoundingClientRect();
  const dx = Math.floor(event.clientX - box.left);
  const dy = Math.floor(event.clientY - box.top);
  if (dx < 0 || dy < 0 || dx >= box.width || dy >= box.height) return;
  page.events.push({x: Math.floor((2 * dx + 1) * canvas.width / (2 * box.width)),
                    y: Math.floor((2 * dy + 1) * canvas.height / (2 * box.height))});
  canvas.focus();
});

pagesButton.addEventListener('click', showPrintoutPages);
document.getElementById('start').addEventListener('click', start);
window.addEventListener('resize', fitCanvas);
// The controls wrap to another row when the status line grows: the stage follows them.
new ResizeObserver(fitCanvas).observe(document.getElementById('controls'));

BUNDLED_INPUTS.forEach((name) => addInputChoice(name, name));
const address = new URLSearchParams(location.search);
const asked = address.get('input');
if (asked && inputFileName(asked)) addInputChoice(asked, asked);
inputChoice.value = asked && inputFileName(asked) ? asked : BUNDLED_INPUTS[0];
schemeChoice.value = address.get('scheme') === 'modern' ? 'modern' : 'classic';
fitCanvas();
if (address.has('bench')) {
  bench(Math.max(1, Number(address.get('bench')) || 100));
} else {
  start();
}
