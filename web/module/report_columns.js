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

  // The columns of `report` (the report's bytes, header line first) from
  // `cells`, its cells as the module splits them (report_cells.cpp):
  // {rowCount, numbers: the text number of row r in column c at
  // numbers[c * rowCount + r], firstText: each column's first text, texts: a
  // start in `report` and a length for each text}. Answers {names, rowCount,
  // cells: [typed array per column], base: first text number of each column,
  // pool, starts, kinds, symbols: [{name, glyph}]}.
  // Text number `base[c] + cells[c][row]` is the text from
  // pool.slice(starts[t], starts[t + 1] - 1) (texts end with a NUL in the
  // pool); each column's text 0 is the empty text.
  function makeColumns(report, { rowCount, numbers, firstText, texts: spans }, keySymbolNames) {
    const symbols = symbolTable(keySymbolNames);
    // The report is ASCII: a byte is a letter.
    const textAt = (start, length) => String.fromCharCode.apply(null, report.subarray(start, start + length));
    const firstEnd = report.indexOf(10);
    const names = textAt(0, firstEnd < 0 ? report.length : firstEnd).split("\t");
    const texts = names.map((name, column) => {
      const list = [];
      for (let text = firstText[column]; text < firstText[column + 1]; ++text) {
        list.push(textAt(spans[2 * text], spans[2 * text + 1]));
      }
      return list;
    });
    const kindOfText = texts[0].map((text, number) => (number === 0 ? 0 : kindOf(text)));
    const kinds = new Uint8Array(rowCount);
    for (let row = 0; row < rowCount; ++row) kinds[row] = kindOfText[numbers[row]];
    const base = new Uint32Array(names.length);
    const shown = [];
    texts.forEach((list, column) => {
      base[column] = shown.length;
      for (const field of list) shown.push(shownText(field, symbols));
    });
    const starts = new Uint32Array(shown.length + 1);
    for (let i = 0; i < shown.length; ++i) starts[i + 1] = starts[i] + shown[i].length + 1;
    const cells = texts.map((list, column) => {
      const narrow = narrowest(list.length, rowCount);
      narrow.set(numbers.subarray(column * rowCount, (column + 1) * rowCount));
      return narrow;
    });
    return {
      names, rowCount, cells, base, pool: shown.join("\0") + "\0", starts, kinds, kindNames,
      symbols: symbols.map(({ name, glyph }) => ({ name, glyph })),
    };
  }

  return { makeColumns, shownText, symbolTable };
})();
