// The script of the SVG document: zooming into a block, and searching names.
// Written inside CDATA after the rules (src/write/html/rules.js, vozivRules):
// the text must never hold the three characters that end it, nor the end
// tag of a script (the build refuses both). Everything the script needs is
// in the document: the blocks in depth-first order, each with its depth,
// size, tooltip and rectangle, and the drawing's figures on the root
// element.
(function (rules) {
  'use strict';
  if (typeof document === 'undefined') return;
  const {readFigures, readBlock, readTooltip, linkBlocks, layOut, fitLabel, columnsFor, planZoom} =
      rules;

  // ------------------------------------------------------------------ page

  function showChart() {
    const SVG = 'http://www.w3.org/2000/svg';
    const XHTML = 'http://www.w3.org/1999/xhtml';
    const svg = document.documentElement;
    const chart = document.getElementById('chart');
    if (!chart) return;
    const figures = readFigures((name) => svg.getAttribute(name));
    const {W, H, cellwidth, em} = figures;
    const drawing = chart.parentNode;  // holds the font, as the labels need it

    const blocks = [];            // in the written, depth-first order
    const model = Object.assign({blocks, view: 0}, figures);
    const blockOf = new Map();    // a block's group to the block
    let touched = [];             // blocks changed from the static view
    let zoomed = null;            // the block zoomed into, or null
    const clips = [];             // the clip rectangle of each column

    function setAttributes(element, values) {
      for (const name of Object.keys(values)) element.setAttribute(name, values[name]);
      return element;
    }
    function make(namespace, name, values) {
      return setAttributes(document.createElementNS(namespace, name), values);
    }

    // A block as the document has it, with its parts, and what zooms and
    // searches add.
    function newBlock(g) {
      const b = readBlock(g.getAttribute('data-d'), g.getAttribute('data-s'),
                          g.getAttribute('class') || '');
      Object.assign(b, {g, title: g.querySelector('title'), rect: g.querySelector('rect'),
                        label: g.querySelector('text'), written: null,
                        saved: null, cellText: undefined,  // zooming
                        lower: null, match: false, pathShown: false});  // search, tooltip
      if (b.label) {
        b.written = {x: b.label.getAttribute('x'), y: b.label.getAttribute('y'),
                     text: b.label.textContent};
      }
      return b;
    }

    function readBlocks() {
      for (let g = chart.firstElementChild; g; g = g.nextElementSibling) {
        if (g.localName !== 'g') continue;
        const b = newBlock(g);
        if (!b.rect) continue;
        blocks.push(b);
        blockOf.set(g, b);
      }
      linkBlocks(blocks);
    }

    // A gathered block goes under its siblings, so that the thin ones laid
    // out in its span are drawn over it once they are tall enough to show.
    function sinkGatheredBlocks() {
      for (const b of blocks) {
        const first = b.parent && b.parent.children[0];
        if (b.gathered && first !== b) chart.insertBefore(b.g, first.g);
      }
    }

    function nameOf(b) {
      if (b.name === null) readTooltip(b, b.title ? b.title.textContent : '');
      return b.name;
    }

    // Label widths as this browser sets the font, by a hidden text in the
    // drawing's font: of the whole text, or of its first end code units.
    const measure = drawing.appendChild(make(SVG, 'text', {visibility: 'hidden'}));
    function widthOf(text, end) {
      if (measure.textContent !== text) measure.textContent = text;
      return end === undefined ? measure.getComputedTextLength()
                               : measure.getSubStringLength(0, end);
    }

    function fitted(c, width) {
      return fitLabel(nameOf(c), c.sizeText, width, em, widthOf, c.gathered);
    }

    // In a cell as wide as the page's, the written label where there is
    // one: this browser's font may measure otherwise than the writer's.
    function labelFor(c, width) {
      if (Math.abs(width - cellwidth) > 1e-9) return fitted(c, width);
      if (c.cellText === undefined) c.cellText = c.written ? c.written.text : fitted(c, width);
      return c.cellText;
    }

    // The clip rectangle of a column, and where the document has it; made
    // for a column beyond the page's.
    function clipOf(column) {
      if (!clips[column]) {
        let path = document.getElementById('c' + column);
        if (!path) {
          path = svg.querySelector('defs').appendChild(make(SVG, 'clipPath', {id: 'c' + column}));
          path.appendChild(make(SVG, 'rect', {y: '0', height: String(H)}));
        }
        const rect = path.querySelector('rect');
        clips[column] = {rect, x: rect.getAttribute('x'), width: rect.getAttribute('width')};
      }
      return clips[column];
    }

    // Back to the document as written: every block changed by a zoom gets its
    // written geometry and label again.
    function showStatic() {
      for (const b of touched) {
        setAttributes(b.rect, b.saved);
        b.g.classList.remove('v');
        if (b.written) {
          setAttributes(b.label, {x: b.written.x, y: b.written.y});
          if (b.label.textContent !== b.written.text) b.label.textContent = b.written.text;
          b.label.classList.remove('h');
        } else if (b.label) {
          b.label.classList.add('h');  // made by a zoom
        }
        b.saved = null;
      }
      touched = [];
      for (const clip of clips) {
        // A column beyond the page's has nothing to go back to.
        if (clip.x !== null) setAttributes(clip.rect, {x: clip.x, width: clip.width});
      }
      chart.classList.remove('z');
      zoomed = null;
    }

    function place(p, column) {
      const c = p.b;
      if (!c.saved) {
        const now = (name) => c.rect.getAttribute(name);
        c.saved = {x: now('x'), y: now('y'), width: now('width'), height: now('height')};
        touched.push(c);
      }
      setAttributes(c.rect, {x: column.x, y: p.y, width: column.width, height: p.h});
      c.g.classList.add('v');
      if (!p.text) {
        if (c.label) c.label.classList.add('h');
        return;
      }
      const clip = {'clip-path': `url(#c${c.depth})`};
      if (!c.label) c.label = c.g.appendChild(make(SVG, 'text', clip));
      setAttributes(c.label, {x: column.x + em / 3, y: p.baseline});
      if (c.label.textContent !== p.text) c.label.textContent = p.text;
      c.label.classList.remove('h');
    }

    // The block fills the drawing's height; its ancestors stay as
    // narrow columns to the left; everything else is hidden.
    function zoomTo(b) {
      if (!b.parent && !b.gathered) return showStatic();
      if (!(b.size > 0)) return;
      const columns = columnsFor(figures, b.depth);
      const plan = planZoom(model, b, columns, labelFor);
      showStatic();
      columns.forEach(({x, width}, k) => setAttributes(clipOf(k).rect, {x, width}));
      for (const p of plan) place(p, columns[p.b.depth]);
      chart.classList.add('z');
      zoomed = b;
    }

    function blockAt(event) {
      const g = event.target.closest && event.target.closest('#chart > g');
      return g && blockOf.get(g);
    }

    // A click on a block zooms into it; on the block zoomed into, out to its
    // parent; on the root, back to the static view. A gathered block that
    // keeps none of its siblings has nothing to zoom into.
    function onClick(event) {
      const b = blockAt(event);
      if (b && b.zooms) zoomTo(b === zoomed && b.parent ? b.parent : b);
    }

    // A tooltip names its block; about to be shown, it gets the path from
    // the chart root's instead, built from the ancestors' names.
    function showPath(event) {
      const b = blockAt(event);
      if (!b || !b.parent || b.pathShown || !b.title) return;
      const names = [];
      for (let a = b; a.parent; a = a.parent) names.push(nameOf(a));
      const rootPath = blocks[0].title ? blocks[0].title.textContent.split('\n')[0] : '';
      const text = b.title.textContent, lineEnd = text.indexOf('\n');
      b.title.textContent = [rootPath].concat(names.reverse()).join('/') +
                            (lineEnd < 0 ? '' : text.slice(lineEnd));
      b.pathShown = true;
    }

    // Highlights the blocks whose names hold the query, any case, and tells
    // their share of the root, a match inside another counted once.
    function search(query, result) {
      const q = query.toLowerCase();
      let count = 0, total = 0, inside = 0;
      for (const b of blocks) {
        if (b.lower === null) b.lower = nameOf(b).toLowerCase();
        const match = q !== '' && !b.gathered && b.lower.includes(q);
        if (match !== b.match) b.g.classList.toggle('s', match);
        b.match = match;
        if (!match) continue;
        ++count;
        if (b.index >= inside) {
          total += b.size;
          inside = b.end;
        }
      }
      chart.classList.toggle('q', q !== '');
      const root = blocks[0];
      const share =
          root.size ? ', ' + (100 * total / root.size).toFixed(1) + '% of the chart root' : '';
      result.textContent = q === '' ? '' : count + (count === 1 ? ' match' : ' matches') + share;
    }

    // The search field sits in the margin above the title, or over the title
    // where the margin is narrow, as a figure's is; never over the drawing.
    function makeSearchField() {
      const box = svg.viewBox.baseVal;
      const at = drawing.transform.baseVal.consolidate();
      const left = at ? at.matrix.e : 0, top = at ? at.matrix.f : 0;
      const height = Math.max(12, Math.min(18, top - 1));
      const holder = make(SVG, 'foreignObject', {
        x: left, y: Math.max(0, top - 2 * em - height - 2),
        width: Math.max(0, Math.min(W, box.width - left)), height});
      const bar = make(XHTML, 'div', {
        style: 'display:flex;justify-content:flex-end;align-items:center;gap:6px;' +
               'height:100%;padding:1px 0;box-sizing:border-box;font:10px sans-serif'});
      const result = make(XHTML, 'span', {});
      const field = make(XHTML, 'input', {
        type: 'search', placeholder: 'Search names ( / )', 'aria-label': 'Search names',
        style: 'font:inherit;width:14em;box-sizing:border-box;height:100%'});
      field.addEventListener('input', () => search(field.value, result));
      field.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape') return;
        field.value = '';
        search('', result);
        field.blur();
        event.preventDefault();
        event.stopPropagation();
      });
      bar.append(result, field);
      holder.appendChild(bar);
      svg.appendChild(holder);
      return field;
    }

    function onKey(event, field) {
      if (event.target === field || event.ctrlKey || event.metaKey || event.altKey) return;
      if (event.key === '/') {
        event.preventDefault();
        field.focus();
      } else if (event.key === 'Escape') {
        showStatic();
      }
    }

    readBlocks();
    if (blocks.length === 0) return;
    layOut(blocks);
    sinkGatheredBlocks();
    const field = makeSearchField();
    chart.addEventListener('click', onClick);
    chart.addEventListener('mouseover', showPath);
    document.addEventListener('keydown', (event) => onKey(event, field));
  }

  showChart();
})(vozivRules);
