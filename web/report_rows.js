// The report's rows as the page keeps them: the compact columns the module's
// worker makes (a typed array of text numbers per column, one pool of the
// texts as the remote shows them), the kind of each row, its counts, and the
// devices and panels the rows belong to.
"use strict";

const reportRows = (() => {
  // The kinds of row, in the order the worker numbers them, as the page names them.
  const kinds = [
    { name: "decode", label: "decoded" },
    { name: "generic", label: "read generically" },
    { name: "fallback", label: "hex only" },
    { name: "error", label: "ERROR" },
  ];

  // The rows of `table` (from the worker) with what the page asks of them.
  function makeRows(table) {
    const column = Object.fromEntries(table.names.map((name, index) => [name, index]));
    const rows = { ...table, column, search: null, outline: null };
    rows.outline = outlineOf(rows);
    return rows;
  }

  // The number of the text in `column` of `row` (the same text, the same number).
  const textNumber = (rows, row, column) => rows.base[column] + rows.cells[column][row];

  const textOf = (rows, number) => rows.pool.slice(rows.starts[number], rows.starts[number + 1] - 1);

  const cellText = (rows, row, column) => textOf(rows, textNumber(rows, row, column));

  // The number of texts of `column` (text 0 the empty one).
  const textCount = (rows, column) => (column + 1 < rows.base.length ? rows.base[column + 1]
    : rows.starts.length - 1) - rows.base[column];

  function countKinds(rows) {
    const counts = kinds.map(() => 0);
    for (const kind of rows.kinds) counts[kind] += 1;
    return counts;
  }

  // Consecutive rows of one device in one top-level list form a group; its
  // panels are told apart by name (rows of the device's keys have none).
  function outlineOf(rows) {
    const { Top, DevName, Panel } = rows.column;
    const outline = { groups: [], groupOf: new Int32Array(rows.rowCount),
                      panelOf: new Int32Array(rows.rowCount) };
    let group = null;
    for (let row = 0; row < rows.rowCount; ++row) {
      const top = rows.cells[Top][row];
      const device = rows.cells[DevName][row];
      if (group === null || group.topNumber !== top || group.deviceNumber !== device) {
        group = {
          topNumber: top, deviceNumber: device, top: cellText(rows, row, Top),
          device: cellText(rows, row, DevName), rows: 0, panels: [], panelIndex: new Map(),
        };
        outline.groups.push(group);
      }
      const panelNumber = rows.cells[Panel][row];
      let panel = group.panelIndex.get(panelNumber);
      if (panel === undefined) {
        panel = group.panels.length;
        group.panelIndex.set(panelNumber, panel);
        group.panels.push({ name: cellText(rows, row, Panel), rows: 0 });
      }
      group.rows += 1;
      group.panels[panel].rows += 1;
      outline.groupOf[row] = outline.groups.length - 1;
      outline.panelOf[row] = panel;
    }
    return outline;
  }

  // The names of the key symbols in a shown text ("Play, Stop"), "" for none.
  function symbolsIn(rows, text) {
    if (rows.symbolPattern === undefined) {
      const glyphs = rows.symbols.slice().sort((a, b) => b.glyph.length - a.glyph.length).map((symbol) => symbol.glyph.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
      rows.symbolPattern = glyphs.length === 0 ? null : new RegExp(glyphs.join("|"), "gu");
    }
    if (rows.symbolPattern === null) return "";
    const found = text.match(rows.symbolPattern);
    if (found === null) return "";
    return found.map((glyph) => rows.symbols.find((symbol) => symbol.glyph === glyph).name).join(", ");
  }

  // Every row's number, in the report's order.
  function allRows(rows) {
    const all = new Int32Array(rows.rowCount);
    for (let row = 0; row < all.length; ++row) all[row] = row;
    return all;
  }

  return { kinds, makeRows, symbolsIn, allRows, textNumber, textOf, cellText, textCount, countKinds };
})();
