// The report's rows as compact columns, made in the module's worker: for each
// column one typed array of text numbers, and one pool of the texts as the
// remote shows them (the report's escapes read back: Windows-1252 bytes as
// letters, key-symbol bytes as their glyphs). The page gets the arrays and the
// pool handed over, never an object per row.
// The build places this in the worker's function, beside module_worker.js.
const reportColumns = (() => {
  // Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined stay escaped.
  const codePoints80 = [
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
  ];

  // How a key symbol looks on the remote's screen, by the name the report
  // gives it: shapes that the usual fonts hold.
  const glyphOfSymbol = {
    Pause: "❚❚", Stop: "■", Play: "▶", Reverse_Play: "◀", Left_Arrow: "←", Right_Arrow: "→",
    Up_Arrow: "↑", Down_Arrow: "↓", Scan_Back: "◀◀", Scan_Forward: "▶▶", Step_Back: "◀❚",
    Step_Forward: "❚▶", Track_Back: "▮◀", Track_Forwards: "▶▮", Eject: "⏏", Power_Toggle: "⌽",
  };

  // One byte of a name as shown: a letter of Windows-1252; null for a control
  // byte or one that Windows-1252 leaves undefined, which keep their escape.
  function shownByte(b) {
    if (b < 0x20 || b === 0x7F) return null;
    if (b >= 0x80 && b < 0xA0) {
      const code = codePoints80[b - 0x80];
      return code === 0 ? null : String.fromCharCode(code);
    }
    return String.fromCharCode(b);
  }

  const hexDigit = (c) => (c >= 48 && c <= 57) || (c >= 65 && c <= 70);

  // Reads a field's escapes back: "`FC" is "ü", "`Play" is "▶". `symbols` maps
  // the names the module gives the key-symbol bytes to their glyphs.
  function shownText(field, symbols) {
    if (!field.includes("`")) return field;
    let out = "";
    let at = 0;
    while (at < field.length) {
      const tick = field.indexOf("`", at);
      if (tick < 0) break;
      out += field.slice(at, tick);
      at = tick + 1;
      if (hexDigit(field.charCodeAt(at)) && hexDigit(field.charCodeAt(at + 1))) {
        const shown = shownByte(parseInt(field.slice(at, at + 2), 16));
        out += shown ?? field.slice(tick, at + 2);
        at += 2;
        continue;
      }
      const symbol = symbols.find((entry) => field.startsWith(entry.name, at));
      if (symbol === undefined) {
        out += "`";
      } else {
        out += symbol.glyph;
        at += symbol.name.length;
      }
    }
    return out + field.slice(at);
  }

  // The symbol table from the module's names, longest first so that no name is
  // taken for the start of a longer one.
  function symbolTable(keySymbolNames) {
    return keySymbolNames.map((name) => ({ name, glyph: glyphOfSymbol[name] ?? `[${name}]` }))
      .sort((a, b) => b.name.length - a.name.length);
  }

  // A row whose code a rule or the decoder library reads; one the library
  // reads generically ("?PW27"); one whose code nothing interprets (its words
  // in hex); a fault of the file.
  const kindNames = ["decode", "generic", "fallback", "error"];
  const fallbackProtocol = /^[0-9A-F]{4}(?: [0-9A-F]{4}){3,}$/;
  function kindOf(protocol) {
    if (protocol.startsWith("ERROR ")) return 3;
    if (protocol.startsWith("?")) return 1;
    return fallbackProtocol.test(protocol) ? 2 : 0;
  }

  function narrowest(count, length) {
    if (count <= 0x100) return new Uint8Array(length);
    if (count <= 0x10000) return new Uint16Array(length);
    return new Uint32Array(length);
  }

  // The columns of `reportText` (the report, header line first). Answers
  // {names, rowCount, cells: [typed array per column], base: first text
  // number of each column, pool, starts, kinds, symbols: [{name, glyph}]}. Text number
  // `base[c] + cells[c][row]` is the text from pool.slice(starts[t],
  // starts[t + 1] - 1) (texts end with a NUL in the pool); each column's
  // text 0 is the empty text.
  function makeColumns(reportText, keySymbolNames) {
    const symbols = symbolTable(keySymbolNames);
    const firstEnd = reportText.indexOf("\n");
    const names = (firstEnd < 0 ? reportText : reportText.slice(0, firstEnd)).split("\t");
    const columnCount = names.length;
    const lineStarts = [0];
    for (let at = firstEnd; at >= 0 && at + 1 < reportText.length; at = reportText.indexOf("\n", at + 1)) {
      lineStarts.push(at + 1);
    }
    lineStarts.push(reportText.length);
    const rowCount = lineStarts.length - 2;
    const numbers = names.map(() => new Map([["", 0]]));
    const texts = names.map(() => [""]);
    const ids = names.map(() => new Uint32Array(rowCount));
    const kinds = new Uint8Array(rowCount);
    // Most fields repeat the row before (the device, the panel, the key of a
    // macro's actions): those are told without a text of their own.
    const before = names.map(() => ({ text: "", id: 0, kind: 0 }));
    for (let row = 0; row < rowCount; ++row) {
      let at = lineStarts[row + 1];
      const end = lineStarts[row + 2] - 1;
      for (let column = 0; column < columnCount; ++column) {
        let stop = column + 1 < columnCount ? reportText.indexOf("\t", at) : end;
        if (stop < 0 || stop > end) stop = end;
        const last = before[column];
        if (stop === at) {
          // the empty text, number 0
        } else if (stop - at === last.text.length && reportText.startsWith(last.text, at)) {
          ids[column][row] = last.id;
          if (column === 0) kinds[row] = last.kind;
        } else {
          const field = reportText.slice(at, stop);
          let id = numbers[column].get(field);
          if (id === undefined) {
            id = texts[column].length;
            numbers[column].set(field, id);
            texts[column].push(field);
          }
          ids[column][row] = id;
          last.text = field;
          last.id = id;
          if (column === 0) kinds[row] = last.kind = kindOf(field);
        }
        at = Math.min(stop + 1, end);
      }
    }
    const base = new Uint32Array(columnCount);
    const shown = [];
    texts.forEach((list, column) => {
      base[column] = shown.length;
      for (const field of list) shown.push(shownText(field, symbols));
    });
    const starts = new Uint32Array(shown.length + 1);
    for (let i = 0; i < shown.length; ++i) starts[i + 1] = starts[i] + shown[i].length + 1;
    const cells = ids.map((column, index) => {
      const narrow = narrowest(texts[index].length, rowCount);
      narrow.set(column);
      return narrow;
    });
    return {
      names, rowCount, cells, base, pool: shown.join("\0") + "\0", starts, kinds, kindNames,
      symbols: symbols.map(({ name, glyph }) => ({ name, glyph })),
    };
  }

  return { makeColumns, shownText, symbolTable };
})();
