// A disk over time in Chromium: eleven earlier scans in a directory and
// today's on standard input. The page steps through them by its slider
// and by the keys, laying the chart out as the tree was at each scan; any
// two scans compare as -diff compares them (the same blocks, labels and
// fills as the page -diff makes of those two); the ranking's first row is
// the directory that grew most; the details and the table draw a
// directory's sizes over the series; axe-core finds no serious fault.
//
//   node series_test.js   (VOZIV_BINARY names the built voziv)
//
// Skipped (77) where the npm packages or Chromium are missing, unless CI
// is set (browser_setup.js).
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {browserSetup, sharedBrowser} = require('./browser_setup');
const {chromium, voziv} = browserSetup('series_test.js', ['puppeteer-core', 'axe-core']);
const {test} = require('node:test');
const puppeteer = require('puppeteer-core');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'voziv-series-'));
const scansDir = path.join(work, 'scans');
const browser = sharedBrowser(puppeteer, chromium, work);

// Scan k of twelve (k = 0 is the oldest, 11 today's): db grows fastest,
// logs steadily, cache is absent from scans 3 to 5, old is gone from scan
// 7 on, tmp is new at scan 9.
function scanText(k) {
  const dirs = [['srv/db', 1000 + 900 * k], ['srv/logs', 500 + 100 * k], ['srv/www', 800]];
  if (k < 3 || k > 5) dirs.push(['srv/cache', 300 + 10 * k]);
  if (k < 7) dirs.push(['srv/old', 700]);
  if (k >= 9) dirs.push(['srv/tmp', 50 * k]);
  const total = dirs.reduce((sum, [, size]) => sum + size, 4);
  return dirs.map(([p, size]) => `${size}\t${p}\n`).join('') + `${total}\tsrv\n`;
}

// The earlier scans' files are named against their times' order.
function writeScans() {
  fs.mkdirSync(scansDir);
  const files = [];
  for (let k = 0; k < 11; ++k) {
    const file = path.join(scansDir, `scan-${String.fromCharCode(0x6b - k)}`);
    fs.writeFileSync(file, scanText(k));
    const when = new Date(Date.UTC(2026, 0, 1 + k));
    fs.utimesSync(file, when, when);
    files.push(file);
  }
  return files;
}

function run(args, input) {
  const r = spawnSync(voziv, args, {input, maxBuffer: 1 << 28});
  assert.equal(r.status, 0, r.stderr.toString());
  return r.stdout;
}

function pageFile(name, args, input) {
  const file = path.join(work, name);
  fs.writeFileSync(file, run(['-html', ...args], input));
  return file;
}

async function open(file) {
  const page = await browser().newPage();
  const complaints = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn') complaints.push(m.text());
  });
  page.on('pageerror', (e) => complaints.push(e.message));
  await page.setViewport({width: 1280, height: 800});
  await page.goto(`file://${file}`);
  await page.waitForSelector('#chart > .b');
  return {page, complaints};
}

// The blocks as a reader gets them: name, size and change, and the fill.
const blocksSeen = () => [...document.querySelectorAll('#chart > .b')].map(
  (e) => e.getAttribute('aria-label').replace(/, [0-9.]+% of its parent/, '') + ' ' + e.style.backgroundColor);


test('a directory of scans charts as its files listed one by one, in any order', () => {
  const files = writeScans();
  const today = scanText(11);
  const undated = (bytes) => bytes.toString().replace(/\n\([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d [\d:]{8} \d+\n\) /, '');
  const fromDir = undated(run(['-diff', scansDir], today));
  const shuffled = [...files].sort(() => 0.5 - ((files.indexOf(files[0]) * 7) % 3) / 2);
  for (const order of [files, [...files].reverse(), shuffled]) {
    assert.equal(undated(run(order.flatMap((f) => ['-diff', f]), today)), fromDir);
  }
  // The printed page names what grew most, with its sizes over the series
  // drawn as a line.
  const pdf = path.join(work, 'series.pdf');
  fs.writeFileSync(pdf, run(['-pdf', '-diff', scansDir], today));
  const text = spawnSync('pdftotext', [pdf, '-']).stdout.toString();
  assert.match(text, /Grew most:/);
  assert.match(text, /db \(10900, \+9900\)/);
  assert.match(run(['-diff', scansDir], today).toString(), /\) show\n[\d.]+ -[\d.]+ moveto\n([\d.]+ -?[\d.]+ lineto\n){11}stroke\n[\d.]+ -[\d.]+ moveto \(db/);
});

test('the page steps through the scans, ranks what grew most and compares any two', async () => {
  const file = pageFile('series.html', ['-diff', scansDir], scanText(11));
  const {page, complaints} = await open(file);
  const first = await page.$eval('#growerRows tr th a', (a) => a.textContent);
  assert.equal(first, 'db');
  assert.equal(await page.$eval('#scanStep', (e) => e.max), '12');

  // Scan 4 (k = 3) lacks cache; [ steps back to it from scan 5.
  await page.$eval('#scanStep', (e) => {
    e.value = '5';
    e.dispatchEvent(new Event('input'));
  });
  await page.focus('#chart > .b');
  await page.keyboard.press('[');
  const atFour = await page.evaluate(blocksSeen);
  assert.match(await page.$eval('#scanShown', (e) => e.textContent), /^Scan 4 of 12/);
  assert.ok(!atFour.some((b) => b.startsWith('cache')), atFour.join('\n'));
  assert.ok(atFour.some((b) => b.startsWith('db, 3700, +2700')), atFour.join('\n'));
  await page.keyboard.press(']');
  await page.keyboard.press(']');
  assert.ok((await page.evaluate(blocksSeen)).some((b) => b.startsWith('old, 700')));

  // Any two scans as -diff compares them: scan 10 against scan 3.
  await page.$eval('#scanStep', (e) => {
    e.value = '10';
    e.dispatchEvent(new Event('input'));
  });
  await page.select('#scanBase', '2');
  const paired = await page.evaluate(blocksSeen);
  const earlier = path.join(work, 'scan3');
  fs.writeFileSync(earlier, scanText(2));
  const {page: single} = await open(pageFile('pair.html', ['-diff', earlier], scanText(9)));
  assert.deepEqual(paired, await single.evaluate(blocksSeen));
  await single.close();

  // Today's against the first is the page as the writer drew it.
  await page.$eval('#scanStep', (e) => {
    e.value = '12';
    e.dispatchEvent(new Event('input'));
  });
  await page.select('#scanBase', '0');
  const ownPage = await page.evaluate(blocksSeen);
  const {page: fresh} = await open(file);
  assert.deepEqual(ownPage, await fresh.evaluate(blocksSeen));
  await fresh.close();
  await page.bringToFront();

  // The details draw the sizes over the series; the ranking opens, and
  // the last step's ranking leads with what grew in it.
  await page.hover('#chart > .b:nth-child(2)');
  assert.equal(await page.$$eval('#details .sparkline polyline', (l) => l.length), 1);
  // So does the table, a line in each row, named by its sizes.
  const overTime = await page.$$eval('#tableBody tr:not(.spacer)', (rows) => rows.map((r) =>
    r.querySelector('th').textContent + ': ' + r.querySelector('svg[role="img"]').getAttribute('aria-label')));
  const dbSizes = Array.from({length: 12}, (_, k) => 1000 + 900 * k).join(', ');
  assert.ok(overTime.includes('db: sizes over 12 scans: ' + dbSizes), overTime.join('\n'));
  await page.click('#seriesRanking summary');
  await page.click('#seriesRanking button[data-stretch="last"]');
  assert.equal(await page.$eval('#growerRows tr th a', (a) => a.textContent), 'db');
  const rows = await page.$$eval('#growerRows tr', (r) => r.map((e) => e.textContent));
  assert.ok(rows.length >= 2, rows.join('\n'));

  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
  const serious = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  assert.deepEqual(serious, []);
  assert.deepEqual(complaints, []);
});
