// The page's viewer, after its layout (vozivRules): reads the tree the
// page carries, draws the view the URL's fragment names into the chart,
// and answers the pointer, the keyboard and the search field. Names are
// only ever set as text, never as markup. It is the constant vozivViewer,
// through which the view over a series of scans (series.js) shows the
// tree as an earlier scan had it.
/* exported vozivViewer */
const vozivViewer = (function (rules, tables) {
  'use strict';
  if (typeof document === 'undefined') return;

  const $ = (id) => document.getElementById(id);
  const chart = $('chart'), heading = $('heading'), trail = $('trail'), details = $('details');
  const query = $('query'), found = $('found'), matchesBox = $('matches');
  const matchList = $('matchList'), live = $('live'), about = $('about'), note = $('note');
  const leaf = $('leaf');
  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');

  const figures = JSON.parse($('figures').textContent);
  const data = JSON.parse($('numbers').textContent);
  // The names as the writer wrote them, one a line: "\\" is a backslash,
  // "\l" a "<".
  const readNames = (text) => text.split('\n').map((name) => (name.indexOf('\\') < 0 ? name
    : name.replace(/\\([\\l])/g, (m, c) => (c === 'l' ? '<' : '\\'))));
  // The tree shown, the page's own unless an earlier scan's is (show), and
  // what the writer tells of its nodes beyond their sizes (-diff, -age, an
  // incomplete scan): shown here, decided there.
  const own = {tree: rules.readTree(data.nodes), palette: data.palette, darkPalette: data.darkPalette,
               names: readNames($('names').textContent),
               sizes: $('sizes').textContent.split('\n'), before: data.before || null, gone: data.gone || {},
               wholeChange: figures.wholeChange, newest: data.newest || null,
               unreadable: new Set(data.unreadable || [])};
  let {tree, palette, darkPalette, names, sizes, before, gone, newest, unreadable} = own;
  let rootSize = tree.size[0];
  let wholeChange = own.wholeChange;

  const maxAncestorColumns = 8;  // a deep zoom keeps its nearest ancestors in view
  const pointsToPixels = 4 / 3;
  let blocks = [];                // of the view drawn, depth first
  let elements = [];              // each block's element
  let view = {node: 0, upTo: null, base: 0};
  let active = 0;                 // the block that takes the focus in the chart
  let lastTouched = -1;           // a tap shows details; a second one zooms
  let matched = null;             // per node, whether its name matches the search
  let hitsBefore = null;          // per node, the matches before it, depth first
  let listKind = 'contents';      // what the table lists
  let childCounts = null;
  let searchIndex = null;
  let detailsHook = null;         // adds to a block's details

  // ------------------------------------------------------------- texts

  // A node's size as the writer wrote it; a sum the view made, in the
  // writer's form.
  function sizeText(size, node) {
    return node >= 0 ? sizes[node] : rules.spellSize(size, figures.form);
  }

  function nameOf(b) {
    if (b.node < 0) return b.gathered + ' more';
    return names[b.node];
  }

  function leftOutOfPage(node) {
    return tree.fill[node] < 0;
  }

  // -diff: the node's count in the earlier scan and the change, as texts;
  // null without one or for no node.
  function changeOf(node) {
    if (!before || node < 0 || leftOutOfPage(node)) return null;
    const earlier = before[node];
    if (earlier === null) return {isNew: true};
    if (Array.isArray(earlier)) {
      return {change: earlier[0], beforeText: earlier[1], changeText: earlier[2]};
    }
    const change = tree.size[node] - earlier;
    return {change, beforeText: sizeText(earlier, -1), changeText: (change > 0 ? '+' : '') + sizeText(change, -1)};
  }

  // The size as a label gives it: with -diff the change after it.
  function labelSize(b) {
    const text = sizeText(b.size, b.node) + (unreadable.has(b.node) ? figures.incompleteMark : '');
    const c = changeOf(b.node);
    if (!c) return text;
    if (c.isNew) return text + ', new';
    return c.change === 0 ? text : text + ', ' + c.changeText;
  }

  function countText(count) {
    return typeof count === 'string' ? count : sizeText(count, -1);
  }

  // A time in the reader's zone, to the minute.
  function dateText(seconds) {
    const d = new Date(seconds * 1000);
    if (isNaN(d.getTime())) return seconds + ' s after 1970';
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
           two(d.getHours()) + ':' + two(d.getMinutes());
  }

  function pathOf(node) {
    const parts = [];
    for (let a = node; a > 0; a = tree.parent[a]) parts.push(names[a]);
    parts.push(figures.path);
    return parts.reverse().join('/');
  }

  function share(part, whole) {
    return whole ? (100 * part / whole).toFixed(1) + '%' : '';
  }

  // ------------------------------------------------------------- figures

  // The chart's figures in CSS pixels for the chart's box: the font as the
  // settings give it but never below 10 pixels, and as many columns as fit
  // at least eight ems wide each, at most the chart's.
  function pixelFigures() {
    const W = Math.max(1, chart.clientWidth), H = Math.max(1, chart.clientHeight);
    const fontsize = Math.max(10, figures.fontsize * pointsToPixels);
    const shown = Math.max(1, Math.min(figures.columns, Math.floor(W / (8 * fontsize))));
    return {W, H, fontsize, em: figures.capHeight * fontsize / 1000, cellwidth: W / shown,
            minHeight: figures.min * pointsToPixels, strip: 1.8 * fontsize};
  }

  const canvas = document.createElement('canvas').getContext('2d');
  function widthIn(fontsize) {
    canvas.font = figures.fontStyle + ' ' + figures.fontWeight + ' ' + fontsize + 'px ' +
                  figures.fontFamily;
    return (text, end) => canvas.measureText(end === undefined ? text : text.slice(0, end)).width;
  }

  // ------------------------------------------------------------- drawing

  function ancestorColumns(v) {
    const depth = tree.depth[v.node] + (v.upTo === null ? 0 : 1);
    return Math.min(depth, maxAncestorColumns);
  }

  // The fills of the page's scheme, which the writer made legible under
  // the scheme's labels.
  function scheme() {
    return darkScheme.matches ? figures.dark : figures.light;
  }

  // Matches within the node and below it.
  function hitsIn(node) {
    return hitsBefore[tree.end[node]] - hitsBefore[node];
  }

  // Whether a search leaves the block in colour: a match, a block that
  // holds one, or a gathered block one of whose entries holds one.
  function searchMark(b) {
    if (!matched) return '';
    if (b.node >= 0) return matched[b.node] ? ' s' : hitsIn(b.node) ? '' : ' dim';
    return b.list && b.list.gatheredMembers.some((c) => hitsIn(c) > 0) ? ' s' : ' dim';
  }

  function fillOf(b, mark) {
    if (mark === ' dim') return scheme().dimmed;
    if (b.node < 0 || leftOutOfPage(b.node)) return scheme().gathered;
    return (darkScheme.matches ? darkPalette : palette)[tree.fill[b.node]] || scheme().background;
  }

  function accessibleName(b) {
    const parentSize = b.parent >= 0 ? tree.size[b.parent] : 0;
    let text = nameOf(b) + ', ' + labelSize(b);
    if (b.parent >= 0) text += ', ' + share(b.size, parentSize) + ' of its parent';
    if (b.node >= 0 && leftOutOfPage(b.node)) text += ', left out of this page';
    if (unreadable.has(b.node)) text += ', ' + figures.incomplete;
    return text;
  }

  function blockElement(b, index, columns, px) {
    const column = columns[b.column];
    const e = document.createElement('div');
    markBlock(e, b);
    e.setAttribute('role', 'treeitem');
    e.tabIndex = -1;
    e.dataset.index = index;
    e.style.left = (100 * column.x / px.W) + '%';
    e.style.width = (100 * column.width / px.W) + '%';
    e.style.top = (100 * b.y / px.H) + '%';
    e.style.height = (100 * Math.max(0, Math.min(b.h, px.H - b.y)) / px.H) + '%';

    e.setAttribute('aria-level', String(b.column + 1));
    e.setAttribute('aria-label', accessibleName(b));
    if (b.text) e.textContent = b.text;
    return e;
  }

  // The block's classes and fill, which a search changes.
  function markBlock(e, b) {
    const mark = searchMark(b);
    e.className = 'b' + (b.node < 0 ? ' m' : '') + (b.ancestor ? ' a' : '') + (b.h < 4 ? ' thin' : '') + mark;
    e.style.backgroundColor = fillOf(b, mark);
  }

  // Each list's place and count, for a reader that walks the tree.
  function setPositions() {
    const seen = new Map();
    blocks.forEach((b, k) => {
      const key = b.list || b;
      const at = (seen.get(key) || 0) + 1;
      seen.set(key, at);
      elements[k].setAttribute('aria-posinset', String(at));
      elements[k].setAttribute('aria-setsize', String(b.list ? b.list.count : 1));
      const hasChildren = b.node >= 0 && tree.end[b.node] > b.node + 1;
      if (hasChildren) {
        const next = blocks[k + 1];
        elements[k].setAttribute('aria-expanded', next && next.depth > b.depth ? 'true' : 'false');
      }
    });
  }

  function draw() {
    const px = pixelFigures();
    const shown = ancestorColumns(view);
    view.base = tree.depth[view.node] + (view.upTo === null ? 0 : 1) - shown;
    const columns = rules.columnsFor(px, shown);
    const width = widthIn(px.fontsize);
    // An ancestor's strip is written upright, along its height.
    const label = (b, cell) => rules.fitLabel(nameOf(b), labelSize(b), b.ancestor ? b.h : cell, px.em, width,
                                              b.node < 0);
    blocks = rules.viewBlocks(tree, view, px, columns, label);
    const fragment = document.createDocumentFragment();
    elements = blocks.map((b, k) => fragment.appendChild(blockElement(b, k, columns, px)));
    chart.style.fontSize = px.fontsize + 'px';
    chart.style.fontFamily = figures.fontFamily;
    chart.style.fontWeight = figures.fontWeight;
    chart.style.fontStyle = figures.fontStyle;
    chart.style.backgroundColor = scheme().background;
    chart.style.color = scheme().text;
    chart.replaceChildren(fragment);
    showLeaf(columns, px);
    setPositions();
    if (active >= blocks.length) active = 0;
    if (elements.length) elements[active].tabIndex = 0;
  }

  // ------------------------------------------------------------- views

  function viewRoot(v) {
    return v.upTo === null ? v.node : -1;
  }

  function describeView() {
    const node = view.node;
    const path = pathOf(node);
    const more = view.upTo === null ? '' : ' (entries of up to ' + sizeText(view.upTo, -1) + ')';
    heading.textContent = node === 0 && view.upTo === null ? document.title : path + more;
    chart.setAttribute('aria-label', 'Disk usage of ' + path + more);
    about.textContent = 'Directories as blocks in columns by depth, each as tall as its ' +
        'share of its parent. ' + figures.path + ' holds ' + sizeText(rootSize, 0) +
        (figures.inBytes ? '' : ' blocks') + ' in ' + tree.count + ' entries.';
    const items = [];
    const chain = [];
    for (let a = node; a >= 0; a = tree.parent[a]) chain.push(a);
    chain.reverse();
    const far = chain.length > 12 ? chain.length - 8 : 0;  // the middle of a long trail folds
    chain.forEach((a, k) => {
      if (k > 0 && k < far) {
        if (k === 1) items.push(Object.assign(document.createElement('li'), {textContent: '…'}));
        return;
      }
      const li = document.createElement('li');
      const link = document.createElement('a');
      link.href = hashOf({node: a, upTo: null}, query.value);
      link.dataset.node = a;
      link.textContent = a === 0 ? figures.path : names[a];
      if (a === node && view.upTo === null) link.setAttribute('aria-current', 'page');
      li.appendChild(link);
      items.push(li);
    });
    trail.replaceChildren(...items);
  }

  function announce(text) {
    live.textContent = text;
  }

  // What the scheme tells of a node: its change or its newest time; and
  // whether the scan read all of it.
  function factLines(node) {
    const lines = [];
    const c = changeOf(node);
    if (c && c.isNew) lines.push(['change', 'new since the earlier scan']);
    if (c && !c.isNew) {
      let text = c.changeText + ', from ' + c.beforeText + ' to ' + sizeText(tree.size[node], node);
      if (c.change !== 0 && wholeChange) text += ', ' + share(c.change, wholeChange) + ' of the whole change';
      lines.push(['change', text]);
    }
    if (gone[node]) lines.push(['gone', gone[node].map(([name, count]) => name + ' (' + countText(count) + ')').join(', ')]);
    if (newest && !leftOutOfPage(node)) {
      lines.push(['newest', newest[node] === null ? 'no time known' : 'modified ' + dateText(newest[node])]);
    }
    if (unreadable.has(node)) lines.push(['scan', figures.incomplete]);
    return lines;
  }

  // A view of a directory without entries drawn shows its facts where its
  // entries would be.
  function showLeaf(columns, px) {
    const root = viewRoot(view);
    const at = indexOfNode(root);
    const b = blocks[at];
    const next = b ? columns[b.column + 1] : null;
    if (!b || !next || blocks.some((o) => o.parent === root && !o.ancestor)) {
      leaf.hidden = true;
      return;
    }
    leaf.hidden = false;
    leaf.style.left = (chart.offsetLeft + next.x) + 'px';
    leaf.style.top = chart.offsetTop + 'px';
    leaf.style.width = (px.W - next.x) + 'px';
    leaf.style.height = px.H + 'px';
    leaf.replaceChildren(factList(detailLines(b)));
  }

  function factList(lines) {
    const list = document.createElement('dl');
    for (const [term, value] of lines) {
      list.append(Object.assign(document.createElement('dt'), {textContent: term}),
                  Object.assign(document.createElement('dd'), {textContent: value}));
    }
    return list;
  }

  function showDetails(b) {
    if (!b) return;
    const list = factList(detailLines(b));
    if (detailsHook) detailsHook(b, list);
    details.replaceChildren(list);
  }

  function detailLines(b) {
    const lines = [];
    const path = b.node >= 0 ? pathOf(b.node) : pathOf(b.parent) + '/' + nameOf(b);
    lines.push(['path', path]);
    let size = sizeText(b.size, b.node);
    if (figures.inBytes && Math.abs(b.size) >= 1024) size += ' (' + b.size + ' bytes)';
    lines.push(['size', size]);
    if (b.parent >= 0) lines.push(['share', share(b.size, tree.size[b.parent]) + ' of its parent, ' + share(b.size, rootSize) + ' of ' + figures.path]);
    if (b.node < 0) lines.push(['entries', b.gathered + ' too small to draw here; Enter or a click shows them']);
    if (b.node >= 0 && leftOutOfPage(b.node)) lines.push(['entries', 'left out of this page, which keeps the largest']);
    if (b.node >= 0 && !leftOutOfPage(b.node)) {
      let children = 0, drawn = 0;
      for (let c = b.node + 1; c < tree.end[b.node]; c = tree.end[c]) ++children;
      for (const o of blocks) if (o.parent === b.node && o.node >= 0 && !o.ancestor) ++drawn;
      if (children) lines.push(['entries', children + ' in it, ' + (children - drawn) + ' not drawn in this view']);
    }
    if (b.node >= 0) lines.push(...factLines(b.node));
    return lines;
  }

  // The fragment: z the path of the node zoomed into, names from the chart
  // root's children on; m the size up to which a gathered block's entries
  // are shown; q the search.
  function hashOf(v, q) {
    const parts = [];
    if (v.node > 0) {
      const chain = [];
      for (let a = v.node; a > 0; a = tree.parent[a]) chain.push(encodeURIComponent(names[a]));
      parts.push('z=' + chain.reverse().join('/'));
    }
    if (v.upTo !== null) parts.push('m=' + v.upTo);
    if (q) parts.push('q=' + encodeURIComponent(q));
    return '#' + parts.join('&');
  }

  function childNamed(node, name) {
    for (let c = node + 1; c < tree.end[node]; c = tree.end[c]) if (names[c] === name) return c;
    return -1;
  }

  function readHash() {
    const v = {node: 0, upTo: null, base: 0};
    let q = '';
    for (const part of location.hash.slice(1).split('&')) {
      const at = part.indexOf('=');
      const key = part.slice(0, at), value = part.slice(at + 1);
      try {
        if (key === 'z') {
          for (const name of value.split('/')) {
            const c = childNamed(v.node, decodeURIComponent(name));
            if (c < 0) break;
            v.node = c;
          }
        } else if (key === 'm' && value !== '' && isFinite(+value)) {
          v.upTo = +value;
        } else if (key === 'q') {
          q = decodeURIComponent(value);
        }
      } catch {
        // A fragment that is no text of this page's shows the chart root.
      }
    }
    return {v, q};
  }

  function indexOfNode(node) {
    return blocks.findIndex((b) => b.node === node && !b.ancestor);
  }

  // Draws the view the fragment names, and keeps the focus on the block it
  // was on, or on the block zoomed into.
  function applyHash() {
    const {v, q} = readHash();
    const focusNode = chart.contains(document.activeElement) && blocks[active] ? blocks[active].node : null;
    const before = view;
    view = v;
    if (query.value !== q) {
      query.value = q;
      search(q);
    }
    active = 0;
    draw();
    describeView();
    if (listKind === 'matches' && !matched) listKind = 'contents';
    if (listKind === 'matches' && v.node !== before.node) listKind = 'contents';
    updateTable();
    const root = viewRoot(view);
    const previous = viewRoot(before);
    let k = indexOfNode(focusNode !== null && focusNode >= 0 && indexOfNode(focusNode) >= 0 ? focusNode : previous);
    if (k < 0) k = root >= 0 ? indexOfNode(root) : blocks.findIndex((b) => !b.ancestor);
    if (k >= 0) setActive(k, focusNode !== null);
    announce('Showing ' + heading.textContent + ', ' + sizeText(root >= 0 ? tree.size[root] : tree.size[view.node], root) +
             ', ' + blocks.length + ' blocks.');
  }

  function zoomTo(v) {
    const hash = hashOf(v, query.value);
    if (hash === location.hash || (hash === '#' && location.hash === '')) return;
    location.hash = hash;
  }

  function zoomInto(b) {
    if (b.node < 0) return zoomTo({node: b.parent, upTo: b.largest});
    if (leftOutOfPage(b.node)) return;
    if (b.node === viewRoot(view)) return zoomOut();
    zoomTo({node: b.node, upTo: null});
  }

  function zoomOut() {
    if (view.upTo !== null) return zoomTo({node: view.node, upTo: null});
    if (view.node > 0) zoomTo({node: tree.parent[view.node], upTo: null});
  }

  // ------------------------------------------------------------- focus and keys

  function setActive(k, focus) {
    if (!elements[k]) return;
    if (elements[active]) elements[active].tabIndex = -1;
    active = k;
    elements[k].tabIndex = 0;
    if (focus) elements[k].focus();
    showDetails(blocks[k]);
  }

  function siblingsOf(k) {
    const b = blocks[k];
    const out = [];
    blocks.forEach((o, j) => {
      if (o.parent === b.parent && o.depth === b.depth) out.push(j);
    });
    return out;
  }

  function move(k, key) {
    const b = blocks[k];
    if (key === 'ArrowLeft') {
      return blocks.findIndex((o) => o.node === b.parent && o.node >= 0);
    }
    if (key === 'ArrowRight') {
      return blocks.findIndex((o) => o.parent === b.node && b.node >= 0 && o.depth === b.depth + 1);
    }
    const list = siblingsOf(k);
    const at = list.indexOf(k);
    if (key === 'ArrowUp') return at > 0 ? list[at - 1] : -1;
    if (key === 'ArrowDown') return at + 1 < list.length ? list[at + 1] : -1;
    if (key === 'Home') return list[0];
    if (key === 'End') return list[list.length - 1];
    return -1;
  }

  function onChartKey(event) {
    const k = +(event.target.dataset && event.target.dataset.index);
    if (!(k >= 0)) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      zoomInto(blocks[k]);
      return;
    }
    const to = move(k, event.key);
    if (to === -1 && !['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'].includes(event.key)) return;
    event.preventDefault();
    if (to >= 0) setActive(to, true);
  }

  function onKey(event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (event.target === query) {
      if (event.key === 'Escape') {
        query.value = '';
        onSearchInput();
        query.blur();
        event.preventDefault();
      }
      return;
    }
    if (event.key === '/') {
      event.preventDefault();
      query.focus();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      zoomOut();
    }
  }

  function blockAt(event) {
    const e = event.target.closest && event.target.closest('#chart > .b');
    return e ? +e.dataset.index : -1;
  }

  // ------------------------------------------------------------- search

  // All names, lower case, one a line, and where each begins: a search is
  // a scan of one string.
  function buildIndex() {
    const lower = names.map((n) => n.toLowerCase());
    const starts = new Float64Array(lower.length + 1);
    let at = 0;
    lower.forEach((n, i) => {
      starts[i] = at;
      at += n.length + 1;
    });
    starts[lower.length] = at;
    return {text: lower.join('\n'), starts};
  }

  // The node whose name holds offset, at or after from: the matches come
  // in order, so a short step forward finds most of them.
  function nodeAt(offset, from) {
    const {starts} = searchIndex;
    for (let k = 0; k < 8 && from + 1 < starts.length - 1; ++k, ++from) {
      if (starts[from + 1] > offset) return from;
    }
    let low = from, high = starts.length - 2;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (starts[mid] <= offset) low = mid;
      else high = mid - 1;
    }
    return low;
  }

  // Marks the nodes whose names hold the text, any case; keeps the largest
  // for the list; counts a match inside another once for the total.
  function search(text) {
    const q = text.toLowerCase();
    if (q === '' || q.includes('\n')) {
      matched = null;
      hitsBefore = null;
      $('matchTab').textContent = 'Matches';
      found.textContent = '';
      matchesBox.hidden = true;
      matchList.replaceChildren();
      return;
    }
    if (!searchIndex) searchIndex = buildIndex();
    matched = new Uint8Array(tree.count);
    const best = [];
    const keep = 50;
    let count = 0, total = 0, inside = 0, from = 0;
    for (let at = searchIndex.text.indexOf(q); at >= 0; ) {
      const node = nodeAt(at, from);
      from = node + 1;
      if (node > 0 && !leftOutOfPage(node)) {
        matched[node] = 1;
        ++count;
        if (node >= inside) {
          total += tree.size[node];
          inside = tree.end[node];
        }
        if (best.length < keep || tree.size[node] > tree.size[best[best.length - 1]]) {
          let j = best.length;
          while (j > 0 && tree.size[best[j - 1]] < tree.size[node]) --j;
          best.splice(j, 0, node);
          if (best.length > keep) best.pop();
        }
      }
      at = searchIndex.text.indexOf(q, searchIndex.starts[node + 1]);
    }
    hitsBefore = new Int32Array(tree.count + 1);
    for (let i = 0; i < tree.count; ++i) hitsBefore[i + 1] = hitsBefore[i] + matched[i];
    $('matchTab').textContent = 'Matches (' + count + ')';
    found.textContent = count + (count === 1 ? ' match' : ' matches') +
        (count ? ', ' + share(total, rootSize) + ' of ' + figures.path : '');
    const items = best.map((node) => {
      const li = document.createElement('li');
      const link = document.createElement('a');
      link.href = hashOf({node, upTo: null}, text);
      link.textContent = pathOf(node);
      li.append(link, ' ' + sizeText(tree.size[node], node));
      return li;
    });
    if (count > best.length) {
      items.push(Object.assign(document.createElement('li'),
                               {textContent: (count - best.length) + ' smaller matches not listed'}));
    }
    matchList.replaceChildren(...items);
    matchesBox.hidden = count === 0;
  }

  let searchTimer = 0, addressTimer = 0;
  function onSearchInput() {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(() => {
      const started = performance.now();
      search(query.value);
      for (const link of trail.querySelectorAll('a')) link.href = hashOf({node: +link.dataset.node, upTo: null}, query.value);
      blocks.forEach((b, k) => markBlock(elements[k], b));
      if (listKind === 'matches') updateTable();
      announce(found.textContent || 'Search cleared');
      // What a keystroke costs, for the benchmark to read.
      performance.measure('search', {start: started});
      // The address follows once the typing pauses: a browser takes its
      // time to write it.
      clearTimeout(addressTimer);
      addressTimer = setTimeout(() => history.replaceState(null, '', hashOf(view, query.value)), 400);
    }, 60);
  }

  // ------------------------------------------------------------- table

  function entriesOf(node) {
    if (!childCounts) {
      childCounts = new Int32Array(tree.count);
      for (let i = 1; i < tree.count; ++i) ++childCounts[tree.parent[i]];
    }
    return childCounts[node];
  }

  // A row is a node, or an entry gone since the earlier scan:
  // {parent, name, count}.
  const isNode = (row) => typeof row === 'number';
  const goneCount = (row) => (typeof row.count === 'string' ? Number(row.count) : row.count);
  function rowChange(row) {
    if (!isNode(row)) return {change: -goneCount(row), text: '-' + countText(row.count), percent: -100};
    const c = changeOf(row);
    if (!c) return null;
    if (c.isNew) return {change: tree.size[row], text: 'new', percent: null};
    const earlier = tree.size[row] - c.change;
    return {change: c.change, text: c.change === 0 ? '0' : c.changeText,
            percent: earlier > 0 ? 100 * c.change / earlier : null};
  }

  const tableTexts = {
    hasChange: !!before,
    hasAge: !!newest,
    name: (row) => {
      if (!isNode(row)) return pathOf(row.parent) + '/' + row.name + ' (gone)';
      return listKind === 'contents' ? names[row] : pathOf(row);
    },
    size: (row) => (isNode(row) ? tree.size[row] : 0),
    sizeText: (row) => (isNode(row) ? sizes[row] + (unreadable.has(row) ? figures.incompleteMark : '') : '0'),
    share: (row) => {
      if (!isNode(row)) return 0;
      const whole = listKind === 'contents' && row > 0 ? tree.size[tree.parent[row]] : rootSize;
      return whole ? tree.size[row] / whole : 0;
    },
    shareText: (row) => (isNode(row) ? share(tree.size[row], listKind === 'contents' && row > 0 ? tree.size[tree.parent[row]] : rootSize) : ''),
    entries: (row) => (isNode(row) && !leftOutOfPage(row) ? entriesOf(row) : null),
    entriesText: (row) => (isNode(row) && !leftOutOfPage(row) ? String(entriesOf(row)) : ''),
    change: (row) => {
      const c = rowChange(row);
      return c ? c.change : null;
    },
    changeText: (row) => {
      const c = rowChange(row);
      return c ? c.text : '';
    },
    percent: (row) => {
      const c = rowChange(row);
      return c ? c.percent : null;
    },
    percentText: (row) => {
      const c = rowChange(row);
      return c && c.percent !== null ? (c.percent > 0 ? '+' : '') + c.percent.toFixed(1) + '%' : '';
    },
    age: (row) => (isNode(row) && newest && !leftOutOfPage(row) ? newest[row] : null),
    ageText: (row) => (isNode(row) && newest && !leftOutOfPage(row) && newest[row] !== null ? dateText(newest[row]) : ''),
    hrefOf: (row) => (isNode(row) && !leftOutOfPage(row) ? hashOf({node: row, upTo: null}, query.value) : null),
  };

  const table = tables.create({box: $('list'), scroller: $('listScroll'), table: $('table'), head: $('tableHead'),
                               body: $('tableBody'), caption: $('tableCaption'), tabs: $('listTabs')}, tableTexts);

  // The entries of the view: every child, or those a gathered block
  // stood for.
  function contentsRows() {
    const rows = [];
    const node = view.node;
    for (let c = node + 1; c < tree.end[node]; c = tree.end[c]) {
      if (view.upTo === null || tree.size[c] <= view.upTo) rows.push(c);
    }
    return rows;
  }

  // The largest matches, at most listedMatches of them: a list of half a
  // million would take as long to sort as to read.
  const listedMatches = 5000;
  function matchRows() {
    const rows = [];
    if (!matched) return rows;
    for (let i = 1; i < tree.count; ++i) if (matched[i]) rows.push(i);
    if (rows.length <= listedMatches) return rows;
    const sizes = Float64Array.from(rows, (i) => tree.size[i]).sort();
    const least = sizes[sizes.length - listedMatches];
    const kept = rows.filter((i) => tree.size[i] > least);
    for (let k = 0; k < rows.length && kept.length < listedMatches; ++k) if (tree.size[rows[k]] === least) kept.push(rows[k]);
    return kept;
  }

  // What changed within the view: every entry grown, shrunk or new, and
  // the entries gone.
  function changeRows() {
    const rows = [];
    const node = view.node;
    for (let i = node; i < tree.end[node]; ++i) {
      const c = i > 0 ? changeOf(i) : null;
      if (c && (c.isNew || c.change !== 0)) rows.push(i);
      if (gone[i]) for (const [name, count] of gone[i]) rows.push({parent: i, name, count});
    }
    return rows;
  }

  function updateTable() {
    const where = pathOf(view.node) + (view.upTo === null ? '' : ' (entries of up to ' + sizeText(view.upTo, -1) + ')');
    if (listKind === 'matches' && matched) {
      const rows = matchRows();
      const total = hitsBefore[tree.count];
      table.setRows(rows, {kind: 'matches', title: (rows.length < total ? 'The ' + rows.length + ' largest of ' + total + ' matches' : 'Matches') +
                                                   ' of ' + query.value}, {id: 'size', descending: true});
    } else if (listKind === 'changes' && before) {
      table.setRows(changeRows(), {kind: 'changes', title: 'Changes in ' + where}, {id: 'change', descending: true});
    } else {
      listKind = 'contents';
      table.setRows(contentsRows(), {kind: 'contents', title: 'In ' + where}, {id: 'size', descending: true});
    }
    $('listTitle').textContent = table.box.querySelector('caption').textContent.replace(/, \d+ rows?,.*$/, '');
  }

  function startTable() {
    const tabs = $('listTabs');
    if (!before) tabs.querySelector('[data-list="changes"]').remove();
    tabs.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      listKind = button.dataset.list;
      updateTable();
    });
  }

  // ------------------------------------------------------------- start

  function start() {
    // The details keep one height, whatever block they tell of.
    const factRows = (before ? 2 : 0) + (newest ? 1 : 0) + (unreadable.size ? 1 : 0);
    details.style.setProperty('--rows', String(4 + factRows));
    if (figures.leftOut > 0) {
      note.hidden = false;
      note.textContent = 'This page leaves out ' + figures.leftOut + ' of ' + figures.nodes +
          ' entries, each under ' + (100 * figures.leftOutShare).toPrecision(2) + '% of ' +
          figures.path + ', to stay small enough for a browser; each list shows them as one grey block.';
    }
    chart.addEventListener('keydown', onChartKey);
    document.addEventListener('keydown', onKey);
    let pointer = 'mouse';
    chart.addEventListener('pointerdown', (event) => {
      pointer = event.pointerType;
    });
    chart.addEventListener('click', (event) => {
      const k = blockAt(event);
      if (k < 0) return;
      if (pointer === 'touch' && lastTouched !== k) {
        lastTouched = k;
        setActive(k, true);
        return;
      }
      lastTouched = -1;
      setActive(k, false);
      zoomInto(blocks[k]);
    });
    chart.addEventListener('mouseover', (event) => {
      const k = blockAt(event);
      if (k >= 0) showDetails(blocks[k]);
    });
    chart.addEventListener('focusin', (event) => {
      const k = +event.target.dataset.index;
      if (k >= 0 && k !== active) setActive(k, false);
      else if (k >= 0) showDetails(blocks[k]);
    });
    query.addEventListener('input', onSearchInput);
    matchesBox.addEventListener('click', () => {
      matchesBox.hidden = true;
    });
    window.addEventListener('hashchange', applyHash);
    darkScheme.addEventListener('change', draw);
    startTable();
    let resizeFrame = 0;
    const redraw = () => {
      cancelAnimationFrame(resizeFrame);
      resizeFrame = requestAnimationFrame(draw);
    };
    new ResizeObserver(redraw).observe(chart);
    window.addEventListener('beforeprint', draw);
    window.addEventListener('afterprint', draw);
    applyHash();
    // The search's index is made while the reader looks at the first view.
    const idle = window.requestIdleCallback || ((f) => setTimeout(f, 200));
    idle(() => {
      if (!searchIndex) searchIndex = buildIndex();
    });
  }

  // Shows another tree in the page's place, or the page's own again (null):
  // its nodes, names, size texts, fills and -diff facts as the page's
  // are; the view the address names is found in it by name.
  function show(state) {
    ({tree, palette, darkPalette, names, sizes, before, gone, wholeChange, newest, unreadable} = state || own);
    rootSize = tree.size[0];
    searchIndex = null;
    matched = null;
    hitsBefore = null;
    childCounts = null;
    if (query.value) search(query.value);
    applyHash();
  }

  // A later script's column of the table: {title, cell(row) -> element or null}.
  function setTableHook(hook) {
    tableTexts.extra = hook;
    updateTable();
  }

  start();
  return {figures, readNames, show, setDetailsHook: (hook) => { detailsHook = hook; }, setTableHook};
})(vozivRules, vozivTable);
