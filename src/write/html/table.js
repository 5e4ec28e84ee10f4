// The page's list beside the chart: a real table of the entries of the
// view (every child, those too small to draw included), of the search's
// matches, or with -diff of what changed most, sortable by each column.
// Only the rows in sight are in the document, so that a directory of
// 100,000 entries scrolls as smoothly as one of ten. The texts are the
// viewer's, which are the writer's; this file only arranges them.
//
// Never write the end tag of a script or the start of an HTML comment
// here: the build refuses them.
const vozivTable = (function () {
  'use strict';

  const spare = 8;  // rows drawn beyond each edge of the scrolled box

  // The columns of every list, by what the page knows: with -diff the
  // change, with -age the newest modification. A column's key sorts,
  // its text shows; text columns sort by name, the others largest first.
  function columnsOf(at, lists) {
    const columns = [
      {id: 'name', title: lists.kind === 'contents' ? 'Name' : 'Path', text: at.name, key: at.name, byText: true},
      {id: 'size', title: 'Size', text: at.sizeText, key: at.size},
      {id: 'share', title: 'Share', text: at.shareText, key: at.share},
      {id: 'entries', title: 'Entries', text: at.entriesText, key: at.entries},
    ];
    if (at.hasChange) {
      columns.push({id: 'change', title: 'Change', text: at.changeText, key: at.change},
                   {id: 'percent', title: 'Change %', text: at.percentText, key: at.percent});
    }
    if (at.hasAge) columns.push({id: 'age', title: 'Modified', text: at.ageText, key: at.age});
    // A column a later script adds: an element in each row, not sorted by.
    if (at.extra) columns.push({id: 'extra', title: at.extra.title, cell: at.extra.cell});
    return columns;
  }

  // The table in the elements given, its rows told by `at` (the viewer's
  // texts of a row) and zoomed into by `hrefOf`.
  function create(elements, at) {
    const {box, scroller, table, head, body, caption, tabs} = elements;
    let rows = [];       // what each row stands for: a node, or a gone entry
    let order = [];      // the rows in the order shown
    let columns = [];
    let lists = {kind: 'contents', title: ''};
    let sort = {id: 'size', descending: true};
    let rowHeight = 0;
    let first = -1, last = -1;
    let frame = 0;

    function sortRows() {
      const column = columns.find((c) => c.id === sort.id) || columns[1];
      const keys = rows.map((r) => column.key(r));
      const sign = sort.descending ? -1 : 1;
      order = rows.map((r, k) => k);
      if (column.byText) {
        order.sort((a, b) => sign * (keys[a] < keys[b] ? -1 : keys[a] > keys[b] ? 1 : 0));
      } else {
        // Rows without a value (no time, no earlier size) go last.
        const value = (k) => (keys[k] === null || isNaN(keys[k]) ? -Infinity * sign : keys[k]);
        order.sort((a, b) => sign * (value(a) - value(b)));
      }
    }

    function headerCell(column) {
      const th = document.createElement('th');
      th.scope = 'col';
      if (!column.key) {
        th.className = 'unsorted';
        th.textContent = column.title;
        return th;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = column.title;
      button.dataset.column = column.id;
      if (column.id === sort.id) th.setAttribute('aria-sort', sort.descending ? 'descending' : 'ascending');
      th.appendChild(button);
      return th;
    }

    function drawHead() {
      const tr = document.createElement('tr');
      tr.setAttribute('aria-rowindex', '1');
      for (const column of columns) tr.appendChild(headerCell(column));
      head.replaceChildren(tr);
    }

    function spacer(height) {
      const tr = document.createElement('tr');
      tr.className = 'spacer';
      tr.setAttribute('aria-hidden', 'true');
      const td = document.createElement('td');
      td.colSpan = columns.length;
      td.style.height = height + 'px';
      tr.appendChild(td);
      return tr;
    }

    function rowElement(k) {
      const row = rows[order[k]];
      const tr = document.createElement('tr');
      tr.setAttribute('aria-rowindex', String(k + 2));
      tr.dataset.row = k;
      columns.forEach((column, c) => {
        const cell = document.createElement(c === 0 ? 'th' : 'td');
        if (c === 0) {
          cell.scope = 'row';
          const href = at.hrefOf(row);
          const link = document.createElement(href ? 'a' : 'span');
          if (href) link.href = href;
          link.textContent = column.text(row);
          cell.appendChild(link);
        } else if (column.cell) {
          const content = column.cell(row);
          if (content) cell.appendChild(content);
        } else {
          cell.textContent = column.text(row);
        }
        tr.appendChild(cell);
      });
      return tr;
    }

    // The rows in sight and a few beyond, between two spacers as tall as
    // the rows left out.
    function render(force) {
      frame = 0;
      if (!rowHeight) {
        body.replaceChildren(order.length ? rowElement(0) : spacer(0));
        rowHeight = Math.max(16, body.firstChild.getBoundingClientRect().height) || 24;
      }
      const top = Math.max(0, Math.floor(scroller.scrollTop / rowHeight) - spare);
      const bottom = Math.min(order.length, Math.ceil((scroller.scrollTop + scroller.clientHeight) / rowHeight) + spare);
      if (!force && top === first && bottom === last) return;
      const focused = document.activeElement && body.contains(document.activeElement)
        ? +document.activeElement.closest('tr').dataset.row : -1;
      first = top;
      last = bottom;
      const parts = [spacer(top * rowHeight)];
      for (let k = top; k < bottom; ++k) parts.push(rowElement(k));
      parts.push(spacer((order.length - bottom) * rowHeight));
      body.replaceChildren(...parts);
      // The row in hand keeps the focus while it is in the document.
      if (focused >= top && focused < bottom) focusCell(focused, true);
    }

    function scheduleRender() {
      if (!frame) frame = requestAnimationFrame(() => render(false));
    }

    function focusCell(k, stay) {
      const tr = body.querySelector(`tr[data-row="${k}"]`);
      const target = tr && tr.querySelector('a, span');
      if (!target) return;
      if (target.localName === 'span') target.tabIndex = -1;
      target.focus({preventScroll: stay});
    }

    function focusRow(k) {
      if (k < 0 || k >= order.length) return;
      if (k < first || k >= last) {
        scroller.scrollTop = Math.max(0, (k - 2) * rowHeight);
        render(false);
      }
      focusCell(k, false);
    }

    function show() {
      table.setAttribute('aria-rowcount', String(order.length + 1));
      caption.textContent = lists.title + ', ' + order.length + (order.length === 1 ? ' row' : ' rows') +
          ', by ' + (columns.find((c) => c.id === sort.id) || columns[1]).title.toLowerCase() +
          (sort.descending ? ', largest first' : ', smallest first');
      drawHead();
      first = last = -1;
      render(true);
    }

    // A new list: its rows, what it is, and the order it starts in.
    function setRows(newRows, newLists, defaultSort) {
      const kindChanged = newLists.kind !== lists.kind;
      rows = newRows;
      lists = newLists;
      columns = columnsOf(at, lists);
      if (kindChanged || !columns.some((c) => c.id === sort.id)) sort = {...defaultSort};
      sortRows();
      scroller.scrollTop = 0;
      show();
      for (const tab of tabs.querySelectorAll('button')) {
        tab.setAttribute('aria-pressed', String(tab.dataset.list === lists.kind));
      }
    }

    head.addEventListener('click', (event) => {
      const button = event.target.closest('button');
      if (!button) return;
      const id = button.dataset.column;
      const byText = columns.find((c) => c.id === id).byText;
      sort = sort.id === id ? {id, descending: !sort.descending} : {id, descending: !byText};
      sortRows();
      show();
      head.querySelector(`button[data-column="${id}"]`).focus();
    });
    scroller.addEventListener('scroll', scheduleRender, {passive: true});
    body.addEventListener('keydown', (event) => {
      const tr = event.target.closest('tr');
      if (!tr || tr.dataset.row === undefined) return;
      const k = +tr.dataset.row;
      const page = Math.max(1, Math.floor(scroller.clientHeight / rowHeight) - 1);
      const to = {ArrowDown: k + 1, ArrowUp: k - 1, PageDown: k + page, PageUp: k - page,
                  Home: 0, End: order.length - 1}[event.key];
      if (to === undefined) return;
      event.preventDefault();
      focusRow(Math.max(0, Math.min(order.length - 1, to)));
    });
    new ResizeObserver(() => render(false)).observe(scroller);

    return {setRows, box, rowsShown: () => order.map((k) => rows[k])};
  }

  return {create};
})();
