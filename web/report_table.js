// The table of report rows, a grid to a screen reader: the chosen columns
// under a sticky header, the place and Protocol columns pinned when it
// scrolls sideways, widths set once from the whole table (or by dragging a
// header's edge), only the rows in sight built (a long file has hundreds of
// thousands), a selected row and an active cell moved by keys.
"use strict";

const reportTable = (() => {
  const { cellText } = reportRows;
  const kOverscanRows = 15;
  const kLongestTexts = 24;   // the longest texts of a column that its width is measured on
  const kCellPadding = 14;
  const kLeastWidth = 36;
  const kMostWidth = { Misc: 340, Protocol: 220 };
  const kMostWidthElse = 230;
  const kNarrowestMost = 90;
  const kPinnedShare = 0.7;   // the pinned columns take at most this share of the pane

  let measureContext = null;
  function textWidth(text, font) {
    measureContext ??= document.createElement("canvas").getContext("2d");
    measureContext.font = font;
    return measureContext.measureText(text).width;
  }

  // A column's width from its longest texts over the whole table, not the
  // rows in sight; at most `most` pixels.
  function naturalWidth(rows, column, name, font, headerFont, most) {
    const base = rows.base[column];
    const count = reportRows.textCount(rows, column);
    const longest = [];
    for (let local = 1; local < count; ++local) {
      const number = base + local;
      const length = rows.starts[number + 1] - rows.starts[number];
      if (longest.length < kLongestTexts || length > longest[longest.length - 1].length) {
        longest.push({ number, length });
        longest.sort((a, b) => b.length - a.length);
        if (longest.length > kLongestTexts) longest.pop();
      }
    }
    let widest = textWidth(name, headerFont) + 18;  // the sort mark beside the name
    for (const { number } of longest) {
      widest = Math.max(widest, textWidth(reportRows.textOf(rows, number), font));
    }
    return Math.round(Math.min(Math.max(widest + kCellPadding, kLeastWidth), most));
  }

  // The names of the pinned columns: the pinned ones at the start of the
  // order, as many as fit in their share of the pane (the leftmost let go first).
  function pinnedOf(table) {
    const leading = [];
    for (const name of table.shown) {
      if (!columnChooser.pinnedColumns.includes(name)) break;
      leading.push(name);
    }
    const room = table.scroller.clientWidth * kPinnedShare;
    while (leading.length > 0 && leading.reduce((sum, name) => sum + widthOf(table, name), 0) > room) {
      leading.shift();
    }
    return leading;
  }

  function widthOf(table, name) {
    if (!table.widths.has(name)) {
      const style = getComputedStyle(table.element);
      const font = `${style.fontSize} ${style.fontFamily}`;
      // Measured bold, as ERROR rows show their first column; on a narrow
      // pane no column takes more than a third of it.
      const most = Math.min(kMostWidth[name] ?? kMostWidthElse, Math.max(kNarrowestMost, table.scroller.clientWidth * 0.34));
      table.widths.set(name, naturalWidth(table.rows, table.rows.column[name], name, `700 ${font}`, `600 ${font}`, most) + 4);
    }
    return table.widths.get(name);
  }

  // The column layout: widths, and where each pinned column sticks (the
  // widths of the pinned columns before it).
  function layOut(table) {
    const pinned = pinnedOf(table);
    let left = 0;
    let pinnedLeft = 0;
    table.layout = table.shown.map((name) => {
      const width = widthOf(table, name);
      const place = { name, column: table.rows.column[name], width, pinned: pinned.includes(name), left, stick: pinnedLeft };
      left += width;
      if (place.pinned) pinnedLeft += width;
      return place;
    });
    table.pinnedWidth = pinnedLeft;
    table.lastPinned = table.layout.findLastIndex((place) => place.pinned);
    table.element.style.width = left + "px";
    table.colgroup.replaceChildren(...table.layout.map(({ width }) => {
      const col = document.createElement("col");
      col.style.width = width + "px";
      return col;
    }));
  }

  function pinCell(cell, place, index, table) {
    if (!place.pinned) return;
    cell.classList.add("pinned");
    if (index === table.lastPinned) cell.classList.add("pinned-last");
    cell.style.left = place.stick + "px";
  }

  // Dragging a header's right edge sets the column's width.
  function resizeGrip(table, name) {
    const grip = document.createElement("span");
    grip.className = "grip";
    grip.setAttribute("aria-hidden", "true");
    grip.onpointerdown = (event) => {
      event.preventDefault();
      event.stopPropagation();
      grip.setPointerCapture(event.pointerId);
      const startX = event.clientX;
      const startWidth = widthOf(table, name);
      grip.onpointermove = (move) => {
        table.widths.set(name, Math.max(kLeastWidth, Math.round(startWidth + move.clientX - startX)));
        table.dragged.add(name);
        layOut(table);
        buildHeader(table);
        render(table);
      };
      grip.onpointerup = () => { grip.onpointermove = null; };
    };
    return grip;
  }

  function buildHeader(table) {
    const row = document.createElement("tr");
    row.setAttribute("role", "row");
    row.setAttribute("aria-rowindex", "1");
    table.layout.forEach((place, index) => {
      const cell = document.createElement("th");
      cell.setAttribute("role", "columnheader");
      cell.setAttribute("aria-colindex", String(index + 1));
      cell.dataset.column = place.name;
      const sorted = table.sort?.column === place.name;
      cell.setAttribute("aria-sort", !sorted ? "none" : table.sort.descending ? "descending" : "ascending");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "sort";
      button.textContent = place.name;
      button.title = `${columnChooser.meanings[place.name] ?? place.name}. Click to sort` +
        (sorted && !table.sort.descending ? " descending" : "");
      button.onclick = () => table.onSort(place.name);
      cell.append(button, resizeGrip(table, place.name));
      pinCell(cell, place, index, table);
      row.append(cell);
    });
    table.head.replaceChildren(row);
  }

  function spacerRow(height, columnCount) {
    const row = document.createElement("tr");
    row.className = "spacer";
    row.setAttribute("aria-hidden", "true");
    const cell = document.createElement("td");
    cell.colSpan = columnCount;
    cell.style.height = height + "px";
    row.append(cell);
    return row;
  }

  // One report row; every text from the file goes in as text, never as markup.
  function dataRow(table, place) {
    const rows = table.rows;
    const index = table.view[place];
    const row = document.createElement("tr");
    row.setAttribute("role", "row");
    row.setAttribute("aria-rowindex", String(place + 2));
    row.className = "row-" + reportRows.kinds[rows.kinds[index]].name;
    row.dataset.row = String(index);
    if (index === table.selected) row.setAttribute("aria-selected", "true");
    table.layout.forEach((column, columnIndex) => {
      const cell = document.createElement("td");
      cell.setAttribute("role", "gridcell");
      const text = cellText(rows, index, column.column);
      cell.textContent = text;
      const symbols = reportRows.symbolsIn(rows, text);
      if (symbols !== "") cell.title = `${text} (${symbols})`;
      else if (text.length * 6.5 > column.width - kCellPadding) cell.title = text;
      pinCell(cell, column, columnIndex, table);
      if (place === table.active.place && columnIndex === table.active.column) {
        cell.id = "active-cell";
        cell.classList.add("active");
      }
      row.append(cell);
    });
    return row;
  }

  // Browsers lay out a few million pixels at most; a taller table scrolls
  // through a space of this height, a pixel of it standing for several.
  const kMostScrollPixels = 8000000;

  // How the scroll position maps to rows: the table's full height and the
  // rows per pixel of scrolling beyond the first screen.
  function scrollSpace(table) {
    const height = table.view.length * table.rowHeight;
    const screen = table.scroller.clientHeight;
    if (height <= kMostScrollPixels) return { height, rowsPerPixel: 1 / table.rowHeight };
    const rowsBeyond = table.view.length - screen / table.rowHeight;
    return { height: kMostScrollPixels, rowsPerPixel: rowsBeyond / (kMostScrollPixels - screen) };
  }

  // The row (a fractional place in the view) at the top of the screen, and back.
  const rowAtTop = (table) => table.scroller.scrollTop * scrollSpace(table).rowsPerPixel;
  const scrollTopFor = (table, place) => place / scrollSpace(table).rowsPerPixel;

  // Builds the rows in sight (and a few around them) between two spacers.
  function render(table) {
    table.pending = false;
    const view = table.view;
    const columnCount = table.layout.length;
    const space = scrollSpace(table);
    const top = rowAtTop(table);
    const inSight = Math.ceil(table.scroller.clientHeight / table.rowHeight) + 1;
    const first = Math.max(0, Math.floor(top) - kOverscanRows);
    const last = Math.min(view.length, first + inSight + 2 * kOverscanRows);
    const above = Math.max(0, table.scroller.scrollTop - (top - first) * table.rowHeight);
    const below = Math.max(0, space.height - above - (last - first) * table.rowHeight);
    const parts = [spacerRow(above, columnCount)];
    for (let i = first; i < last; ++i) parts.push(dataRow(table, i));
    parts.push(spacerRow(below, columnCount));
    table.body.replaceChildren(...parts);
    table.element.setAttribute("aria-rowcount", String(view.length + 1));
    table.element.setAttribute("aria-colcount", String(columnCount));
    const active = table.body.querySelector("#active-cell");
    if (active !== null) table.element.setAttribute("aria-activedescendant", "active-cell");
    else table.element.removeAttribute("aria-activedescendant");
  }

  function scheduleRender(table) {
    if (table.pending) return;
    table.pending = true;
    requestAnimationFrame(() => render(table));
  }

  // Shows `rows` (reportRows.makeRows) in the <table> inside `scroller`.
  // `options`: {shown: column names, sort, onSelect(index, -1 for none),
  // onSort(name)}.
  function createTable(scroller, rows, options) {
    const element = scroller.querySelector("table");
    const table = {
      scroller, element, rows, head: element.querySelector("thead"), body: element.querySelector("tbody"),
      colgroup: element.querySelector("colgroup"), shown: options.shown, sort: options.sort,
      onSelect: options.onSelect, onSort: options.onSort, widths: new Map(), dragged: new Set(), layout: [],
      pinnedWidth: 0, lastPinned: -1, rowHeight: 22, pending: false, selected: -1, active: { place: -1, column: 0 },
      view: reportRows.allRows(rows),
    };
    element.setAttribute("role", "grid");
    element.tabIndex = 0;
    layOut(table);
    buildHeader(table);
    scroller.onscroll = () => scheduleRender(table);
    table.body.onclick = (event) => {
      const cell = event.target.closest("td");
      const row = event.target.closest("tr[data-row]");
      if (row === null) return;
      const place = table.view.indexOf(Number(row.dataset.row));
      activate(table, place, Math.max(0, Array.prototype.indexOf.call(row.cells, cell)));
      element.focus({ preventScroll: true });
    };
    element.onkeydown = (event) => moveActive(table, event);
    scroller.scrollTop = 0;
    scroller.scrollLeft = 0;
    render(table);
    return table;
  }

  // Makes the cell at (`place` in the view, `column`) active and its row selected.
  function activate(table, place, column) {
    table.active = { place, column };
    const index = place >= 0 ? table.view[place] : -1;
    const changed = index !== table.selected;
    table.selected = index;
    render(table);
    if (changed) table.onSelect(index);
  }

  // Keeps the active row in sight, and its cell beside the pinned columns.
  function bringIntoSight(table) {
    const { place, column } = table.active;
    const headerRows = table.head.offsetHeight / table.rowHeight;
    const rowsInSight = Math.max(1, Math.floor(table.scroller.clientHeight / table.rowHeight - headerRows));
    const top = rowAtTop(table);
    if (place < top) table.scroller.scrollTop = scrollTopFor(table, place);
    if (place >= top + rowsInSight) table.scroller.scrollTop = scrollTopFor(table, place - rowsInSight + 1);
    const cell = table.layout[column];
    if (cell === undefined || cell.pinned) return;
    const scroller = table.scroller;
    if (cell.left - table.pinnedWidth < scroller.scrollLeft) scroller.scrollLeft = cell.left - table.pinnedWidth;
    if (cell.left + cell.width > scroller.scrollLeft + scroller.clientWidth) {
      scroller.scrollLeft = cell.left + cell.width - scroller.clientWidth;
    }
  }

  // Arrow keys, Home and End (with Ctrl: first and last row), Page Up and
  // Down move the active cell (the header's buttons sort, by click or key).
  function moveActive(table, event) {
    if (table.view.length === 0) return;
    const { place, column } = table.active;
    const page = Math.max(1, Math.floor(table.scroller.clientHeight / table.rowHeight) - 2);
    const lastRow = table.view.length - 1;
    const lastColumn = table.layout.length - 1;
    const moves = {
      ArrowDown: [place + 1, column], ArrowUp: [place - 1, column],
      ArrowRight: [place, column + 1], ArrowLeft: [place, column - 1],
      PageDown: [place + page, column], PageUp: [place - page, column],
      Home: event.ctrlKey ? [0, column] : [place, 0],
      End: event.ctrlKey ? [lastRow, column] : [place, lastColumn],
    };
    const move = moves[event.key];
    if (move === undefined) return;
    event.preventDefault();
    const next = [Math.min(lastRow, Math.max(0, move[0])), Math.min(lastColumn, Math.max(0, move[1]))];
    table.active = { place: next[0], column: next[1] };
    bringIntoSight(table);
    activate(table, next[0], next[1]);
  }

  // Shows the rows of `view` (row numbers, in their order) from the top; the
  // selected row stays selected while it is in view, else none is.
  function showRows(table, view) {
    table.view = view;
    table.scroller.scrollTop = 0;
    const place = table.selected >= 0 ? view.indexOf(table.selected) : -1;
    table.active = { place, column: table.active.column };
    if (place < 0 && table.selected >= 0) {
      table.selected = -1;
      table.onSelect(-1);
    }
    render(table);
    if (place >= 0) {
      bringIntoSight(table);
      render(table);
    }
  }

  // Shows other columns (names in order), or another sort mark.
  function setColumns(table, shown, sort) {
    table.shown = shown;
    table.sort = sort;
    table.active.column = Math.min(table.active.column, shown.length - 1);
    layOut(table);
    buildHeader(table);
    render(table);
  }

  // The pane changed its width: the pinned columns may fit otherwise, and
  // the widths not dragged are measured anew.
  function fitPane(table) {
    for (const name of table.widths.keys()) if (!table.dragged.has(name)) table.widths.delete(name);
    layOut(table);
    buildHeader(table);
    render(table);
  }

  return { createTable, showRows, setColumns, fitPane };
})();
