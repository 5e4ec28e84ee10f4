// The chart's rules as a browser repeats them: which blocks a view shows,
// where, and their labels, as the C++ writer decides them for the printed
// chart. They touch no document. Embedded before the script of the SVG
// document and of the HTML page, they are the constant vozivRules; loaded
// by node, the tests hold both documents' views to the chart cases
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

  // As the writer decides: a height within a hundredth of the font size is
  // compared as the documents write it, to two decimals.
  function tallerThanText(h, fontsize) {
    if (Math.abs(h - fontsize) >= 0.01) return h > fontsize;
    return +h.toFixed(2) > fontsize;
  }

  // ------------------------------------------------- the SVG document's

  // The drawing's figures, by a function from the root element's attribute
  // names to their values.
  function readFigures(attribute) {
    const figure = (name) => parseFloat(attribute(name));
    const W = figure('data-width'), H = figure('data-height');
    const ncols = Math.max(1, Math.round(figure('data-columns')));
    return {W, H, ncols, cellwidth: W / ncols, fontsize: figure('data-fontsize'),
            em: figure('data-em'), minHeight: figure('data-min')};
  }

  // A block as its group has it: depth, size and classes (t: thin, m:
  // gathered, n: keeps nothing to zoom into), and what zooms add.
  function readBlock(depth, size, classes) {
    const words = ' ' + classes + ' ';
    return {index: 0, end: 0, depth: +depth, size: +size,
            thin: words.includes(' t '), gathered: words.includes(' m '),
            zooms: !words.includes(' n '),
            parent: null, children: [], name: null, sizeText: null,
            offset: 0, whole: +size, relY: 0, relH: 0, view: 0, plan: null};
  }

  // The tooltip's first line is the name (the chart root's, its path: the
  // name is its last part); the size text begins the second line.
  function readTooltip(b, text) {
    const lines = text.split('\n');
    b.name = lines[0].slice(lines[0].lastIndexOf('/') + 1);
    b.sizeText = (lines[1] || String(b.size)).split(' (')[0];
  }

  // Rebuilds the tree from the blocks in written order: a block comes right
  // after its parent's line of ancestors, so a stack of open blocks gives
  // its parent.
  function linkBlocks(blocks) {
    const open = [];
    blocks.forEach((b, index) => {
      b.index = index;
      while (open.length && open[open.length - 1].depth >= b.depth) open.pop().end = index;
      if (open.length) {
        b.parent = open[open.length - 1];
        b.parent.children.push(b);
      }
      open.push(b);
    });
    for (const b of open) b.end = blocks.length;
  }

  // Where each block lies in its parent and how much of it it spans, in
  // shares of the parent's whole, as the writer lays them out: the drawn
  // blocks from the top, the gathered block after them, and the thin blocks
  // in the gathered block's span. The whole is the parent's size, or the
  // sum of its children's where that is larger (sizes rounded up, as du -h
  // writes them): the drawn and the gathered blocks stand for every child.
  // Zooms work from these rather than from the written rectangles, whose
  // rounding would show when a thin block fills the drawing.
  function layOut(blocks) {
    for (const parent of blocks) {
      let drawn = 0;
      for (const c of parent.children) {
        if (c.thin || c.gathered) continue;
        c.offset = drawn;
        drawn += c.size;
      }
      let thin = drawn, sum = drawn;
      for (const c of parent.children) {
        if (c.gathered) {
          c.offset = drawn;
          sum += c.size;
        } else if (c.thin) {
          c.offset = thin;
          thin += c.size;
        }
      }
      parent.whole = sum > parent.size ? sum : parent.size;
    }
  }

  // What a zoom shows: the block and what lies in its span, or for a
  // gathered block its span with the thin siblings laid out in it.
  function zoomRoots(b) {
    if (!b.gathered) return [b];
    return [b].concat(b.parent.children.filter((s) => s.thin && !s.gathered));
  }

  // Which blocks a zoom into b shows, where, and their labels' texts:
  // model holds the figures, the blocks and the count of views planned (a
  // block placed in the latest has .view === model.view); label(block,
  // width) gives the text of a label in a column that wide.
  function planZoom(model, b, columns, label) {
    const {H, minHeight, blocks} = model;
    const plan = [];
    for (let a = b.parent; a; a = a.parent) plan.push({b: a, y: 0, h: H});
    const view = ++model.view;
    for (const root of zoomRoots(b)) {
      root.relY = (root.offset - b.offset) / b.size;
      root.relH = root.size / b.size;
      // Down the root's subtree, skipping what lies below a hidden block;
      // rel* are shares of the drawing's height.
      for (let i = root.index; i < root.end;) {
        const c = blocks[i], p = c.parent;
        if (c !== root) {
          c.relY = p.relY + p.relH * c.offset / p.whole;
          c.relH = p.relH * c.size / p.whole;
        }
        const h = c.relH * H;
        if (c.depth >= columns.length || !(h >= minHeight)) {
          i = c.end;
          continue;
        }
        c.view = view;
        c.plan = {b: c, y: c.relY * H, h};
        plan.push(c.plan);
        ++i;
      }
    }
    for (const p of plan) labelPlan(model, p, columns[p.b.depth].width, label);
    return plan;
  }

  // The label's text and baseline, where the block is taller than the font
  // size; a gathered block's goes in the largest part of its span that no
  // thin sibling shown covers.
  function labelPlan(model, p, width, label) {
    const c = p.b;
    const span = c.gathered ? largestGap(model, p) : p;
    p.text = null;
    if (!tallerThanText(span.h, model.fontsize)) return;
    p.baseline = span.y + (span.h + model.em) / 2;
    p.text = label(c, width);
  }

  function largestGap(model, p) {
    const covers = p.b.parent.children
        .filter((s) => s.thin && !s.gathered && s.view === model.view)
        .map((s) => s.plan)
        .sort((a, b) => a.y - b.y);
    let best = {y: p.y, h: 0}, from = p.y;
    for (const s of covers.concat({y: p.y + p.h, h: 0})) {
      if (s.y - from > best.h) best = {y: from, h: s.y - from};
      from = Math.max(from, s.y + s.h);
    }
    return best;
  }

  // ------------------------------------------------- the HTML page's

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

  return {fittingStart, fitLabel, columnsFor, tallerThanText, readFigures, readBlock, readTooltip,
          linkBlocks, layOut, planZoom, humanSize, readTree, viewBlocks};
})();

if (typeof module !== 'undefined') module.exports = vozivRules;
