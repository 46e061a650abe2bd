// The table of report rows: the report's columns under a sticky header, only
// the rows in sight built (a long file has hundreds of thousands), a selected
// row, and the rows left by the search box and the outline.
"use strict";

const reportTable = (() => {
  const kOverscanRows = 15;

  function headerRow(columns) {
    const row = document.createElement("tr");
    for (const name of columns) {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.className = "col-" + name;
      cell.textContent = name;
      row.append(cell);
    }
    return row;
  }

  function columnGroup(group, columns) {
    group.replaceChildren(...columns.map((name) => {
      const col = document.createElement("col");
      col.className = "col-" + name;
      return col;
    }));
  }

  function spacerRow(height, columnCount) {
    const row = document.createElement("tr");
    row.className = "spacer";
    const cell = document.createElement("td");
    cell.colSpan = columnCount;
    cell.style.height = height + "px";
    row.append(cell);
    return row;
  }

  // One report row; every text from the file goes in as text, never as markup.
  function dataRow(table, index) {
    const rows = table.rows;
    const row = document.createElement("tr");
    row.className = "row-" + reportRows.kindNames[rows.kinds[index]];
    row.dataset.row = String(index);
    if (index === table.selected) row.setAttribute("aria-selected", "true");
    for (const text of reportRows.fieldsOf(rows.lines[index])) {
      const cell = document.createElement("td");
      cell.textContent = text;
      if (text.length > 12) cell.title = text;
      row.append(cell);
    }
    return row;
  }

  function measureRowHeight(table) {
    const probe = table.body.querySelector("tr[data-row]");
    if (probe !== null && probe.offsetHeight > 0) table.rowHeight = probe.offsetHeight;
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
    const columnCount = reportRows.columns.length;
    const space = scrollSpace(table);
    const top = rowAtTop(table);
    const inSight = Math.ceil(table.scroller.clientHeight / table.rowHeight) + 1;
    const first = Math.max(0, Math.floor(top) - kOverscanRows);
    const last = Math.min(view.length, first + inSight + 2 * kOverscanRows);
    const above = Math.max(0, table.scroller.scrollTop - (top - first) * table.rowHeight);
    const below = Math.max(0, space.height - above - (last - first) * table.rowHeight);
    const parts = [spacerRow(above, columnCount)];
    for (let i = first; i < last; ++i) parts.push(dataRow(table, view[i]));
    parts.push(spacerRow(below, columnCount));
    table.body.replaceChildren(...parts);
    if (!table.measured && last > first) {
      table.measured = true;
      measureRowHeight(table);
    }
  }

  function scheduleRender(table) {
    if (table.pending) return;
    table.pending = true;
    requestAnimationFrame(() => render(table));
  }

  // Shows `rows` (from reportRows.parseReport) in the <table> inside
  // `scroller`; `onSelect(index)` hears a row chosen by click or keys.
  function createTable(scroller, rows, onSelect) {
    const element = scroller.querySelector("table");
    const head = element.querySelector("thead");
    const body = element.querySelector("tbody");
    columnGroup(element.querySelector("colgroup"), reportRows.columns);
    head.replaceChildren(headerRow(reportRows.columns));
    const table = {
      scroller, body, rows, onSelect, rowHeight: 22, measured: false, pending: false,
      selected: -1, view: Int32Array.from(rows.lines.keys()),
    };
    scroller.onscroll = () => scheduleRender(table);
    body.onclick = (event) => {
      const row = event.target.closest("tr[data-row]");
      if (row !== null) select(table, Number(row.dataset.row));
    };
    scroller.onkeydown = (event) => moveSelection(table, event);
    scroller.scrollTop = 0;
    render(table);
    return table;
  }

  function select(table, index) {
    table.selected = index;
    for (const row of table.body.querySelectorAll("tr[aria-selected]")) {
      row.removeAttribute("aria-selected");
    }
    const row = table.body.querySelector(`tr[data-row="${index}"]`);
    if (row !== null) row.setAttribute("aria-selected", "true");
    table.onSelect(index);
  }

  // Up and down keys move the selection through the rows shown, scrolling
  // it into sight.
  function moveSelection(table, event) {
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (step === undefined || table.view.length === 0) return;
    event.preventDefault();
    const next = Math.min(table.view.length - 1, Math.max(0, table.view.indexOf(table.selected) + step));
    const headerRows = table.scroller.querySelector("thead").offsetHeight / table.rowHeight;
    const rowsInSight = Math.floor(table.scroller.clientHeight / table.rowHeight - headerRows);
    const top = rowAtTop(table);
    if (next < top) table.scroller.scrollTop = scrollTopFor(table, next);
    if (next >= top + rowsInSight) table.scroller.scrollTop = scrollTopFor(table, next - rowsInSight + 1);
    render(table);
    select(table, table.view[next]);
  }

  // Shows only the rows in `view` (ascending row indices), from the top.
  function showRows(table, view) {
    table.view = view;
    table.scroller.scrollTop = 0;
    render(table);
  }

  const kSliceRows = 50000;

  // The rows of `scope` (all when null, else {group, panel}, panel -1 for the
  // whole device) whose line holds `query` in any case. Slice by slice: answers
  // null when `isStale()` turns true before the end.
  async function filterRows(rows, scope, query, isStale) {
    const needle = query.toLowerCase();
    const { groupOf, panelOf } = rows.outline;
    const matches = [];
    for (let start = 0; start < rows.lines.length; start += kSliceRows) {
      const end = Math.min(rows.lines.length, start + kSliceRows);
      for (let row = start; row < end; ++row) {
        if (scope !== null && (groupOf[row] !== scope.group ||
                               (scope.panel >= 0 && panelOf[row] !== scope.panel))) continue;
        if (needle !== "" && !rows.lines[row].toLowerCase().includes(needle)) continue;
        matches.push(row);
      }
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (isStale()) return null;
    }
    return Int32Array.from(matches);
  }

  return { createTable, showRows, filterRows };
})();
