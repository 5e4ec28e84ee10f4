// What the browser tests share before they start: the built voziv and
// Chromium, or a skip (77) where the npm packages or Chromium are missing,
// except on CI (CI set), where that fails.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

function skip(reason) {
  if (process.env.CI) {
    console.error(`browser tests cannot run on CI: ${reason}`);
    process.exit(1);
  }
  console.log(`SKIP: ${reason}`);
  process.exit(77);
}

// The paths of voziv and Chromium, once the modules named are installed.
function browserSetup(testFile, modules) {
  const chromium = process.env.VOZIV_CHROMIUM || '/usr/bin/chromium';
  const voziv = path.resolve(process.argv[2] || process.env.VOZIV_BINARY || '');
  for (const module of modules) {
    if (!fs.existsSync(path.join(__dirname, 'node_modules', module))) {
      skip(`no ${module}: run npm ci in tests/browser`);
    }
  }
  if (!fs.existsSync(chromium)) skip(`no Chromium at ${chromium}`);
  if (!fs.existsSync(voziv)) {
    console.error(`usage: node ${testFile} /path/to/voziv`);
    process.exit(2);
  }
  return {chromium, voziv};
}

// One Chromium for all of a test file's tests: started before the first,
// closed after the last, when the scratch folder work goes too. Returns
// the browser's getter.
function sharedBrowser(puppeteer, chromium, work) {
  const {before, after} = require('node:test');
  let browser = null;
  before(async () => {
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             `--user-data-dir=${path.join(work, 'profile')}`],
    });
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(work, {recursive: true, force: true});
  });
  return () => browser;
}

module.exports = {browserSetup, sharedBrowser};
