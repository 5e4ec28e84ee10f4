// The page's layout: which blocks a view shows, where, and their labels, as
// the C++ model decides them for the printed chart. It touches no document.
// Embedded before the page's viewer, it is the constant vozivRules; loaded
// by node, the tests hold its views to the chart cases
// (tests/chart_cases.txt).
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
  // side: "name (size)", else "name… (size)" shortened (never a gathered
  // block's "N more"), else "(size)", else nothing. The name is isolated,
  // as the writer's are, so that its direction marks never reorder the
  // size; the isolates take no room.
  function fitLabel(name, sizeText, cell, em, width, gathered) {
    const tail = ' (' + sizeText + ')';
    const room = cell - 2 * em / 3;
    const labelWith = (part) => '\u2068' + part + '\u2069' + tail;
    if (width(name + tail) <= room) return labelWith(name);
    const rest = width('\u2026' + tail);
    if (rest <= room && !gathered) return labelWith(fittingStart(name, room - rest, width) + '\u2026');
    const alone = tail.slice(1);
    return width(alone) <= room ? alone : '';
  }

  // The columns of a view with this many ancestors shown to the left of
  // the block zoomed into: strips at most figures.strip wide (as a flame
  // graph keeps them) and a quarter of the width together, then as many
  // columns at the cell width as fit, at least one.
  function columnsFor(figures, depth) {
    const {W, cellwidth} = figures;
    const columns = [];
    const strip = figures.strip || cellwidth;
    const narrow = depth > 0 ? Math.min(cellwidth, strip, 0.25 * W / depth) : 0;
    for (let d = 0; d < depth; ++d) columns.push({x: d * narrow, width: narrow});
    const rest = W - depth * narrow;
    const count = Math.max(1, Math.floor(rest / cellwidth + 1e-9));
    const width = Math.min(cellwidth, rest);
    for (let k = 0; k < count; ++k) columns.push({x: depth * narrow + k * width, width});
    return columns;
  }

  // As the writer decides: a height within a hundredth of the font size is
  // compared as the documents write it, to two decimals.
  function tallerThanText(h, fontsize) {
    if (Math.abs(h - fontsize) >= 0.01) return h > fontsize;
    return +h.toFixed(2) > fontsize;
  }

  // A size the view makes itself (the sum of the entries a gathered block
  // stands for, a change) spelled as the writer spells every size, in the
  // form the page's figures give: du's own numbers; du -h's or --si's text,
  // rounded up, with the input's decimal point; or du -B's whole units.
  // Exact in BigInt, as the writer is in integers.
  function spellSize(size, form) {
    if (form.style === 'counts') return String(size);
    const sign = size < 0 ? '-' : '';
    const magnitude = BigInt(Math.abs(size));
    if (form.style === 'unit') {
      const unit = BigInt(form.unit);
      return sign + (magnitude + unit - 1n) / unit + form.suffix;
    }
    const base = form.style === 'decimal' ? 1000n : 1024n;
    if (magnitude < base) return sign + magnitude;
    let power = 1, unit = base;
    while (power < 6 && magnitude >= unit * base) {
      ++power;
      unit *= base;
    }
    let tenths = (magnitude * 10n + unit - 1n) / unit;
    const whole = (magnitude + unit - 1n) / unit;
    if (whole >= base && power < 6) {
      ++power;
      tenths = 10n;
    }
    const suffix = (form.style === 'decimal' ? 'BkMGTPE' : 'BKMGTPE')[power];
    if (tenths < 100n) return sign + tenths / 10n + form.point + tenths % 10n + suffix;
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
                  gatheredLargest: -Infinity, gatheredMembers: [], next: 0, count: 0};
    const members = [];
    let sum = 0;
    for (let c = parent + 1; c < end[parent]; c = end[c]) {
      if (upTo !== null && size[c] > upTo) continue;
      members.push(c);
      sum += size[c];
    }
    // Heights are shares of the parent's size, or of the list's sum where
    // sizes rounded up (du -h) add up to more, as the writer has them; the
    // gathered entries of a zoom fill the drawing.
    list.parentSize = upTo === null ? Math.max(size[parent], sum) : sum;
    const minHeight = figures.minHeight;
    let drawnHeight = 0;
    for (const c of members) {
      const h = shareOf(size[c], list.parentSize, parentHeight);
      if (minHeight > 0 && h < minHeight) {
        ++list.gatheredCount;
        list.gatheredSize += size[c];
        list.gatheredHeight += h;
        list.gatheredLargest = Math.max(list.gatheredLargest, size[c]);
        list.gatheredMembers.push(c);
      } else {
        drawnHeight += h;
        list.drawn.push(c);
      }
    }
    list.gatheredTop = top + drawnHeight;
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
      if (tallerThanText(b.h, figures.fontsize)) b.text = label(b, columns[b.column].width);
    }
    return blocks;
  }

  return {fittingStart, fitLabel, columnsFor, tallerThanText, spellSize, readTree, viewBlocks};
})();

if (typeof module !== 'undefined') module.exports = vozivRules;
