// KOVRA's web page in headless Chromium, driven through the DevTools protocol: the keys of the
// window test typed on the page, the canvas compared pixel for pixel with the headless front
// end's snapshots of the same waits, clicks on a menu, the printout offered for saving and
// drawn as pages, the model's time in the page, and no request to any address but the page's
// own server.
//   node web_page_test.js URL SNAPSHOTS_CLASSIC SNAPSHOTS_MODERN OWN_INPUT_FILE
// Chromium is CHROMIUM, or chromium on the PATH.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [url, classicShots, modernShots, ownInput] = process.argv.slice(2);
const origin = new URL(url).origin;
const failures = [];

function fail(text) {
  failures.push(text);
  console.log('FAIL: ' + text);
}

// An indexed-colour PNG (the snapshots): {width, height, rgba}.
function readIndexedPng(file) {
  const bytes = fs.readFileSync(file);
  let offset = 8;
  let width = 0, height = 0, depth = 0, palette = null;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      if (body[9] !== 3) throw new Error(`${file}: not an indexed-colour picture`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * depth / 8);
  const rows = Buffer.alloc(stride * height);
  const bpp = Math.max(1, depth / 8);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; i += 1) {
      const a = i >= bpp ? out[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (line[i] + predicted) & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const bit = x * depth;
      const index = (rows[y * stride + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
      const p = 4 * (y * width + x);
      rgba[p] = palette[3 * index];
      rgba[p + 1] = palette[3 * index + 1];
      rgba[p + 2] = palette[3 * index + 2];
      rgba[p + 3] = 255;
    }
  }
  return {width, height, rgba};
}

async function canvasPicture(page) {
  const shot = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return {width: canvas.width, height: canvas.height, rgba: btoa(text)};
  });
  return {width: shot.width, height: shot.height, rgba: Buffer.from(shot.rgba, 'base64')};
}

async function waitFor(page, test, what, timeout = 10000) {
  try {
    await page.waitForFunction(test, {timeout, polling: 5});
  } catch (late) {
    throw new Error(`${what}: not reached within ${timeout} ms`);
  }
}

async function compareWith(page, file, what) {
  const expected = readIndexedPng(file);
  const shown = await canvasPicture(page);
  if (shown.width !== expected.width || shown.height !== expected.height) {
    fail(`${what}: the canvas is ${shown.width} x ${shown.height}, the snapshot ` +
         `${expected.width} x ${expected.height}`);
    return;
  }
  let differing = 0, first = -1;
  for (let i = 0; i < expected.rgba.length; i += 4) {
    if (expected.rgba.compare(shown.rgba, i, i + 4, i, i + 4) !== 0) {
      differing += 1;
      if (first < 0) first = i / 4;
    }
  }
  if (differing > 0) {
    fail(`${what}: ${differing} pixels differ from ${file}, the first at ` +
         `(${first % expected.width}, ${Math.floor(first / expected.width)})`);
  } else {
    console.log(`${what}: the canvas is ${path.basename(file)} pixel for pixel`);
  }
}

// A click on screen pixel (x, y), at its place on the scaled canvas.
async function clickScreen(page, x, y) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height,
            screenWidth: canvas.width, screenHeight: canvas.height};
  });
  await page.mouse.click(box.left + (x + 0.5) * box.width / box.screenWidth,
                         box.top + (y + 0.5) * box.height / box.screenHeight);
}

const waits = (n) => `window.kovraPage && window.kovraPage.waits >= ${n}`;

async function schemeRun(page, scheme, shots) {
  await page.goto(`${url}?scheme=${scheme}`);
  await waitFor(page, waits(1), `${scheme}: the file question`);
  const entered = Date.now();
  await page.keyboard.press('Enter');
  await waitFor(page, waits(2), `${scheme}: the analysis map`);
  console.log(`${scheme}: the first map was on the canvas ${Date.now() - entered} ms after ` +
              'Enter (budget 1000 ms)');
  await compareWith(page, path.join(shots, '002-key.png'), `${scheme}: the analysis map`);
  await page.keyboard.press('c');
  await waitFor(page, waits(3), `${scheme}: the 12-h map`);
  await compareWith(page, path.join(shots, '003-key.png'), `${scheme}: the 12-h map`);
  for (let menu = 3; menu <= 9; menu += 1) {
    await waitFor(page, waits(menu), `${scheme}: menu ${menu - 1}`);
    await page.keyboard.press('c');
  }
  await waitFor(page, 'window.kovraPage.ended !== null', `${scheme}: the end of the run`);
  const status = await page.evaluate(() => window.kovraPage.ended);
  if (status !== 0) fail(`${scheme}: the run ended with status ${status}`);
  await compareWith(page, path.join(shots, '010-end.png'), `${scheme}: the end`);
}

// The menu answered by clicks: beside the buttons nothing happens, Print prints, Cont goes on.
async function clicks(page) {
  await page.goto(`${url}?scheme=classic`);
  await waitFor(page, waits(1), 'clicks: the file question');
  await page.keyboard.press('Enter');
  await waitFor(page, waits(2), 'clicks: the analysis map');
  for (const [x, y] of [[300, 200], [150, 425], [49, 425], [223, 409]]) {
    await clickScreen(page, x, y);
  }
  await new Promise((resolve) => setTimeout(resolve, 300));
  const still = await page.evaluate(() => [window.kovraPage.waits, !!window.kovraPage.printout]);
  if (still[0] !== 2 || still[1]) fail(`clicks beside the buttons did something: ${still}`);
  await clickScreen(page, 50, 440);  // Print's bottom left corner
  await waitFor(page, 'document.getElementById("printout-link")', 'clicks: the printout');
  const saved = await page.evaluate(async () => {
    const link = document.getElementById('printout-link');
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return {name: link.download, length: bytes.length, first: bytes[0]};
  });
  if (saved.name !== 'KOVRA.PRN' || saved.length < 1000 || saved.first !== 0x1b) {
    fail(`the printout offered is not a printout: ${JSON.stringify(saved)}`);
  } else {
    console.log(`the printout is offered as KOVRA.PRN (${saved.length} bytes)`);
  }
  await page.click('#pages-button');
  await waitFor(page, 'document.querySelectorAll("#pages img").length > 0',
                'the printout pages', 20000);
  const before = await page.evaluate(() => window.kovraPage.waits);
  await clickScreen(page, 223, 425);  // Cont
  await waitFor(page, waits(before + 1), 'clicks: the map after Cont');
  console.log('a click on Print printed, the printout was drawn as pages, Cont went on');
  // Start again, in the middle of a run: a new run at its file question, the old one gone.
  await page.select('#scheme', 'modern');
  await page.click('#start');
  await waitFor(page, 'window.kovraPage.waits === 1', 'start again: the file question');
  await page.keyboard.press('Enter');
  await waitFor(page, waits(2), 'start again: the analysis map');
  await compareWith(page, path.join(modernShots, '002-key.png'), 'start again: modern analysis');
}

// A .50R opened from the disk is run from the page's file system.
async function ownFile(page) {
  await page.goto(`${url}?scheme=classic`);
  await waitFor(page, waits(1), 'own file: the first run');
  const chooser = await page.$('#own');
  await chooser.uploadFile(ownInput);
  const name = path.basename(ownInput);
  await waitFor(page, `document.getElementById('input').value === '${name}'`, 'own file: chosen');
  await page.click('#start');
  await waitFor(page, 'window.kovraPage.waits === 1', 'own file: the file question');
  await page.keyboard.press('Enter');
  await waitFor(page, waits(2), 'own file: the analysis map');
  const text = await page.evaluate(() => window.kovraPage.ended);
  if (text !== null) fail(`own file: the run ended (${text})`);
  console.log(`a file opened from the disk (${name}) was run to its analysis map`);
}

async function bench(page) {
  await page.goto(`${url}?bench=200`);
  await waitFor(page, 'window.kovraPage && window.kovraPage.bench !== undefined', 'the bench',
                60000);
  const ms = await page.evaluate(() => window.kovraPage.bench);
  if (!(ms > 0)) fail(`the model bench in the page failed (${ms})`);
  console.log(`a 36-h classic model run in the page: ${ms.toFixed(3)} ms (mean of 200)`);
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kovra-web-profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || 'chromium',
    ignoreDefaultArgs: true,
    args: args.concat(['--remote-debugging-port=0', 'about:blank']),
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 820});
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const address = request.url();
      if (address.startsWith(origin + '/') || address.startsWith('blob:') ||
          address.startsWith('data:')) {
        request.continue();
      } else {
        fail(`a request to another address: ${address}`);
        request.abort();
      }
    });
    page.on('pageerror', (error) => fail(`the page threw: ${error.message}`));
    await schemeRun(page, 'classic', classicShots);
    await schemeRun(page, 'modern', modernShots);
    await clicks(page);
    await ownFile(page);
    await bench(page);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().then(() => process.exit(failures.length ? 1 : 0), (error) => {
  console.log('FAIL: ' + error.message);
  process.exit(1);
});
