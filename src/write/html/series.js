// The page's view over a series of scans (-diff given more than once, or a
// directory of scans), after the viewer (vozivViewer): a slider and the
// keys [ and ] step through the scans, the chart laid out as the tree was
// at each; any two scans are compared as -diff compares them; the details
// and the table beside the chart show a directory's sizes over the series
// as a small line; and a ranking lists what grew most over the whole
// series or its last step, by size or per cent, new and gone directories
// among them. The ranking and every size are the writer's; only the steps
// of a comparison between two earlier scans are worked out here, as the
// writer works out -diff's.
//
// Never write the end tag of a script or the start of an HTML comment
// here: the build refuses them.
(function (rules, viewer) {
  'use strict';

  // -diff's step of a change as the writer decides it: new, unchanged, or
  // shrunk or grown, stronger for a larger share of the whole; an index
  // into the scale's fills. The sizes are the page's numbers, doubles.
  function changeStep(known, before, after, whole, scale) {
    if (!known) return 7;
    if (before === after) return 3;
    const change = after - before;
    const share = whole === 0 ? 1 : Math.abs(change) / Math.abs(whole);
    const strength = share >= scale.large ? 3 : share >= scale.medium ? 2 : 1;
    return 3 + (change > 0 ? strength : -strength);
  }

  // Node's tests hold the rule to the writer's cases.
  if (typeof module !== 'undefined') module.exports = {changeStep};
  if (typeof document === 'undefined' || !viewer) return;
  const $ = (id) => document.getElementById(id);
  const source = $('series');
  if (!source) return;

  const data = JSON.parse(source.textContent);
  const figures = viewer.figures;
  const names = viewer.readNames($('seriesNames').textContent);
  const scans = data.scans, width = scans.length, last = width - 1;
  const parents = data.parents, count = parents.length;
  // An entry's size in a scan, in the page's numbers; null where it lacks it.
  const sizeAt = (entry, scan) => data.sizes[entry * width + scan];
  const spell = (size) => rules.spellSize(size, figures.form);
  const todayDate = $('date').textContent;
  const svgSpace = 'http://www.w3.org/2000/svg';

  let shown = last, base = 0;        // the scan shown and the one it is compared with
  let entries = data.pageEntries;    // the entry of each node of the tree shown
  let stretch = 'whole', measure = 'Size';

  // The entries' children, in entry order.
  const firstChild = new Int32Array(count).fill(-1), nextSibling = new Int32Array(count).fill(-1);
  for (let e = count - 1; e > 0; --e) {
    nextSibling[e] = firstChild[parents[e]];
    firstChild[parents[e]] = e;
  }

  function scanText(scan) {
    return (scan + 1) + ' of ' + width + ': ' + (scans[scan].date || todayDate) + ' (' + scans[scan].file + ')';
  }

  // The names from the chart root's children down to the entry.
  function pathOf(entry) {
    const parts = [];
    for (let a = entry; a > 0; a = parents[a]) parts.push(names[a]);
    return parts.reverse();
  }

  // The largest entries of the earlier scan under a directory that the
  // later one lacks, largest first.
  function goneUnder(entry, later, earlier) {
    const list = [];
    for (let c = firstChild[entry]; c >= 0; c = nextSibling[c]) {
      if (sizeAt(c, later) === null && sizeAt(c, earlier) !== null) list.push(c);
    }
    list.sort((a, b) => sizeAt(b, earlier) - sizeAt(a, earlier));
    return list.slice(0, 3).map((c) => [names[c], sizeAt(c, earlier)]);
  }

  // The tree as scan s had it, each list largest first, compared with
  // scan b: what the viewer shows in the page's own tree's place.
  function scanState(s, b) {
    const numbers = [], nodeNames = [], texts = [], earlier = [], nodes = [], gone = {};
    const rootNow = sizeAt(0, s), rootThen = sizeAt(0, b);
    const whole = Math.max(rootNow, rootThen === null ? 0 : rootThen);
    const pending = [[0, 0]];
    while (pending.length) {
      const [entry, depth] = pending.pop();
      const node = nodes.length, size = sizeAt(entry, s), then = sizeAt(entry, b);
      nodes.push(entry);
      numbers.push(depth, size, changeStep(then !== null, then, size, whole, data.scale));
      nodeNames.push(entry === 0 ? figures.path : names[entry]);
      texts.push(spell(size));
      earlier.push(then);
      const below = goneUnder(entry, s, b);
      if (below.length) gone[node] = below;
      const children = [];
      for (let c = firstChild[entry]; c >= 0; c = nextSibling[c]) if (sizeAt(c, s) !== null) children.push(c);
      children.sort((x, y) => sizeAt(y, s) - sizeAt(x, s) || (names[x] < names[y] ? -1 : 1));
      for (let k = children.length - 1; k >= 0; --k) pending.push([children[k], depth + 1]);
    }
    return {tree: rules.readTree(numbers), palette: data.scale.colours, darkPalette: data.scale.darkColours,
            names: nodeNames, sizes: texts,
            before: earlier, gone, wholeChange: rootThen === null ? null : rootNow - rootThen,
            newest: null, unreadable: new Set(), nodes};
  }

  // ------------------------------------------------------------- small lines

  // An entry's sizes over the series as a line, the scan shown marked.
  function sparkline(entry) {
    let largest = 0;
    for (let s = 0; s < width; ++s) largest = Math.max(largest, sizeAt(entry, s) || 0);
    const x = (s) => (width > 1 ? 100 * s / last : 50);
    const y = (s) => 18 - (largest > 0 ? 16 * (sizeAt(entry, s) || 0) / largest : 0);
    const svg = document.createElementNS(svgSpace, 'svg');
    svg.setAttribute('class', 'sparkline');
    svg.setAttribute('viewBox', '0 0 100 20');
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.setAttribute('aria-hidden', 'true');
    const line = document.createElementNS(svgSpace, 'polyline');
    const points = [];
    for (let s = 0; s < width; ++s) points.push(x(s).toFixed(2) + ',' + y(s).toFixed(2));
    line.setAttribute('points', points.join(' '));
    const mark = document.createElementNS(svgSpace, 'line');
    mark.setAttribute('x1', x(shown).toFixed(2));
    mark.setAttribute('x2', x(shown).toFixed(2));
    mark.setAttribute('y1', '0');
    mark.setAttribute('y2', '20');
    svg.append(mark, line);
    return svg;
  }

  function sizesText(entry) {
    const parts = [];
    for (let s = 0; s < width; ++s) parts.push(sizeAt(entry, s) === null ? '–' : spell(sizeAt(entry, s)));
    return parts.join(', ');
  }

  // The table's cell of a row: its sizes over the series, named by them.
  function tableCell(row) {
    const entry = typeof row === 'number' && entries ? entries[row] : -1;
    if (!(entry >= 0)) return null;
    const svg = sparkline(entry);
    svg.removeAttribute('aria-hidden');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', 'sizes over ' + width + ' scans: ' + sizesText(entry));
    return svg;
  }

  function addDetails(b, list) {
    const entry = b.node >= 0 && entries ? entries[b.node] : -1;
    if (!(entry >= 0)) return;
    const value = document.createElement('dd');
    value.append(sparkline(entry), ' ' + sizesText(entry));
    list.append(Object.assign(document.createElement('dt'), {textContent: 'over time'}), value);
  }

  // ------------------------------------------------------------- ranking

  function changeText(change) {
    return (change > 0 ? '+' : '') + spell(change);
  }

  function percentText(percent, presence) {
    if (percent !== null) return (percent > 0 ? '+' : '') + percent.toFixed(1) + '%';
    return presence === 'new' ? 'new' : '';
  }

  // The row's directory in view: in the scan shown, or the last scan that
  // had it.
  function zoomToEntry(entry) {
    if (sizeAt(entry, shown) === null) {
      let s = last;
      while (s > 0 && sizeAt(entry, s) === null) --s;
      showScan(s, base);
    }
    location.hash = '#z=' + pathOf(entry).map(encodeURIComponent).join('/');
  }

  function rankingRow([entry, presence, change, percent]) {
    const row = document.createElement('tr');
    const cell = (content) => {
      const td = document.createElement('td');
      td.append(content);
      row.append(td);
      return td;
    };
    const link = document.createElement('a');
    link.href = '#z=' + pathOf(entry).map(encodeURIComponent).join('/');
    link.textContent = entry === 0 ? figures.path : pathOf(entry).join('/');
    link.addEventListener('click', (event) => {
      event.preventDefault();
      zoomToEntry(entry);
    });
    const th = document.createElement('th');
    th.scope = 'row';
    th.append(link, presence === 'kept' ? '' : ' (' + presence + ')');
    row.append(th);
    cell(changeText(change));
    cell(percentText(percent, presence));
    cell(sparkline(entry));
    cell(sizeAt(entry, last) === null ? 'gone' : spell(sizeAt(entry, last)));
    return row;
  }

  function drawRanking() {
    const rows = data.growers[stretch + measure] || [];
    $('growerRows').replaceChildren(...rows.map(rankingRow));
    $('growerCaption').textContent = 'What changed most ' +
        (stretch === 'whole' ? 'from scan 1 to scan ' + width : 'from scan ' + last + ' to scan ' + width) +
        (measure === 'Size' ? ', by size' : ', by per cent') + ', growth first';
    for (const button of document.querySelectorAll('#seriesRanking button')) {
      const on = button.dataset.stretch === stretch || button.dataset.measure === measure;
      button.setAttribute('aria-pressed', on ? 'true' : 'false');
    }
  }

  // ------------------------------------------------------------- stepping

  // Shows scan s compared with scan b: the page's own tree where that is
  // today's against the first, as the writer drew it.
  function showScan(s, b) {
    shown = Math.max(0, Math.min(last, s));
    base = Math.max(0, Math.min(last, b));
    $('scanStep').value = String(shown + 1);
    $('scanBase').value = String(base);
    $('scanShown').textContent = 'Scan ' + scanText(shown) + ', compared with scan ' + (base + 1);
    if (shown === last && base === 0) {
      entries = data.pageEntries;
      viewer.show(null);
    } else {
      const state = scanState(shown, base);
      entries = state.nodes;
      viewer.show(state);
    }
    drawRanking();
  }

  function button(text, key, value) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.dataset[key] = value;
    b.addEventListener('click', () => {
      if (key === 'stretch') stretch = value;
      else measure = value;
      drawRanking();
    });
    return b;
  }

  function controls() {
    const section = document.createElement('section');
    section.id = 'seriesView';
    section.setAttribute('aria-labelledby', 'seriesTitle');
    const title = Object.assign(document.createElement('h2'), {id: 'seriesTitle', textContent: width + ' scans'});
    const step = Object.assign(document.createElement('input'),
                               {type: 'range', id: 'scanStep', min: '1', max: String(width), step: '1'});
    step.setAttribute('aria-keyshortcuts', '[ ]');
    const stepLabel = Object.assign(document.createElement('label'), {htmlFor: 'scanStep', textContent: 'Scan'});
    const against = Object.assign(document.createElement('select'), {id: 'scanBase'});
    scans.forEach((scan, k) => against.append(new Option(scanText(k), String(k))));
    const againstLabel = Object.assign(document.createElement('label'),
                                       {htmlFor: 'scanBase', textContent: 'compared with'});
    const shownText = Object.assign(document.createElement('output'), {id: 'scanShown'});
    shownText.setAttribute('aria-live', 'polite');
    const row = document.createElement('div');
    row.className = 'steps';
    row.append(title, stepLabel, step, againstLabel, against, shownText);
    const ranking = document.createElement('details');
    ranking.id = 'seriesRanking';
    const summary = Object.assign(document.createElement('summary'), {textContent: 'What grew most'});
    const choices = document.createElement('div');
    choices.setAttribute('role', 'group');
    choices.setAttribute('aria-label', 'Ranking');
    choices.append(button('whole series', 'stretch', 'whole'), button('last step', 'stretch', 'last'),
                   button('by size', 'measure', 'Size'), button('by per cent', 'measure', 'Percent'));
    const table = document.createElement('table');
    const caption = Object.assign(document.createElement('caption'), {id: 'growerCaption'});
    const head = document.createElement('thead');
    const headRow = document.createElement('tr');
    for (const text of ['directory', 'change', 'per cent', 'over time', 'now']) {
      headRow.append(Object.assign(document.createElement('th'), {scope: 'col', textContent: text}));
    }
    head.append(headRow);
    table.append(caption, head, Object.assign(document.createElement('tbody'), {id: 'growerRows'}));
    ranking.append(summary, choices, table);
    section.append(row, ranking);
    $('details').before(section);
    step.addEventListener('input', () => showScan(+step.value - 1, base));
    against.addEventListener('change', () => showScan(shown, +against.value));
  }

  function onKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const target = event.target;
    if (target && (target.tagName === 'INPUT' && target.type !== 'range' || target.tagName === 'SELECT')) return;
    if (event.key !== '[' && event.key !== ']') return;
    event.preventDefault();
    showScan(shown + (event.key === ']' ? 1 : -1), base);
  }

  controls();
  const details = $('details');
  const rows = +details.style.getPropertyValue('--rows') || 4;
  details.style.setProperty('--rows', String(rows + 1));
  viewer.setDetailsHook(addDetails);
  viewer.setTableHook({title: 'Over time', cell: tableCell});
  document.addEventListener('keydown', onKey);
  $('scanStep').value = String(width);
  $('scanBase').value = '0';
  $('scanShown').textContent = 'Scan ' + scanText(last) + ', compared with scan 1';
  drawRanking();
})(typeof vozivRules === 'undefined' ? null : vozivRules, typeof vozivViewer === 'undefined' ? null : vozivViewer);
