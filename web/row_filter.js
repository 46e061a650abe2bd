// The rows in view: those of the outline's scope, of the kinds, protocol and
// device chosen, holding every word of the search in a column shown, in the
// order of the column sorted by. All of it works on text numbers, each text
// of the pool looked at once, not once a row.
"use strict";

const rowFilter = (() => {
  const { textNumber, textOf, textCount } = reportRows;

  // The texts in lower case, key symbols also by name, so that "grün" and
  // "play" find what the table shows; one string, a NUL after each text.
  function searchPool(rows) {
    if (rows.search !== null) return rows.search;
    const glyphs = rows.symbols.filter((symbol) => symbol.glyph !== "");
    const total = rows.starts.length - 1;
    const parts = new Array(total);
    const starts = new Uint32Array(total + 1);
    for (let number = 0; number < total; ++number) {
      const text = textOf(rows, number);
      let lower = text.toLowerCase();
      for (const { name, glyph } of glyphs) {
        if (text.includes(glyph)) lower += " " + name.toLowerCase();
      }
      parts[number] = lower;
      starts[number + 1] = starts[number] + lower.length + 1;
    }
    rows.search = { pool: parts.join("\0") + "\0", starts };
    return rows.search;
  }

  // The last text number whose text starts at or before `offset`.
  function textAt(starts, offset) {
    let low = 0, high = starts.length - 2;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (starts[middle] <= offset) low = middle; else high = middle - 1;
    }
    return low;
  }

  // A mark for each text number whose text holds `word`.
  function textsHolding(rows, word) {
    const { pool, starts } = searchPool(rows);
    const marks = new Uint8Array(starts.length - 1);
    for (let at = pool.indexOf(word); at >= 0;) {
      const number = textAt(starts, at);
      marks[number] = 1;
      at = pool.indexOf(word, starts[number + 1]);
    }
    return marks;
  }

  const wordsOf = (query) => query.toLowerCase().split(/\s+/).filter((word) => word !== "");

  // The number of `text` in `column`, -1 when the column has no such text.
  function numberOfText(rows, column, text) {
    const base = rows.base[column];
    for (let local = 0; local < textCount(rows, column); ++local) {
      if (textOf(rows, base + local) === text) return local;
    }
    return -1;
  }

  // Where each text of `column` comes in its order: numbers as numbers, texts
  // in the reader's language with the digits in them as numbers; empty last.
  function ranksOf(rows, column) {
    rows.ranks ??= new Map();
    if (rows.ranks.has(column)) return rows.ranks.get(column);
    const count = textCount(rows, column);
    const base = rows.base[column];
    const texts = [];
    for (let local = 1; local < count; ++local) texts.push(textOf(rows, base + local));
    const numeric = texts.every((text) => /^-?\d+(\.\d+)?$/.test(text));
    const order = Array.from(texts.keys());
    if (numeric) {
      const values = texts.map(Number);
      order.sort((a, b) => values[a] - values[b]);
    } else {
      const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });
      order.sort((a, b) => collator.compare(texts[a], texts[b]) || (texts[a] < texts[b] ? -1 : 1));
    }
    const ranks = new Uint32Array(count);
    ranks[0] = count;  // the empty text
    order.forEach((index, place) => { ranks[index + 1] = place; });
    rows.ranks.set(column, ranks);
    return ranks;
  }

  // `view` (row numbers) in the order of `column`; ties keep the report's order.
  function sortRows(rows, view, column, descending) {
    const ranks = ranksOf(rows, column);
    const cells = rows.cells[column];
    const count = ranks.length;
    const keys = new Float64Array(view.length);
    for (let i = 0; i < view.length; ++i) {
      const rank = ranks[cells[view[i]]];
      const place = descending && rank < count ? count - 1 - rank : rank;
      keys[i] = place * rows.rowCount + view[i];
    }
    keys.sort();
    return Int32Array.from(keys, (key) => key % rows.rowCount);
  }

  // The rows in view for `wanted`: {scope: null or {group, panel (-1: the
  // whole device)}, kinds: the kind names kept (none: all), protocol, device
  // (texts, "" for any), query, sort: {column, descending} or null}, searching
  // the columns `shown` (their numbers).
  function viewOf(rows, wanted, shown) {
    const { groupOf, panelOf } = rows.outline;
    const keptKinds = new Uint8Array(reportRows.kinds.length).fill(wanted.kinds.length === 0 ? 1 : 0);
    reportRows.kinds.forEach((kind, index) => { if (wanted.kinds.includes(kind.name)) keptKinds[index] = 1; });
    const exact = [];
    for (const [name, text] of [["Protocol", wanted.protocol], ["DevName", wanted.device]]) {
      if (text === "") continue;
      const column = rows.column[name];
      exact.push({ cells: rows.cells[column], number: numberOfText(rows, column, text) });
    }
    const words = wordsOf(wanted.query).map((word) => textsHolding(rows, word));
    const scope = wanted.scope;
    const column = wanted.sort === null ? undefined : rows.column[wanted.sort.column];
    if (wanted.kinds.length === 0 && exact.length === 0 && words.length === 0 && scope === null) {
      const all = reportRows.allRows(rows);
      return column === undefined ? all : sortRows(rows, all, column, wanted.sort.descending);
    }
    const view = new Int32Array(rows.rowCount);
    let length = 0;
    for (let row = 0; row < rows.rowCount; ++row) {
      if (keptKinds[rows.kinds[row]] === 0) continue;
      if (scope !== null && (groupOf[row] !== scope.group ||
                             (scope.panel >= 0 && panelOf[row] !== scope.panel))) continue;
      if (exact.some(({ cells, number }) => cells[row] !== number)) continue;
      if (!words.every((marks) => shown.some((column) => marks[textNumber(rows, row, column)] === 1))) continue;
      view[length++] = row;
    }
    const kept = view.slice(0, length);
    return column === undefined ? kept : sortRows(rows, kept, column, wanted.sort.descending);
  }

  // The texts of `column` by how many rows hold them, most first: [{text, rows}],
  // the empty text left out, and only rows of the kinds `kinds` (their numbers).
  function valuesOf(rows, name, kinds) {
    const column = rows.column[name];
    const counts = new Uint32Array(textCount(rows, column));
    const cells = rows.cells[column];
    for (let row = 0; row < rows.rowCount; ++row) {
      if (kinds.includes(rows.kinds[row])) counts[cells[row]] += 1;
    }
    const values = [];
    counts.forEach((count, local) => {
      if (local > 0 && count > 0) values.push({ text: textOf(rows, rows.base[column] + local), rows: count });
    });
    return values.sort((a, b) => b.rows - a.rows || (a.text < b.text ? -1 : 1));
  }

  return { viewOf, valuesOf };
})();
