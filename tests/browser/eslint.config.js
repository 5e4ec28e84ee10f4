// The lint of the browser scripts and of the tests that drive them:
// ESLint's recommended rules, with the globals of where each runs.
'use strict';
const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    // The rules and the SVG document's script, which runs after them in one
    // element and finds them as vozivRules; loaded by node for the tests,
    // the rules hand themselves over through module.exports.
    files: ['**/src/write/html/rules.js', '**/src/write/svg/script.js'],
    languageOptions: {
      ecmaVersion: 2017,
      sourceType: 'script',
      globals: {...globals.browser, module: 'readonly'},
    },
  },
  {
    // The HTML page's script, after the same rules.
    files: ['**/src/write/html/page.js'],
    languageOptions: {ecmaVersion: 2022, sourceType: 'script', globals: globals.browser},
  },
  {
    files: ['**/src/write/html/page.js', '**/src/write/svg/script.js'],
    languageOptions: {globals: {vozivRules: 'readonly'}},
  },
  {
    // The tests run in node and hand functions to the page to run there.
    files: ['**/tests/browser/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node, ...globals.browser}},
  },
];
