// The lint of the SVG document's script and of the tests that drive it:
// ESLint's recommended rules, with the globals of where each runs.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    files: ['**/src/chart/svg/script.js'],
    languageOptions: {
      ecmaVersion: 2017,
      sourceType: 'script',
      // In the browser the script runs on its own; loaded by node for the
      // tests, it hands them its rules through module.exports.
      globals: {...globals.browser, module: 'readonly'},
    },
  },
  {
    // The tests run in node and hand functions to the page to run there.
    files: ['**/tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
