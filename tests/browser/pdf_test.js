// The PDF document in Chromium's own viewer: each page shows upright, as
// wide as its paper, its drawing the right way round.
//
//   node --test pdf_test.js      (VOZIV_BINARY: the voziv to test)
//
// Skipped (77) where the npm packages or Chromium are missing, unless CI
// is set (browser_setup.js).
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {browserSetup, sharedBrowser} = require('./browser_setup');
const {chromium, voziv} = browserSetup('pdf_test.js', ['puppeteer-core']);

const {test} = require('node:test');
const puppeteer = require('puppeteer-core');
const {PNG} = require('pngjs');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'voziv-pdf-'));
const browser = sharedBrowser(puppeteer, chromium, work);


// The viewer as it shows the document, once it has drawn the page.
async function viewerShot(file) {
  const page = await browser().newPage();
  await page.setViewport({width: 900, height: 1000});
  await page.goto(`file://${file}`);
  let shot;
  for (let tries = 0; tries < 40; tries++) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    shot = PNG.sync.read(await page.screenshot());
    if (pageBox(shot)) break;
  }
  await page.close();
  return shot;
}

function brightness(png, x, y) {
  const i = 4 * (y * png.width + x);
  return (png.data[i] + png.data[i + 1] + png.data[i + 2]) / 3;
}

// The page on the viewer's dark ground, right of its thumbnails: the box
// of the light pixels there, or null before the page is drawn.
function pageBox(png) {
  let left = png.width, top = png.height, right = -1, bottom = -1;
  for (let y = 60; y < png.height; y++) {
    for (let x = 302; x < png.width; x++) {
      if (brightness(png, x, y) < 200) continue;
      left = Math.min(left, x); right = Math.max(right, x);
      top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
  return right - left > 100 && bottom - top > 100 ? {left, top, right, bottom} : null;
}

// A root with one child: the root's white column at the drawing's left, the
// grey of the root's own files across the rest, below the root's label.
const cases = [
  {args: [], width: 595.276, height: 841.89},
  {args: ['-land'], width: 841.89, height: 595.276},
  {args: ['-us', '-land'], width: 792, height: 612},
  {args: ['-eps', '500', '300'], width: 500, height: 300},
];

for (const {args, width, height} of cases) {
  test(`-pdf ${args.join(' ')}: upright, ${width} by ${height}`, async () => {
    const file = path.join(work, `chart${args.join('')}.pdf`);
    fs.writeFileSync(file, execFileSync(voziv, ['-pdf', '-color', ...args],
                                        {input: '10\t/a/b\n100\t/a\n'}));
    const shot = await viewerShot(file);
    const box = pageBox(shot);
    assert.ok(box, 'the viewer drew no page');
    const shown = {width: box.right - box.left + 1, height: box.bottom - box.top + 1};
    assert.ok(Math.abs(shown.width / shown.height - width / height) < 0.02,
              `shown ${shown.width} by ${shown.height}`);
    const at = (fx, fy) => brightness(shot, Math.round(box.left + fx * shown.width),
                                      Math.round(box.top + fy * shown.height));
    assert.ok(at(0.12, 0.7) > 245, 'the root\'s white column is not at the left');
    assert.ok(Math.abs(at(0.85, 0.7) - 229) < 12, 'the grey is not at the right');
  });
}
