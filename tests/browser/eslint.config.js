// The lint of the browser scripts and of the tests that drive them:
// ESLint's recommended rules, with the globals of where each runs.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The page's layout, which the viewer runs after in one element and
    // finds as vozivRules; loaded by node for the tests, the layout hands
    // itself over through module.exports. Sizes are exact in BigInt.
    files: ['**/src/write/html/layout.js'],
    languageOptions: {
      ecmaVersion: 2020,
      sourceType: 'script',
      globals: {...globals.browser, module: 'readonly'},
    },
  },
  {
    // The HTML page's table, before the viewer, which finds it as vozivTable.
    files: ['**/src/write/html/table.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: {...globals.browser}},
    rules: {'no-unused-vars': ['error', {varsIgnorePattern: '^vozivTable$'}]},
  },
  {
    // The HTML page's viewer, after its layout and its table.
    files: ['**/src/write/html/viewer.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script',
                      globals: {...globals.browser, vozivRules: 'readonly', vozivTable: 'readonly'}},
  },
  {
    // The view over a series of scans, after the viewer.
    files: ['**/src/write/html/series.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script',
                      globals: {...globals.browser, module: 'readonly', vozivRules: 'readonly', vozivViewer: 'readonly'}},
  },
  {
    // The tests run in node and hand functions to the page to run there.
    files: ['**/tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
