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

  // Whether bytes [a, a + length) and [b, b + length) of `bytes` are the same.
  function sameBytes(bytes, a, b, length) {
    for (let i = 0; i < length; ++i) if (bytes[a + i] !== bytes[b + i]) return false;
    return true;
  }

  // The texts of one column, told apart by their bytes in the report: each
  // text's first place and length, found again by a hash of its bytes (open
  // addressing, at most half full). Text 0 is the empty text.
  function textIndex() {
    return { at: [0], lengths: [0], slots: new Int32Array(64), count: 1 };
  }

  function hashOf(bytes, at, length) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < length; ++i) hash = Math.imul(hash ^ bytes[at + i], 0x01000193);
    return hash >>> 0;
  }

  function grow(index, bytes) {
    const slots = new Int32Array(index.slots.length * 2);
    const mask = slots.length - 1;
    for (let id = 1; id < index.count; ++id) {
      let slot = hashOf(bytes, index.at[id], index.lengths[id]) & mask;
      while (slots[slot] !== 0) slot = (slot + 1) & mask;
      slots[slot] = id;
    }
    index.slots = slots;
  }

  // The number of the text at [at, at + length), a new one if it is new.
  function numberOf(index, bytes, at, length) {
    const mask = index.slots.length - 1;
    let slot = hashOf(bytes, at, length) & mask;
    for (;;) {
      const id = index.slots[slot];
      if (id === 0) break;
      if (index.lengths[id] === length && sameBytes(bytes, index.at[id], at, length)) return id;
      slot = (slot + 1) & mask;
    }
    const id = index.count++;
    index.at.push(at);
    index.lengths.push(length);
    index.slots[slot] = id;
    if (2 * index.count > index.slots.length) grow(index, bytes);
    return id;
  }

  // The columns of `report` (the report's bytes, header line first). Answers
  // {names, rowCount, cells: [typed array per column], base: first text
  // number of each column, pool, starts, kinds, symbols: [{name, glyph}]}.
  // Text number `base[c] + cells[c][row]` is the text from
  // pool.slice(starts[t], starts[t + 1] - 1) (texts end with a NUL in the
  // pool); each column's text 0 is the empty text.
  function makeColumns(report, keySymbolNames) {
    const symbols = symbolTable(keySymbolNames);
    // The report is ASCII: a byte is a letter.
    const textAt = (start, length) => String.fromCharCode.apply(null, report.subarray(start, start + length));
    const firstEnd = report.indexOf(10);
    const names = textAt(0, firstEnd < 0 ? report.length : firstEnd).split("\t");
    const columnCount = names.length;
    let rowCount = 0;
    for (let at = firstEnd + 1; at > 0 && at < report.length; at = report.indexOf(10, at) + 1) ++rowCount;
    const indexes = names.map(() => textIndex());
    const ids = names.map(() => new Uint32Array(rowCount));
    const kinds = new Uint8Array(rowCount);
    // Most fields repeat the row before (the device, the panel, the key of a
    // macro's actions): those are told without a look-up.
    const lastAt = new Int32Array(columnCount);
    const lastLength = new Int32Array(columnCount).fill(-1);
    const lastId = new Uint32Array(columnCount);
    const kindOfText = [0];
    let at = firstEnd + 1;
    for (let row = 0; row < rowCount; ++row) {
      for (let column = 0; column < columnCount; ++column) {
        let stop = at;
        while (stop < report.length && report[stop] !== 9 && report[stop] !== 10) ++stop;
        const length = stop - at;
        if (length > 0) {
          let id = lastId[column];
          if (length !== lastLength[column] || !sameBytes(report, at, lastAt[column], length)) {
            id = numberOf(indexes[column], report, at, length);
            lastAt[column] = at;
            lastLength[column] = length;
            lastId[column] = id;
          }
          ids[column][row] = id;
          if (column === 0) {
            if (id >= kindOfText.length) kindOfText.push(kindOf(textAt(at, length)));
            kinds[row] = kindOfText[id];
          }
        }
        at = stop;
        if (report[at] === 9) ++at;
      }
      while (at < report.length && report[at] !== 10) ++at;  // a line of more fields than names
      ++at;
    }
    const texts = indexes.map((index) => index.at.map((start, id) => textAt(start, index.lengths[id])));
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
