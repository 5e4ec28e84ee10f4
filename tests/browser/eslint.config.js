// The lint of the browser scripts and of the tests that drive them:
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
    // The page's rules, and its script, which runs after them in one
    // element and finds them as vozivRules.
    files: ['**/src/chart/rules.js', '**/src/chart/html/page.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: {...globals.browser, module: 'readonly'},
    },
  },
  {
    files: ['**/src/chart/html/page.js'],
    languageOptions: {globals: {vozivRules: 'readonly'}},
  },
  {
    // The tests run in node and hand functions to the page to run there.
    files: ['**/tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
