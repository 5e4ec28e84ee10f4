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

module.exports = {browserSetup};
