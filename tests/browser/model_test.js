// The browser scripts' rules held to the chart cases (tests/chart_cases.txt)
// in node, no browser: for each case, voziv writes the SVG document; the
// script's rules read its figures and blocks and lay out the view of the
// chart root (columns, offsets and spans, -min, the label threshold, label
// fitting with Courier's widths); that view, and the blocks and labels the
// document itself draws, must be the case's. And voziv writes the HTML
// page; the page's rules read the whole tree it carries and lay out the
// chart root's view in the case's figures, which must again be the case's.
//
//   VOZIV_BINARY=/path/to/voziv node --test model_test.js
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const rules = require('../../src/write/html/rules.js');
const pageRules = rules;

const voziv = process.env.VOZIV_BINARY;
const casesFile = process.env.VOZIV_CASES || path.join(__dirname, '..', 'chart_cases.txt');

function readCases(text) {
  const cases = [];
  let current = null;
  text.split('\n').forEach((line, at) => {
    const fail = (why) => assert.fail(`${casesFile}:${at + 1}: ${why}: ${line}`);
    if (line.trim() === '' || line.startsWith('#')) return;
    const [word] = line.split(' ', 1);
    const rest = line.slice(word.length + 1);
    if (word === 'case') {
      if (current) fail('case inside a case');
      current = {name: rest, args: [], input: [], blocks: []};
    } else if (!current) {
      fail('outside a case');
    } else if (word === 'args') {
      current.args = rest.split(' ').filter((arg) => arg !== '');
    } else if (word === 'input') {
      const m = /^(\S+) (.*)$/.exec(rest) || fail('not "input <count> <path>"');
      current.input.push(`${m[1]}\t${m[2]}\n`);
    } else if (word === 'block') {
      const m = /^(\d+) (\S+) (\S+) (.*)$/.exec(rest) ||
          fail('not "block <depth> <top> <height> <label>"');
      current.blocks.push({depth: +m[1], top: +m[2], height: +m[3], label: m[4]});
    } else if (word === 'end') {
      cases.push(current);
      current = null;
    } else {
      fail('unknown line');
    }
  });
  if (current) assert.fail(`${casesFile}: case ${current.name} has no end`);
  return cases;
}

function unescapeXml(text) {
  const entities = {amp: '&', lt: '<', gt: '>', quot: '"', apos: "'"};
  return text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name) => entities[name]);
}

// A label's name is isolated, "\u2068name\u2069 (size)": read without them, as
// the page's label.
function withoutIsolates(label) {
  const m = /^\u2068(.*)\u2069( \(.*)$/s.exec(label);
  return m ? m[1] + m[2] : label;
}

function attributes(tag) {
  const found = {};
  for (const [, name, value] of tag.matchAll(/([\w-]+)="([^"]*)"/g)) found[name] = value;
  return found;
}

// The document as the script sees it: the root's figures, and each block's
// group as the rules read it, with its rectangle and label as written.
function readDocument(svg) {
  const figures = rules.readFigures((name) => attributes(/<svg\b[^>]*>/.exec(svg)[0])[name]);
  const blocks = [];
  const group = /<g data-d="([^"]*)" data-s="([^"]*)"(?: class="([^"]*)")?>(.*?)<\/g>/gs;
  for (const [, depth, size, classes, inside] of svg.matchAll(group)) {
    const b = rules.readBlock(depth, size, classes || '');
    rules.readTooltip(b, unescapeXml(/<title>([^<]*)<\/title>/.exec(inside)[1]));
    b.rect = attributes(/<rect [^>]*>/.exec(inside)[0]);
    const text = /<text [^>]*>([^<]*)<\/text>/.exec(inside);
    b.written = text ? withoutIsolates(unescapeXml(text[1])) : '-';
    b.hidden = (' ' + (classes || '') + ' ').includes(' h ');
    blocks.push(b);
  }
  rules.linkBlocks(blocks);
  rules.layOut(blocks);
  return {figures, blocks};
}

// Every character of Courier is 600/1000 of the font size wide.
function courierWidth(fontsize) {
  return (text, end = text.length) => 0.6 * fontsize * [...text.slice(0, end)].length;
}

// What a zoom into the chart root lays out: the whole chart.
function rootView({figures, blocks}) {
  const model = {...figures, blocks, view: 0};
  const width = courierWidth(figures.fontsize);
  const label = (b, cell) => rules.fitLabel(b.name, b.sizeText, cell, figures.em, width, b.gathered);
  const plan = rules.planZoom(model, blocks[0], rules.columnsFor(figures, 0), label);
  return plan.map((p) => ({depth: p.b.depth, top: figures.H - p.y, height: p.h,
                           label: p.text ? withoutIsolates(p.text) : '-'}));
}

// The blocks as lines; a figure within rounding (tolerance) of the
// expected one is written as expected, so that a failure shows only what
// differs.
function compare(actual, expected, tolerance, what) {
  const near = (a, e) => Math.abs(a - e) <= tolerance + 1e-6;
  const line = (b, e) => [b.depth, e && near(b.top, e.top) ? e.top.toFixed(2) : b.top.toFixed(2),
                          e && near(b.height, e.height) ? e.height.toFixed(2) : b.height.toFixed(2),
                          b.label].join(' ');
  assert.deepEqual(actual.map((b, k) => line(b, expected[k])),
                   expected.map((e) => line(e, e)), what);
}

const cases = readCases(fs.readFileSync(casesFile, 'utf8'));

test('the cases are there, and voziv', () => {
  assert.ok(cases.length > 0, `no cases in ${casesFile}`);
  assert.ok(voziv && fs.existsSync(voziv), 'VOZIV_BINARY must name the built voziv');
});

for (const c of cases) {
  test(c.name, () => {
    const run = spawnSync(voziv, ['-svg', ...c.args], {input: c.input.join(''), encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    const document = readDocument(run.stdout);
    compare(rootView(document), c.blocks, 0.005, "the script's view of the chart root");
    const drawn = document.blocks.filter((b) => !b.hidden).map((b) => ({
      depth: b.depth,
      top: document.figures.H - parseFloat(b.rect.y),
      height: parseFloat(b.rect.height),
      label: b.written,
    }));
    // The document's figures are rounded too: the top edge to the hundredth
    // as measured down from the drawing's top.
    compare(drawn, c.blocks, 0.01, 'the blocks the document draws');
  });
}

// The page's figures in points, as the printed chart has them, and its
// tree; the names with the page's escapes undone.
function readPage(html) {
  const element = (id) => new RegExp(`<script type="[^"]*" id="${id}">([^]*?)</script>`).exec(html)[1];
  const figures = JSON.parse(element('figures'));
  const data = JSON.parse(element('numbers'));
  const names = element('names').split('\n').map((n) => n.replace(/\\([\\l])/g, (m, c) => (c === 'l' ? '<' : '\\')));
  return {figures, data, names, tree: pageRules.readTree(data.nodes)};
}

function pageRootView({figures, data, names, tree}) {
  const fontsize = figures.fontsize;
  const px = {W: figures.width, H: figures.height, fontsize, em: figures.capHeight * fontsize / 1000,
              cellwidth: figures.width / figures.columns, minHeight: figures.min};
  const width = courierWidth(fontsize);
  const sizeText = (b) => (b.node >= 0 && data.exact[b.node]) ||
      (figures.inBytes ? pageRules.humanSize(b.size) : String(b.size));
  const label = (b, cell) => pageRules.fitLabel(b.node < 0 ? `${b.gathered} more` : names[b.node],
                                                sizeText(b), cell, px.em, width, b.node < 0);
  const view = {node: 0, upTo: null, base: 0};
  return pageRules.viewBlocks(tree, view, px, pageRules.columnsFor(px, 0), label)
      .map((b) => ({depth: b.depth, top: px.H - b.y, height: b.h, label: b.text ? withoutIsolates(b.text) : '-'}));
}

for (const c of cases) {
  test(`page: ${c.name}`, () => {
    const run = spawnSync(voziv, ['-html', ...c.args], {input: c.input.join(''), encoding: 'utf8'});
    assert.equal(run.status, 0, run.stderr);
    const page = readPage(run.stdout);
    assert.equal(page.tree.count, page.names.length - 1, 'a name for every node');
    compare(pageRootView(page), c.blocks, 0.005, "the page's view of the chart root");
  });
}
