// The HTML page proved in Chromium: it fills windows from a phone to a
// large screen, the keyboard reaches and moves through the chart, zooms
// live in the URL and in the history, axe-core finds no serious fault,
// the search reaches a directory deeper than the columns and marks what
// holds a match, the colour schemes' legends and facts are on the page,
// names stay text, a tree beyond the budget keeps its largest, print gives
// one sheet; the table lists every entry of the view largest first (only
// the rows in sight in the document), with -diff each change; every scheme
// is legible, and dark, in the dark.
//
//   node html_test.js   (VOZIV_BINARY names the built voziv)
//
// Skipped (77) where the npm packages or Chromium are missing, unless CI
// is set (browser_setup.js).
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const here = __dirname;
const {browserSetup, sharedBrowser} = require('./browser_setup');
const {chromium, voziv} = browserSetup('html_test.js', ['puppeteer-core', 'axe-core']);

const {test} = require('node:test');
const puppeteer = require('puppeteer-core');
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'voziv-html-'));
const browser = sharedBrowser(puppeteer, chromium, work);
let serial = 0;

// ---------------------------------------------------------------- inputs

function node(name, size, children = []) {
  return {name, size, children};
}
// du's order, children before their parent, without recursion.
function duText(tree) {
  const lines = [];
  const stack = [{n: tree, prefix: '', done: false}];
  while (stack.length) {
    const top = stack.pop();
    const p = top.prefix + top.n.name;
    if (top.done) {
      lines.push(`${top.n.size}\t${p}`);
      continue;
    }
    stack.push({...top, done: true});
    for (const c of top.n.children) stack.push({n: c, prefix: p + '/', done: false});
  }
  return lines.join('\n') + '\n';
}
// A chain deeper than the columns whose last link is the needle, many
// small siblings (gathered), names in mixed case.
function chain(depth, size) {
  if (depth === 0) return [node('Needle_deep', Math.round(size * 0.5))];
  return [node(`Level${10 - depth}`, Math.round(size * 0.7), chain(depth - 1, size * 0.7)),
          node(`side${10 - depth}`, Math.round(size * 0.2))];
}
const sample = node('proj', 100000, [
  node('src', 46000, chain(9, 46000)),
  node('docs', 21000, Array.from({length: 40}, (_, k) => node(`page${k}`, Math.round(7000 * 0.8 ** k) + 1))),
  node('build', 15000, [node('obj', 9000, [node('x', 5000), node('y', 3000)]), node('bin', 5000)]),
  node('lib', 12000),
  ...Array.from({length: 30}, (_, k) => node(`note${k}`, 10 + k)),
]);

function run(args, input) {
  return spawnSync(voziv, args, {input, maxBuffer: 1 << 30});
}
function pageFile(args, input) {
  const r = run(['-html', ...args], input);
  assert.equal(r.status, 0, r.stderr.toString());
  const file = path.join(work, `page${serial++}.html`);
  fs.writeFileSync(file, r.stdout);
  return file;
}

// ---------------------------------------------------------------- browser

// A page with every complaint it makes recorded: console errors and
// warnings, uncaught errors, dialogs (which are dismissed).
async function open(file, viewport = {width: 1280, height: 800}, hash = '') {
  const page = await browser().newPage();
  const complaints = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn') complaints.push(m.text());
  });
  page.on('pageerror', (e) => complaints.push(e.message));
  page.on('dialog', async (d) => {
    complaints.push(`dialog: ${d.message()}`);
    await d.dismiss();
  });
  await page.setViewport(viewport);
  await page.goto(`file://${file}${hash}`);
  await page.waitForSelector('#chart > .b');
  return {page, complaints};
}

const chartState = () => ({
  heading: document.getElementById('heading').textContent,
  hash: location.hash,
  labels: [...document.querySelectorAll('#chart > .b')].map((e) => e.getAttribute('aria-label')),
});


// ---------------------------------------------------------------- tests

const screens = [
  {width: 1280, height: 800},
  {width: 1920, height: 1080},
  {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3},
];

test('the page fills every window without scrolling, labels at 10 px or more', async () => {
  const file = pageFile(['-color'], duText(sample));
  const columns = [];
  for (const screen of screens) {
    const {page, complaints} = await open(file, screen);
    const seen = await page.evaluate(() => {
      const root = document.documentElement;
      const chart = document.getElementById('chart').getBoundingClientRect();
      const blocks = [...document.querySelectorAll('#chart > .b')];
      const box = (e) => e.getBoundingClientRect();
      return {
        layoutWidth: root.clientWidth, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
        innerWidth, innerHeight, chart: {left: chart.left, right: chart.right, bottom: chart.bottom, width: chart.width},
        list: document.getElementById('list').getBoundingClientRect().width,
        fonts: blocks.filter((e) => e.textContent).map((e) => parseFloat(getComputedStyle(e).fontSize)),
        outside: blocks.filter((e) => box(e).right > chart.right + 1 || box(e).bottom > chart.bottom + 1).length,
        columns: new Set(blocks.map((e) => Math.round(box(e).left))).size,
      };
    });
    const what = `${screen.width}x${screen.height}`;
    assert.equal(seen.layoutWidth, screen.width, `${what}: laid out at its own width`);
    assert.ok(seen.scrollWidth <= seen.innerWidth && seen.scrollHeight <= seen.innerHeight, `${what}: scrolls`);
    // The table stands beside the chart on a wide screen, below it on a phone.
    const wide = screen.width >= 900;
    assert.ok(seen.chart.width >= (wide ? 0.55 : 0.85) * screen.width, `${what}: chart ${seen.chart.width} px wide`);
    assert.ok(seen.chart.width + (wide ? seen.list : 0) >= 0.85 * screen.width, `${what}: chart and table`);
    assert.ok(seen.chart.bottom <= screen.height, `${what}: chart below the fold`);
    assert.ok(seen.fonts.length >= 5, `${what}: only ${seen.fonts.length} labels`);
    assert.ok(Math.min(...seen.fonts) >= 10, `${what}: a label at ${Math.min(...seen.fonts)} px`);
    assert.equal(seen.outside, 0, `${what}: blocks outside the chart`);
    columns.push(seen.columns);
    // Laid out again when the window changes.
    await page.setViewport({...screen, width: screen.width === 390 ? 800 : 400});
    await page.waitForFunction((n) => new Set([...document.querySelectorAll('#chart > .b')]
      .map((e) => Math.round(e.getBoundingClientRect().left))).size !== n, {}, seen.columns);
    assert.deepEqual(complaints, []);
    await page.close();
  }
  assert.ok(columns[2] < columns[0], `the phone shows ${columns[2]} columns, the desktop ${columns[0]}`);
});

test('keyboard: Tab reaches the chart, arrows move, Enter zooms into the URL, Back steps out', async () => {
  const file = pageFile([], duText(sample));
  const {page, complaints} = await open(file);
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return {block: e.matches('#chart > .b'), level: +e.getAttribute('aria-level'),
            name: e.getAttribute('aria-label'),
            outline: getComputedStyle(e).boxShadow !== 'none' || getComputedStyle(e).outlineStyle !== 'none'};
  });
  let at;
  for (let k = 0; k < 10; ++k) {
    await page.keyboard.press('Tab');
    at = await focused();
    if (at.block) break;
  }
  assert.ok(at.block && at.outline, 'Tab reaches a block, its focus visible');
  assert.equal(at.level, 1);
  await page.keyboard.press('ArrowRight');
  const child = await focused();
  assert.equal(child.level, 2, 'ArrowRight goes to the first child');
  assert.match(child.name, /^src, /);
  await page.keyboard.press('ArrowDown');
  const sibling = await focused();
  assert.equal(sibling.level, 2);
  assert.match(sibling.name, /^docs, /, 'ArrowDown goes to the next sibling');
  await page.keyboard.press('ArrowUp');
  assert.match((await focused()).name, /^src, /);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /proj\/src$/.test(document.getElementById('heading').textContent));
  const zoomed = await page.evaluate(chartState);
  assert.match(zoomed.heading, /proj\/src$/);
  assert.ok((await focused()).block, 'the focus stays in the chart');
  const trail = await page.$$eval('#trail a', (links) => links.map((a) => a.textContent));
  assert.deepEqual(trail, ['proj', 'src']);

  const again = await open(file, {width: 1280, height: 800}, zoomed.hash);
  assert.deepEqual(await again.page.evaluate(chartState), zoomed, 'the link opens the same view');
  await again.page.close();

  await page.goBack();
  await page.waitForFunction(() => /^The number/.test(document.getElementById('heading').textContent));
  const back = await page.evaluate(chartState);
  assert.ok(page.url().startsWith('file://'), 'still on the page');
  assert.match(back.heading, /^The number of disk blocks used at/);
  await page.goForward();
  await page.waitForFunction(() => location.hash.includes('z=src'));
  await page.focus('#chart > .b[tabindex="0"]');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => location.hash === '');
  assert.deepEqual(complaints, []);
  await page.close();
});

test('axe-core finds no serious or critical violation', async () => {
  const file = pageFile(['-color'], duText(sample));
  const {page, complaints} = await open(file, screens[0], '#z=src&q=page');
  await page.evaluate(axeSource);
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    const result = await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
    const serious = result.violations.filter((v) => ['serious', 'critical'].includes(v.impact))
        .map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(serious, [], `${scheme}: violations`);
  }
  const roles = await page.evaluate(() => {
    const chart = document.getElementById('chart');
    const item = chart.querySelector('.b');
    return {role: chart.getAttribute('role'), name: chart.getAttribute('aria-label'),
            description: document.getElementById(chart.getAttribute('aria-describedby')).textContent,
            item: ['role', 'aria-level', 'aria-setsize', 'aria-posinset', 'aria-label'].map((a) => item.getAttribute(a))};
  });
  assert.equal(roles.role, 'tree');
  // The search field is named once, with nothing more read after its name.
  const field = await page.accessibility.snapshot({root: await page.$('#query')});
  const texts = await page.$eval('#query', (e) => [e.labels.length, e.placeholder, e.title]);
  assert.deepEqual([field.name, field.description, ...texts], ['Search names', undefined, 1, '', '']);
  assert.match(roles.name, /proj\/src/);
  assert.match(roles.description, /100000/);
  assert.ok(roles.item.every((v) => v), `a tree item without ${roles.item}`);
  assert.deepEqual(complaints, []);
  await page.close();
});

async function sheetsPrinted(page) {
  const pdf = path.join(work, `print${serial++}.pdf`);
  await page.pdf({path: pdf, preferCSSPageSize: true, printBackground: false});
  const count = spawnSync('gs', ['-q', '-dNODISPLAY', '-dNOSAFER', '-c',
                                 `(${pdf}) (r) file runpdfbegin pdfpagecount = quit`], {encoding: 'utf8'});
  assert.equal(count.status, 0, count.stderr);
  return +count.stdout.trim();
}

test('-diff and -age: the legend, fills that tell, details of the change, the time, an incomplete scan', async () => {
  // Since the earlier scan proj and src grew, docs shrank and build/cache is gone.
  const earlier = structuredClone(sample);
  earlier.size = 96000;
  const child = (n, name) => n.children.find((c) => c.name === name);
  child(earlier, 'src').size = 40000;
  child(earlier, 'docs').size = 25000;
  child(earlier, 'build').size = 17000;
  child(earlier, 'build').children.push(node('cache', 2000));
  const earlierFile = path.join(work, 'earlier.du');
  fs.writeFileSync(earlierFile, duText(earlier));
  const seenOf = () => {
    const block = (name) => [...document.querySelectorAll('#chart > .b')]
      .find((e) => e.getAttribute('aria-label').startsWith(name + ', '));
    const legend = document.getElementById('legend');
    const fill = (name) => getComputedStyle(block(name)).backgroundColor;
    return {title: document.title, heading: document.getElementById('heading').textContent,
            legendName: document.getElementById(legend.getAttribute('aria-labelledby')).textContent,
            swatches: legend.querySelectorAll('li svg rect.light').length, legend: legend.innerText,
            belowChart: legend.getBoundingClientRect().top >= document.getElementById('chart').getBoundingClientRect().bottom,
            fills: ['src', 'docs', 'lib', 'new', 'old'].map((n) => block(n) && fill(n)),
            label: block('src') && block('src').textContent};
  };
  const details = async (page, name) => {
    await page.hover(`#chart > .b[aria-label^="${name}, "]`);
    return page.$eval('#details', (e) => e.innerText.replace(/\n/g, ' '));
  };
  const diffFile = pageFile(['-diff', earlierFile], duText(sample));
  // The table gives each entry's change; "Changes" ranks them, the gone
  // included, and sorts the other way round.
  for (const screen of [screens[0], screens[2]]) {
    const {page, complaints} = await open(diffFile, screen);
    const entries = await tableRows(page);
    assert.deepEqual(entries.headers, ['Name', 'Size', 'Share', 'Entries', 'Change', 'Change %']);
    assert.deepEqual(entries.rows.slice(0, 4).map((r) => [r[0], r[4], r[5]]),
                     [['src', '+6000', '+15.0%'], ['docs', '-4000', '-16.0%'], ['build', '-2000', '-11.8%'], ['lib', '0', '0.0%']]);
    await page.click('#listTabs [data-list="changes"]');
    const changes = await tableRows(page);
    assert.deepEqual(changes.sorted, ['Change descending']);
    assert.deepEqual(changes.rows.map((r) => [r[0], r[4]]),
                     [['proj/src', '+6000'], ['proj/build', '-2000'], ['proj/build/cache (gone)', '-2000'], ['proj/docs', '-4000']]);
    await page.click('#tableHead button[data-column="change"]');
    assert.equal((await tableRows(page)).rows[0][0], 'proj/docs');
    assert.deepEqual(complaints, []);
    await page.close();
  }
  const diff = await open(diffFile);
  const seen = await diff.page.evaluate(seenOf);
  assert.match(seen.title, /^The number of disk blocks used at proj, and the change since .* \(.*earlier\.du\)$/);
  assert.equal(seen.heading, seen.title);
  assert.match(seen.legendName, /^Change since the earlier scan/);
  assert.equal(seen.swatches, 8);
  assert.match(seen.legend, /grown 10% or more[^]*Gone since then: cache \(2000\)/);
  assert.ok(seen.belowChart, 'the legend lies below the chart');
  const [grown, shrunk, unchanged] = seen.fills;
  assert.ok(grown !== shrunk && grown !== unchanged && shrunk !== unchanged, seen.fills.join(' '));
  assert.match(seen.label, /^\u2068src\u2069 \(46000, \+6000\)$/, "the name isolated, the change after the size");
  assert.match(await details(diff.page, 'src'), /change \+6000, from 40000 to 46000, 150\.0% of the whole change/);
  assert.match(await details(diff.page, 'build'), /change -2000, from 17000 to 15000.* gone cache \(2000\)/);
  await diff.page.evaluate(axeSource);
  for (const scheme of ['light', 'dark']) {
    await diff.page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    const result = await diff.page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
    assert.deepEqual(result.violations.filter((v) => ['serious', 'critical'].includes(v.impact)).map((v) => v.id), [], scheme);
  }
  assert.equal(await sheetsPrinted(diff.page), 1, 'the chart and its legend on one sheet');
  assert.deepEqual(diff.complaints, []);
  await diff.page.close();

  // -age from ncdu's own export, one directory marked unreadable in it.
  const dir = path.join(work, 'aged');
  fs.mkdirSync(path.join(dir, 'new'), {recursive: true});
  fs.mkdirSync(path.join(dir, 'old'));
  fs.writeFileSync(path.join(dir, 'new', 'f'), 'x'.repeat(9000));
  fs.writeFileSync(path.join(dir, 'old', 'g'), 'x'.repeat(20000));
  const longAgo = new Date(2019, 0, 1);
  for (const f of ['old/g', 'old']) fs.utimesSync(path.join(dir, f), longAgo, longAgo);
  const ncdu = spawnSync('ncdu', ['-e', '-o-', dir], {encoding: 'utf8'});
  assert.equal(ncdu.status, 0, ncdu.stderr);
  const exported = ncdu.stdout.replace('{"name":"old",', '{"name":"old","read_error":true,');
  const age = await open(pageFile(['-age'], exported));
  const aged = await age.page.evaluate(seenOf);
  assert.match(aged.legend, /^Newest modification[^]*this week[^]*more than 3 years ago/);
  assert.notEqual(aged.fills[3], aged.fills[4]);
  assert.match(await details(age.page, 'old'), /newest modified 2019-01-01 00:00 .*could not read all/);
  assert.deepEqual(age.complaints, []);
  await age.page.close();
});

test('a search finds a directory deeper than the columns; its link zooms to it', async () => {
  const file = pageFile([], duText(sample));
  const {page, complaints} = await open(file);
  assert.equal(await page.$$eval('#chart > .b', (b) => b.filter((e) => e.getAttribute('aria-label').startsWith('Needle')).length), 0);
  await page.keyboard.press('/');
  await page.keyboard.type('NEEDLE');
  await page.waitForSelector('#matchList a');
  assert.match(await page.$eval('#found', (e) => e.textContent), /^1 match/);
  assert.match(await page.$eval('#live', (e) => e.textContent), /1 match/);
  // The chart keeps the fills of what holds a match and dims the rest; a
  // gathered block marks the matches among its entries.
  const marks = () => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#chart > .b')].map((e) =>
    [e.getAttribute('aria-label').split(',')[0], ['s', 'dim'].find((c) => e.classList.contains(c)) || 'kept'])));
  const needle = await marks();
  assert.deepEqual([needle.proj, needle.src, needle.Level1, needle.docs, needle.lib], ['kept', 'kept', 'kept', 'dim', 'dim']);
  await page.evaluate(() => {
    const field = document.getElementById('query');
    field.value = 'note';
    field.dispatchEvent(new Event('input'));
  });
  await page.waitForFunction(() => /^30 matches/.test(document.getElementById('found').textContent));
  const notes = await marks();
  assert.deepEqual(Object.entries(notes).filter(([, mark]) => mark === 's').map(([name]) => name.replace(/^\d+/, 'N')), ['N more']);
  await page.click('#matchTab');
  const listed = await tableRows(page);
  assert.equal(listed.count, 30);
  assert.deepEqual(listed.rows.slice(0, 2).map((r) => r[0]), ['proj/note29', 'proj/note28']);
  await page.evaluate(() => {
    const field = document.getElementById('query');
    field.value = 'NEEDLE';
    field.dispatchEvent(new Event('input'));
  });
  await page.waitForFunction(() => /^1 match/.test(document.getElementById('found').textContent));
  await page.click('#matchList a');
  await page.waitForFunction(() => location.hash.includes('Needle_deep'));
  await page.waitForFunction(() => [...document.querySelectorAll('#chart > .b')]
      .some((e) => e.getAttribute('aria-label').startsWith('Needle_deep, ')), {timeout: 5000}).catch(() => {});
  const state = await page.evaluate(chartState);
  assert.ok(state.labels.some((l) => l.startsWith('Needle_deep, ')), 'the match is drawn');
  assert.match(state.hash, /q=NEEDLE/);
  assert.deepEqual(complaints, []);
  await page.close();
});

test('gathered blocks zoom to what they stand for; on touch a tap shows details, a second zooms', async () => {
  const file = pageFile([], duText(sample));
  const {page, complaints} = await open(file, screens[2]);
  // The notes' gathered block: docs' pages add up to more than docs, so
  // its list fills it, and gathers its smallest too.
  const more = await page.$('#chart > .b.m[aria-label^="30 more"]');
  assert.ok(more, 'a gathered block');
  await more.tap();
  assert.match(await page.$eval('#details', (e) => e.textContent), /too small to draw here/);
  assert.equal(await page.evaluate(() => location.hash), '', 'one tap does not zoom');
  await more.tap();
  await page.waitForFunction(() => location.hash.includes('m='));
  // The URL changes first; the view is drawn when the page hears of it.
  await page.waitForFunction(() => [...document.querySelectorAll('#chart > .b')]
      .some((e) => /^note\d+, /.test(e.getAttribute('aria-label'))), {timeout: 5000}).catch(() => {});
  const labels = (await page.evaluate(chartState)).labels;
  assert.ok(labels.some((l) => /^note\d+, /.test(l)), 'the small entries are drawn');
  assert.deepEqual(complaints, []);
  await page.close();
});

// Each label the page shows is the one the printed page shows, its size in
// the form du wrote it: --si, -BM, a decimal comma, and -unit's bytes.
test('sizes read as the printed page writes them', async () => {
  const forms = [
    [[], '1.6G\t./alpha\n300M\t./beta\n29M\t./g1\n29M\t./g2\n29M\t./g3\n29M\t./g4\n17k\t./g5\n2.1G\t.\n'],
    [[], '1431M\t./a\n300M\t./b\n5M\t./c\n2000M\t.\n'],
    [[], '1,4G\t./a\n512M\t./b\n9,0K\t./c\n2,0G\t.\n'],
    [['-unit', '1024'], '1468006\t./a\n300000\t./b\n2097152\t.\n'],
  ];
  for (const [args, input] of forms) {
    const ps = run(['-min', '1', ...args], input).stdout.toString();
    const printed = [...ps.matchAll(/^\d+ \((.*) \\\((.*)\\\)\) /gm)].map((m) => `${m[1]} ${m[2]}`);
    const {page, complaints} = await open(pageFile(args, input));
    const shown = (await page.$$eval('#chart > .b', (es) => es.map((e) => e.textContent)))
        .filter((t) => t !== '').map((t) => t.replace(/[\u2068\u2069]/g, '').replace(/ \((.*)\)$/, ' $1'));
    assert.ok(shown.length >= 3, shown.join(', '));
    assert.deepEqual(shown.filter((t) => !printed.includes(t)), [], printed.join(', '));
    assert.deepEqual(complaints, []);
    await page.close();
  }
});

// No name holds a slash: it would part the path. The root's path does,
// and closes a script element where the page names it unescaped.
const hostileRoot = 'p</script><script>alert(4)</q';
const hostile = ['<script>alert(1)', '\\u003cscript\\l>alert(2)', '<!--<script>', 'a&amp;b',
                 'q"uo\'te', 'bad\xff\xfeutf8', 'ctl\x01\x1b[31m', '<img src=x onerror=alert(3)>',
                 'back\\slash\\l', '%2F#z=&q=', '\xc3\xa9t\xc3\xa9'];

test('names that look like markup stay text and run nothing', async () => {
  const lines = hostile.map((name, k) => Buffer.concat([
    Buffer.from(`${1000 - 50 * k}\t${hostileRoot}/`), Buffer.from(name, 'latin1'), Buffer.from('\n')]));
  const file = pageFile([], Buffer.concat([...lines, Buffer.from(`20000\t${hostileRoot}\n`)]));
  const {page, complaints} = await open(file);
  assert.match(await page.$eval('#heading', (e) => e.textContent), / p<\/script><script>alert\(4\)<\/q$/);
  const seen = await page.evaluate(() => ({
    scripts: document.scripts.length,
    elements: [...new Set([...document.querySelectorAll('*')].map((e) => e.localName))].sort(),
    labels: [...document.querySelectorAll('#chart > .b')].map((e) => e.getAttribute('aria-label')),
  }));
  assert.equal(seen.scripts, 5, 'the page\'s own scripts alone');
  assert.deepEqual(seen.elements.filter((e) => !['a', 'body', 'button', 'canvas', 'caption', 'dd', 'div', 'dl',
    'dt', 'footer', 'h1', 'h2', 'head', 'header', 'html', 'input', 'label', 'li', 'main', 'meta', 'nav', 'noscript',
    'ol', 'output', 'p', 'script', 'section', 'style', 'table', 'tbody', 'td', 'th', 'thead', 'title', 'tr']
    .includes(e)), []);
  const shown = hostile.map((n) => n.replace('\xff\xfe', '\\xff\\xfe').replace('\x01\x1b', '\\x01\\x1b')
                                  .replace('\xc3\xa9t\xc3\xa9', '\u00e9t\u00e9'));
  for (const name of shown) {
    assert.ok(seen.labels.some((l) => l.startsWith(`${name}, `)), `${name} not shown as text`);
  }
  // Each zooms and comes back through its URL.
  for (const name of shown.slice(0, 4)) {
    await page.evaluate((n) => [...document.querySelectorAll('#chart > .b')]
      .find((e) => e.getAttribute('aria-label').startsWith(n + ', ')).click(), name);
    await page.waitForFunction((n) => document.getElementById('heading').textContent.endsWith('/' + n), {}, name);
    const state = await page.evaluate(chartState);
    const again = await open(file, screens[0], state.hash);
    assert.equal((await again.page.evaluate(chartState)).heading, state.heading);
    await again.page.close();
    await page.goBack();
  }
  await page.keyboard.press('/');
  await page.keyboard.type('<script');
  await page.waitForSelector('#matchList a');
  assert.match(await page.$eval('#found', (e) => e.textContent), /^2 matches/);
  assert.deepEqual(complaints, []);
  await page.close();
});

test('every input of the corpus gives a page that opens without a complaint', async () => {
  const corpus = path.join(here, '..', '..', 'fuzz', 'corpus', 'document');
  const inputs = fs.readdirSync(corpus).sort().map((f) => fs.readFileSync(path.join(corpus, f)));
  const optionSets = [['-color', '-sa'], ['-min', '0', '-unit', '1024', '-ncols', '3', '-fs', '-12']];
  let opened = 0;
  for (const [k, input] of inputs.entries()) {
    const args = optionSets[k % optionSets.length];
    const r = run(['-html', ...args], input);
    if (r.status !== 0) {
      assert.equal(r.stdout.length, 0, 'a failed run wrote a page');
      continue;
    }
    if (k % 8 !== 0) continue;
    const file = path.join(work, `corpus${k}.html`);
    fs.writeFileSync(file, r.stdout);
    const {page, complaints} = await open(file);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual(complaints, [], `corpus input ${k}`);
    await page.close();
    ++opened;
  }
  assert.ok(opened >= 20, `only ${opened} pages opened`);
});

test('a tree beyond the budget keeps its largest and says what it left out', async () => {
  // 180,000 directories with names of 220 bytes: some 40 MB of names.
  const lines = [];
  const filler = 'n'.repeat(212);
  for (let k = 0; k < 180000; ++k) lines.push(`${1 + (k % 1000)}\ttop/d${k % 300}/${filler}${String(k).padStart(8, '0')}`);
  for (let k = 0; k < 300; ++k) lines.push(`${600 * 501 + k}\ttop/d${k}`);
  lines.push(`${300 * 600 * 502}\ttop`);
  const file = pageFile([], lines.join('\n') + '\n');
  const size = fs.statSync(file).size;
  assert.ok(size <= 40e6, `the page is ${size} bytes`);
  const {page, complaints} = await open(file);
  const noteText = await page.$eval('#note', (e) => (e.hidden ? '' : e.textContent));
  assert.match(noteText, /^This page leaves out \d+ of 180301 entries/);
  const count = await page.evaluate(() => document.getElementById('names').textContent.split('\n').length - 1);
  assert.ok(count > 300 && count < 180301, `${count} entries kept`);
  assert.deepEqual(complaints, []);
  await page.close();
});

// ---------------------------------------------------------------- the table

// The table's rows, all of them: it holds only those in sight, so the
// list is scrolled through.
async function tableRows(page) {
  return page.evaluate(async () => {
    const scroller = document.getElementById('listScroll');
    const table = document.getElementById('table');
    const seen = new Map();
    const frame = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    scroller.scrollTop = 0;
    for (;;) {
      await frame();
      for (const r of table.tBodies[0].rows) {
        if (!r.classList.contains('spacer')) seen.set(+r.getAttribute('aria-rowindex'), [...r.cells].map((c) => c.textContent));
      }
      const at = scroller.scrollTop;
      scroller.scrollTop += scroller.clientHeight;
      if (scroller.scrollTop === at) break;
    }
    scroller.scrollTop = 0;
    await frame();
    return {count: +table.getAttribute('aria-rowcount') - 1,
            headers: [...table.tHead.rows[0].cells].map((c) => c.textContent),
            sorted: [...table.tHead.querySelectorAll('th[aria-sort]')].map((th) => `${th.textContent} ${th.getAttribute('aria-sort')}`),
            rows: [...seen.keys()].sort((a, b) => a - b).map((k) => seen.get(k))};
  });
}

test('the table lists every entry of the view, largest first, in human units; a row zooms', async () => {
  const file = pageFile(['-unit', '1024'], duText(sample));
  // du -h's sizes of sample's KiB, rounded up.
  const expected = [['src', '45M'], ['docs', '21M'], ['build', '15M'], ['lib', '12M'],
                    ...Array.from({length: 30}, (_, k) => [`note${29 - k}`, `${39 - k}K`])];
  for (const screen of [screens[0], screens[2]]) {
    const {page, complaints} = await open(file, screen);
    const seen = await tableRows(page);
    assert.equal(seen.count, expected.length);
    assert.deepEqual(seen.headers, ['Name', 'Size', 'Share', 'Entries']);
    assert.deepEqual(seen.sorted, ['Size descending']);
    assert.deepEqual(seen.rows.map((r) => [r[0], r[1]]), expected, 'every child, largest first');
    assert.deepEqual(seen.rows[0].slice(2), ['46.0%', '2']);
    await page.click('#tableHead button[data-column="name"]');
    const byName = await tableRows(page);
    assert.deepEqual(byName.sorted, ['Name ascending']);
    assert.deepEqual(byName.rows.map((r) => r[0]), expected.map((r) => r[0]).sort());
    // The keyboard moves down the rows; a row zooms the chart.
    await page.focus('#tableBody tr[aria-rowindex="2"] a');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'docs');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /proj\/docs$/.test(document.getElementById('heading').textContent));
    assert.equal((await tableRows(page)).count, 40);
    // The block of the entries too small to draw lists them.
    const more = await page.$eval('#chart > .b.m', (e) => +e.getAttribute('aria-label').split(' ')[0]);
    await page.click('#chart > .b.m');
    await page.waitForFunction(() => location.hash.includes('m='));
    const gathered = await tableRows(page);
    assert.equal(gathered.count, more, `the ${more} entries gathered`);
    assert.ok(gathered.rows.every((r) => /^page\d+$/.test(r[0])));
    assert.deepEqual(complaints, []);
    await page.close();
  }
});

test('a directory of 100,000 entries: the table holds the rows in sight and reaches the last', async () => {
  const lines = Array.from({length: 100000}, (_, k) => `${1 + ((k * 7919) % 5000)}\twide/e${String(k).padStart(6, '0')}`);
  lines.push(`${lines.reduce((sum, l) => sum + parseInt(l, 10), 0)}\twide`);
  const {page, complaints} = await open(pageFile([], lines.join('\n') + '\n'));
  const seen = await page.evaluate(async () => {
    const scroller = document.getElementById('listScroll');
    const rows = () => [...document.querySelectorAll('#tableBody tr:not(.spacer)')];
    const inDocument = rows().length;
    scroller.scrollTop = scroller.scrollHeight;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const last = rows().at(-1);
    return {inDocument, count: +document.getElementById('table').getAttribute('aria-rowcount') - 1,
            lastIndex: +last.getAttribute('aria-rowindex'), lastSize: last.cells[1].textContent};
  });
  assert.equal(seen.count, 100000);
  assert.ok(seen.inDocument < 100, `${seen.inDocument} rows in the document`);
  assert.equal(seen.lastIndex, 100001);
  assert.equal(seen.lastSize, '1', 'the smallest last');
  assert.deepEqual(complaints, []);
  await page.close();
});

// du --time's lines for sample: modified from this week to years ago.
function timedText(tree) {
  const now = Date.now();
  const ages = [2, 20, 200, 800, 2000].map((days) => new Date(now - days * 864e5));
  const stamp = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')} 12:00`;
  return duText(tree).trim().split('\n').map((line, k) => {
    const [size, where] = line.split('\t');
    return `${size}\t${stamp(ages[k % ages.length])}\t${where}`;
  }).join('\n') + '\n';
}

test('every colour scheme is legible in light and dark, the chart dark in the dark', async () => {
  const earlierFile = path.join(work, 'contrast-earlier.du');
  const earlier = structuredClone(sample);
  earlier.children[0].size = 30000;
  earlier.children[1].size = 20900;
  earlier.children.push(node('gone', 4000));
  fs.writeFileSync(earlierFile, duText(earlier));
  const cases = [
    {args: [], input: duText(sample)},
    {args: ['-color'], input: duText(sample), hash: '#z=docs&q=page'},
    {args: ['-age'], input: timedText(sample)},
    {args: ['-branch'], input: duText(sample), hash: '#z=docs'},
    {args: ['-diff', earlierFile], input: duText(sample)},
  ];
  const luminance = () => {
    const value = (e) => {
      const [r, g, b] = getComputedStyle(e).backgroundColor.match(/\d+/g).map(Number);
      return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
    };
    return {body: value(document.body), chart: value(document.getElementById('chart')),
            blocks: [...document.querySelectorAll('#chart > .b')].map(value)};
  };
  for (const {args, input, hash = ''} of cases) {
    const file = pageFile(args, input);
    for (const screen of [screens[0], screens[2]]) {
      const {page, complaints} = await open(file, screen, hash);
      await page.evaluate(axeSource);
      for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
        await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
        const result = await page.evaluate(() => window.axe.run(document, {runOnly: ['color-contrast']}));
        const faults = result.violations.flatMap((v) => v.nodes.map((n) => `${n.target.join(' ')}: ${n.any.map((a) => a.message).join(' ')}`));
        const what = `${args.join(' ') || 'plain'}, ${screen.width} px, ${scheme}`;
        assert.deepEqual(faults.slice(0, 3), [], what);
        const seen = await page.evaluate(luminance);
        const dark = scheme === 'dark';
        assert.ok(dark ? seen.body < 0.15 && seen.chart < 0.2 : seen.body > 0.9, `${what}: page ${seen.body}`);
        if (dark) assert.ok(seen.blocks.every((l) => l < 0.5), `${what}: blocks ${seen.blocks.map((l) => l.toFixed(2))}`);
      }
      assert.deepEqual(complaints, []);
      await page.close();
    }
  }
});

test('print gives the chart on one sheet', async () => {
  const file = pageFile(['-color'], duText(sample));
  const {page, complaints} = await open(file);
  assert.equal(await sheetsPrinted(page), 1);
  assert.deepEqual(complaints, []);
  await page.close();
});
