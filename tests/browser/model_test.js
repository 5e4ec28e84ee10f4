// The page's layout held to the chart cases (tests/chart_cases.txt) in node,
// no browser: for each case, voziv writes the HTML page; its layout reads
// the whole tree the page carries and lays out the chart root's view
// (columns, spans, -min, the label threshold, label fitting with Courier's
// widths, the size texts the writer wrote and the sums the view spells),
// which must be the case's, as the printed page's blocks are.
//
//   VOZIV_BINARY=/path/to/voziv node --test model_test.js
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');

const pageRules = require('../../src/write/html/layout.js');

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

// A label's name is isolated, "\u2068name\u2069 (size)": read without them, as
// the page's label.
function withoutIsolates(label) {
  const m = /^\u2068(.*)\u2069( \(.*)$/s.exec(label);
  return m ? m[1] + m[2] : label;
}

// Every character of Courier is 600/1000 of the font size wide.
function courierWidth(fontsize) {
  return (text, end = text.length) => 0.6 * fontsize * [...text.slice(0, end)].length;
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

// The page's figures in points, as the printed chart has them, and its
// tree; the names with the page's escapes undone.
function readPage(html) {
  const element = (id) => new RegExp(`<script type="[^"]*" id="${id}">([^]*?)</script>`).exec(html)[1];
  const figures = JSON.parse(element('figures'));
  const data = JSON.parse(element('numbers'));
  const sizes = element('sizes').split('\n');
  const names = element('names').split('\n').map((n) => n.replace(/\\([\\l])/g, (m, c) => (c === 'l' ? '<' : '\\')));
  return {figures, data, names, sizes, tree: pageRules.readTree(data.nodes)};
}

function pageRootView({figures, names, sizes, tree}) {
  const fontsize = figures.fontsize;
  const px = {W: figures.width, H: figures.height, fontsize, em: figures.capHeight * fontsize / 1000,
              cellwidth: figures.width / figures.columns, minHeight: figures.min};
  const width = courierWidth(fontsize);
  const sizeText = (b) => (b.node >= 0 ? sizes[b.node] : pageRules.spellSize(b.size, figures.form));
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
