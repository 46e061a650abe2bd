// The module's worker: the WebAssembly module runs here, off the page's
// thread, so that the page stays responsive while a large file is read. The
// worker of a configuration makes its report and keeps it, and keeps the
// JSON rows that a worker of its own made (a worker ends with all the memory
// its module took, and the JSON rows of a large file are ten times its size:
// they are kept deflated, a block of lines at a time). Requests, answered in
// order:
//   {op: "open", bytes}: the report's rows as compact columns (report_columns.js),
//     and the bytes handed back, {table, input}; before it, on a large file, {firstRows}: the first rows' columns;
//   {op: "formats"}: the outputs the module makes, [{name, extension, summary}],
//     the report first;
//   {op: "make", bytes, format, row, inBlocks}: output `format` (by its name)
//     of `bytes`, whole, or as {blocks, lineCount}: its lines deflated,
//     kLinesPerBlock a block; with `row` >= 0, {bytes, frame}: that report
//     row's code alone, and what the format writes around no code at all;
//   {op: "keep", format, blocks, lineCount}: keeps such an output;
//   {op: "output", format}: a kept output's bytes, whole;
//   {op: "rows", format, rows}: a kept output of those rows only (the report
//     with its header line, the JSON rows);
//   {op: "one", format, row}: one row's line of a kept output, as text;
//   {op: "frames", once, repeat, frequencyHz}: the frames the decoder library
//     finds in those bursts.
// The build places this after the module's own script in one function, which
// the page starts as a worker from a blob: URL (a page opened from disk may
// start no worker from a file).
(() => {
  const modulePromise = createRemtabModule();
  const kLinesPerBlock = 1024;
  // A large file's first rows are shown before the whole report is made:
  // at least this many, a screenful and more (a report of fewer rows comes whole).
  const kFirstRows = 100;
  // The outputs kept, by format name: {compressed, blocks: [bytes], lineCount}.
  const kept = new Map();
  let rowCount = 0;  // the report's rows, after its header line

  // The bytes of output `format` (a name of remtabFormatNames) of the
  // configuration `input`, copied out of the module; `row` >= 0: of that
  // report row's code alone.
  function makeOutput(module, input, format, row = -1) {
    const name = new TextEncoder().encode(`${format}\0`);
    const bytes = module._malloc(Math.max(input.length, 1) + name.length);
    module.HEAPU8.set(input, bytes);
    module.HEAPU8.set(name, bytes + input.length);
    const made = module._remtabOutputNamed(bytes, input.length, bytes + input.length, row);
    module._free(bytes);
    try {
      const data = module._remtabOutputData(made);
      return module.HEAPU8.slice(data, data + module._remtabOutputLength(made));
    } finally {
      module._remtabFreeOutput(made);
    }
  }

  function formatsOf(module) {
    return module.UTF8ToString(module._remtabFormatNames()).split("\n").filter(Boolean).map((line) => {
      const [name, extension, summary] = line.split("\t");
      return { name, extension, summary };
    });
  }

  // Where each line of `bytes` starts, and one more at the end.
  function lineStartsOf(bytes) {
    let count = 1;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++count;
    const starts = new Uint32Array(count + (bytes.length > 0 && bytes[bytes.length - 1] !== 10 ? 1 : 0));
    let next = 1;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) starts[next++] = i + 1;
    if (next < starts.length) starts[next] = bytes.length;
    return starts;
  }

  const streamed = (bytes, transform) =>
    new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer().then((buffer) => new Uint8Array(buffer));

  async function inBlocks(bytes) {
    const starts = lineStartsOf(bytes);
    const lineCount = starts.length - 1;
    const blocks = [];
    for (let first = 0; first < lineCount; first += kLinesPerBlock) {
      const end = starts[Math.min(lineCount, first + kLinesPerBlock)];
      blocks.push(streamed(bytes.subarray(starts[first], end), new CompressionStream("deflate")));
    }
    return { blocks: await Promise.all(blocks), lineCount };
  }

  // The last block opened: its bytes and line starts.
  let opened = { output: null, block: -1, bytes: null, starts: null };
  async function openBlock(output, block) {
    if (opened.output !== output || opened.block !== block) {
      const bytes = output.compressed
        ? await streamed(output.blocks[block], new DecompressionStream("deflate")) : output.blocks[block];
      opened = { output, block, bytes, starts: lineStartsOf(bytes) };
    }
    return opened;
  }

  // The bytes of line `line` of a kept output, its line end included.
  async function lineOf(output, line) {
    const block = output.compressed ? Math.floor(line / kLinesPerBlock) : 0;
    const { bytes, starts } = await openBlock(output, block);
    const local = output.compressed ? line - block * kLinesPerBlock : line;
    return bytes.slice(starts[local], starts[local + 1]);
  }

  // A kept output and the number of its lines before the first row's (the
  // report's header line).
  function keptOf(name) {
    const output = kept.get(name);
    if (output === undefined) throw new Error(`${name} is not made yet`);
    return { output, first: output.lineCount - rowCount };
  }

  function joined(parts) {
    const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  async function rowsOutput(name, rows) {
    const { output, first } = keptOf(name);
    const parts = first === 1 ? [await lineOf(output, 0)] : [];
    for (const row of rows) parts.push(await lineOf(output, row + first));
    return joined(parts);
  }

  async function wholeOutput(name) {
    const { output } = keptOf(name);
    if (!output.compressed) return output.blocks[0].slice();
    const parts = [];
    for (let block = 0; block < output.blocks.length; ++block) parts.push((await openBlock(output, block)).bytes);
    return joined(parts);
  }

  async function oneRow(name, row) {
    const { output, first } = keptOf(name);
    return new TextDecoder("utf-8").decode(await lineOf(output, row + first)).replace(/\n$/, "");
  }

  function keySymbolNames(module) {
    const names = [];
    for (let b = 0; b < 256; ++b) {
      const name = module._remtabKeySymbolName(b);
      if (name !== 0) names.push(module.UTF8ToString(name));
    }
    return names;
  }

  // The report of `bytes`, copied out of the module, and its columns; its
  // first rows (at least kFirstRows of them, in the first part the module
  // hands on) go as columns to `tellFirstRows` while the rest are made.
  function reportOf(module, bytes, tellFirstRows) {
    const symbolNames = keySymbolNames(module);
    let told = false;
    module.onReportPart = (data, length) => {
      if (told) return;
      const part = module.HEAPU8.subarray(data, data + length);
      let lines = 0;
      for (let at = part.indexOf(10); at >= 0 && lines <= kFirstRows; at = part.indexOf(10, at + 1)) ++lines;
      if (lines <= kFirstRows) return;  // the header line and the rows
      told = true;
      tellFirstRows(columnsOf(module, data, part.lastIndexOf(10) + 1, symbolNames));
    };
    const at = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, at);
    const made = module._remtabReportInParts(at, bytes.length);
    module._free(at);
    module.onReportPart = null;
    try {
      const data = module._remtabOutputData(made);
      const length = module._remtabOutputLength(made);
      const table = columnsOf(module, data, length, symbolNames);
      return { report: module.HEAPU8.slice(data, data + length), table };
    } finally {
      module._remtabFreeOutput(made);
    }
  }

  // The compact columns (report_columns.js) of the report at [at, at +
  // length) of the module's memory, split into cells by the module.
  function columnsOf(module, at, length, symbolNames) {
    const made = module._remtabReportCells(at, length);
    try {
      const rowCount = module._remtabCellsRowCount(made);
      const columnCount = module._remtabCellsColumnCount(made);
      const numbersAt = (pointer, count) => module.HEAPU32.subarray(pointer >> 2, (pointer >> 2) + count);
      const firstText = numbersAt(module._remtabCellsFirstText(made), columnCount + 1);
      const cells = {
        rowCount, firstText, numbers: numbersAt(module._remtabCellsNumbers(made), columnCount * rowCount),
        texts: numbersAt(module._remtabCellsTexts(made), 2 * firstText[columnCount]),
      };
      return reportColumns.makeColumns(module.HEAPU8.subarray(at, at + length), cells, symbolNames);
    } finally {
      module._remtabFreeCells(made);
    }
  }

  function open(module, bytes, tellFirstRows) {
    kept.clear();
    opened = { output: null, block: -1, bytes: null, starts: null };
    const { report, table } = reportOf(module, bytes, tellFirstRows);
    rowCount = table.rowCount;
    kept.set("report", { compressed: false, blocks: [report], lineCount: rowCount + 1 });
    return { table, input: bytes };
  }

  async function make(module, request) {
    const row = request.row ?? -1;
    const bytes = makeOutput(module, request.bytes, request.format, row);
    if (row >= 0) return { bytes, frame: makeOutput(module, new Uint8Array(0), request.format) };
    return request.inBlocks ? inBlocks(bytes) : bytes;
  }

  // [{start, pairs, protocol}], start and pairs counted in burst pairs.
  function findFrames(module, once, repeat, frequencyHz) {
    const kMaxFrames = module._remtabMostFrames();
    const kProtocolBytes = module._remtabProtocolBytes();
    const durations = once.concat(repeat);
    const durationBytes = 4 * Math.max(durations.length, 1);
    const base = module._malloc(durationBytes + 8 * kMaxFrames + kProtocolBytes * kMaxFrames);
    try {
      const framesAt = base + durationBytes;
      const protocolsAt = framesAt + 8 * kMaxFrames;
      module.HEAP32.set(Int32Array.from(durations), base >> 2);
      const found = module._remtabFindFrames(base, frequencyHz | 0, once.length / 2,
                                             repeat.length / 2, framesAt, protocolsAt);
      const frames = [];
      for (let i = 0; i < found; ++i) {
        frames.push({
          start: module.HEAP32[(framesAt >> 2) + 2 * i],
          pairs: module.HEAP32[(framesAt >> 2) + 2 * i + 1],
          protocol: module.UTF8ToString(protocolsAt + kProtocolBytes * i, kProtocolBytes),
        });
      }
      return frames;
    } finally {
      module._free(base);
    }
  }

  async function answer(request) {
    const module = await modulePromise;
    switch (request.op) {
      case "open": return open(module, request.bytes, (firstRows) => {
        self.postMessage({ id: request.id, firstRows }, transferOf({ table: firstRows }));
      });
      case "formats": return formatsOf(module);
      case "make": return make(module, request);
      case "keep":
        kept.set(request.format, { compressed: true, blocks: request.blocks, lineCount: request.lineCount });
        return null;
      case "output": return wholeOutput(request.format);
      case "rows": return rowsOutput(request.format, request.rows);
      case "one": return oneRow(request.format, request.row);
      case "frames": return findFrames(module, request.once, request.repeat, request.frequencyHz);
      default: throw new Error(`no such request: ${request.op}`);
    }
  }

  // What can be handed over instead of copied: output bytes, their blocks,
  // a code's output with its frame, and the columns' arrays.
  function transferOf(result) {
    if (result instanceof Uint8Array) return [result.buffer];
    if (result?.blocks !== undefined) return result.blocks.map((block) => block.buffer);
    if (result?.frame !== undefined) return [result.bytes.buffer, result.frame.buffer];
    if (result?.table !== undefined) {
      const { cells, base, starts, kinds } = result.table;
      return [...cells, base, starts, kinds, ...(result.input === undefined ? [] : [result.input])].map((array) => array.buffer);
    }
    return [];
  }

  // Requests are answered one after another, in the order they came.
  let queue = Promise.resolve();
  self.onmessage = ({ data }) => {
    queue = queue.then(async () => {
      try {
        const result = await answer(data);
        self.postMessage({ id: data.id, result }, transferOf(result));
      } catch (error) {
        self.postMessage({ id: data.id, error: String(error?.message ?? error) });
      }
    });
  };
})();
