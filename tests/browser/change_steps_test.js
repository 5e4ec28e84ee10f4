// The page's step of a change (series.js changeStep) held to the writer's
// cases (tests/change_steps.txt, which changeFill answers in the unit
// tests), with the shares a series page carries, as written by voziv.
//
//   VOZIV_BINARY=/path/to/voziv node --test change_steps_test.js
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');

const {changeStep} = require('../../src/write/html/series.js');

const casesFile = path.join(__dirname, '..', 'change_steps.txt');

// The scale a page over three scans carries.
function pageScale() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'voziv-steps-'));
  try {
    const files = [1, 2].map((k) => {
      const file = path.join(work, `scan${k}`);
      fs.writeFileSync(file, `${k}\tsrv/a\n${k + 4}\tsrv\n`);
      return file;
    });
    const r = spawnSync(process.env.VOZIV_BINARY, ['-html', '-diff', files[0], '-diff', files[1]],
                        {input: '3\tsrv/a\n7\tsrv\n'});
    assert.equal(r.status, 0, r.stderr.toString());
    const m = /<script type="application\/json" id="series">(.*?)<\/script>/s.exec(r.stdout.toString());
    assert.ok(m, 'the page carries no series');
    return JSON.parse(m[1]).scale;
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

test('the page steps every change as the writer fills it', () => {
  const scale = pageScale();
  assert.equal(scale.colours.length, 8);
  let cases = 0;
  fs.readFileSync(casesFile, 'utf8').split('\n').forEach((line, at) => {
    if (line.trim() === '' || line.startsWith('#')) return;
    const fields = line.trim().split(/\s+/);
    assert.equal(fields.length, 5, `${casesFile}:${at + 1}: not five numbers: ${line}`);
    // As JSON.parse reads the page's sizes: the nearest double.
    const [known, before, after, whole, step] = fields.map(Number);
    assert.equal(changeStep(known !== 0, before, after, whole, scale), step, `${casesFile}:${at + 1}: ${line}`);
    ++cases;
  });
  assert.ok(cases > 40, `only ${cases} cases`);
});
