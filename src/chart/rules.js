// The chart's rules as a browser repeats them: which blocks a view shows,
// where, and their labels, as the C++ writer decides them for the printed
// chart. They touch no document. Embedded before the script of a document,
// they are the constant vozivRules; loaded by node, the tests hold them to
// the chart cases (tests/chart_cases.txt).
//
// Never write the end tag of a script, the end of a CDATA section or the
// start of an HTML comment here: the build refuses them.
const vozivRules = (function () {
  'use strict';

  // The longest start of the name, whole characters, at most room wide;
  // width(text, end) measures text's first end code units.
  function fittingStart(name, room, width) {
    const ends = [0];
    for (const ch of name) ends.push(ends[ends.length - 1] + ch.length);
    let low = 0, high = ends.length - 1;
    while (low < high) {
      const mid = (low + high + 1) >> 1;
      if (width(name, ends[mid]) <= room) low = mid;
      else high = mid - 1;
    }
    return name.slice(0, ends[low]);
  }

  // A label in a cell this wide, a third of an em kept free on either
  // side: "name (size)", else "name… (size)" shortened, else "(size)",
  // else nothing.
  function fitLabel(name, sizeText, cell, em, width) {
    const tail = ' (' + sizeText + ')';
    const room = cell - 2 * em / 3;
    if (width(name + tail) <= room) return name + tail;
    const rest = width('\u2026' + tail);
    if (rest <= room) return fittingStart(name, room - rest, width) + '\u2026' + tail;
    const alone = tail.slice(1);
    return width(alone) <= room ? alone : '';
  }

  // The columns of a view with this many ancestors shown to the left of
  // the block zoomed into: narrowed to at most a quarter of the width
  // together, then as many columns at the cell width as fit, at least one.
  function columnsFor(figures, depth) {
    const {W, cellwidth} = figures;
    const columns = [];
    const narrow = depth > 0 ? Math.min(cellwidth, 0.25 * W / depth) : 0;
    for (let d = 0; d < depth; ++d) columns.push({x: d * narrow, width: narrow});
    const rest = W - depth * narrow;
    const count = Math.max(1, Math.floor(rest / cellwidth + 1e-9));
    const width = Math.min(cellwidth, rest);
    for (let k = 0; k < count; ++k) columns.push({x: depth * narrow + k * width, width});
    return columns;
  }

  // A size in bytes as du -h writes it: below 1024 the bytes, then one
  // decimal below 10 units and whole units from there, always rounded up.
  // Divisions by powers of two are exact, so the rounding is too.
  function humanSize(bytes) {
    const sign = bytes < 0 ? '-' : '';
    const magnitude = Math.abs(bytes);
    if (magnitude < 1024) return sign + magnitude;
    let power = 1;
    while (power < 6 && magnitude >= 2 ** (10 * (power + 1))) ++power;
    let tenths = Math.ceil(magnitude * 10 / 2 ** (10 * power));
    const whole = Math.ceil(magnitude / 2 ** (10 * power));
    if (whole >= 1024 && power < 6) {
      ++power;
      tenths = 10;
    }
    const suffix = 'BKMGTPE'[power];
    if (tenths < 100) return sign + Math.floor(tenths / 10) + '.' + (tenths % 10) + suffix;
    return sign + whole + suffix;
  }

  // The tree from the page's data: node i's depth, size and fill in turn
  // in numbers, depth first. Each node's subtree runs from it to end[i].
  function readTree(numbers) {
    const count = numbers.length / 3;
    const depth = new Int32Array(count), size = new Float64Array(count);
    const fill = new Int32Array(count), parent = new Int32Array(count);
    const end = new Int32Array(count);
    const open = [];
    for (let i = 0; i < count; ++i) {
      depth[i] = numbers[3 * i];
      size[i] = numbers[3 * i + 1];
      fill[i] = numbers[3 * i + 2];
      while (open.length && depth[open[open.length - 1]] >= depth[i]) end[open.pop()] = i;
      parent[i] = open.length ? open[open.length - 1] : -1;
      open.push(i);
    }
    for (const i of open) end[i] = count;
    return {count, depth, size, fill, parent, end};
  }

  // size's share of the parent's size times height, bounded as the
  // writer bounds it.
  function shareOf(size, parentSize, height) {
    return Math.min(Math.max(size * height / parentSize, -1e38), 1e38);
  }

  // One list of siblings in a view: its nodes (all children of parent, or
  // those no larger than upTo), what its heights are shares of, and which
  // of them are drawn and what is gathered after them.
  function planList(tree, figures, parent, depth, top, parentHeight, upTo) {
    const {size, end} = tree;
    const list = {parent, depth, top, parentHeight, parentSize: size[parent], upTo,
                  drawn: [], gatheredCount: 0, gatheredSize: 0, gatheredHeight: 0,
                  gatheredLargest: -Infinity, next: 0, count: 0};
    const members = [];
    let excluded = 0;
    for (let c = parent + 1; c < end[parent]; c = end[c]) {
      if (upTo === null || size[c] <= upTo) members.push(c);
      else excluded += size[c];
    }
    if (upTo !== null) {
      // The gathered entries of a zoom fill the drawing, but end where
      // their parent does when sizes rounded up add up to more.
      let span = 0;
      for (const c of members) span += size[c];
      const rest = size[parent] - excluded;
      list.parentSize = rest > 0 && rest < span ? rest : span;
    }
    const minHeight = figures.minHeight;
    let drawnHeight = 0;
    for (const c of members) {
      const h = shareOf(size[c], list.parentSize, parentHeight);
      if (minHeight > 0 && h < minHeight) {
        ++list.gatheredCount;
        list.gatheredSize += size[c];
        list.gatheredHeight += h;
        list.gatheredLargest = Math.max(list.gatheredLargest, size[c]);
      } else {
        drawnHeight += h;
        list.drawn.push(c);
      }
    }
    list.gatheredTop = top + drawnHeight;
    list.gatheredHeight = Math.min(list.gatheredHeight, top + parentHeight - list.gatheredTop);
    list.nextTop = top;
    return list;
  }

  // The blocks a view shows, depth first as the writer writes them, each
  // with its column, top (y, down from the drawing's top) and height, and
  // its label's text where it is taller than the font size. A view is a
  // node that fills the drawing's height, or with upTo set the entries of
  // a node no larger than upTo (what a gathered block stood for); its
  // ancestors from depth base on fill narrow columns to the left.
  // label(block, width) gives the text for a column that wide.
  function viewBlocks(tree, view, figures, columns, label) {
    const {H} = figures;
    const {size, depth, parent} = tree;
    const base = view.base || 0;
    const blocks = [];
    const add = (b) => {
      b.column = b.depth - base;
      blocks.push(b);
      return b;
    };
    const ancestors = [];
    for (let a = view.upTo === null ? parent[view.node] : view.node; a >= 0 && depth[a] >= base;
      a = parent[a]) {
      ancestors.push(a);
    }
    for (let k = ancestors.length - 1; k >= 0; --k) {
      const a = ancestors[k];
      add({node: a, parent: parent[a], depth: depth[a], y: 0, h: H, size: size[a],
           gathered: 0, ancestor: true, list: null});
    }
    const lists = [];
    const open = (b) => {
      if (size[b.node] === 0 || b.column + 1 >= columns.length) return;
      lists.push(planList(tree, figures, b.node, b.depth + 1, b.y, b.h, null));
    };
    if (view.upTo === null) {
      open(add({node: view.node, parent: parent[view.node], depth: depth[view.node], y: 0, h: H,
                size: size[view.node], gathered: 0, ancestor: false, list: null}));
    } else if (depth[view.node] + 1 - base < columns.length) {
      lists.push(planList(tree, figures, view.node, depth[view.node] + 1, 0, H, view.upTo));
    }
    while (lists.length) {
      const list = lists[lists.length - 1];
      if (list.next < list.drawn.length) {
        const c = list.drawn[list.next++];
        const h = shareOf(size[c], list.parentSize, list.parentHeight);
        const b = add({node: c, parent: list.parent, depth: list.depth, y: list.nextTop, h,
                       size: size[c], gathered: 0, ancestor: false, list});
        list.nextTop += h;
        ++list.count;
        open(b);
        continue;
      }
      lists.pop();
      if (list.gatheredCount > 0 && !(list.gatheredHeight < figures.minHeight)) {
        add({node: -1, parent: list.parent, depth: list.depth, y: list.gatheredTop,
             h: list.gatheredHeight, size: list.gatheredSize, gathered: list.gatheredCount,
             largest: list.gatheredLargest, ancestor: false, list});
        ++list.count;
      }
    }
    for (const b of blocks) {
      b.text = null;
      if (b.h > figures.fontsize) b.text = label(b, columns[b.column].width);
    }
    return blocks;
  }

  return {fittingStart, fitLabel, columnsFor, humanSize, readTree, viewBlocks};
})();

if (typeof module !== 'undefined') module.exports = vozivRules;
