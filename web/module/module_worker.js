// The module's worker: the WebAssembly module runs here, off the page's
// thread, so that the page stays responsive while a large file is read. It
// holds one configuration, its report and its JSON rows, and answers the
// page's requests in order:
//   {op: "open", bytes}: the report's rows as compact columns (report_columns.js);
//   {op: "codes"}: makes the JSON rows, which the code panel reads (null);
//   {op: "formats"}: the outputs the module makes, [{name, extension}];
//   {op: "output", format}: the whole output's bytes;
//   {op: "rows", format, rows}: the output of those rows only (the formats of
//     one line per row: the report with its header line, the JSON rows);
//   {op: "one", format, row}: one row's line in that format, as text;
//   {op: "frames", once, repeat, frequencyHz}: the frames the decoder library
//     finds in those bursts.
// The build places this after the module's own script in one function, which
// the page starts as a worker from a blob: URL (a page opened from disk may
// start no worker from a file).
(() => {
  const modulePromise = createRemtabModule();
  // The outputs of the module by the number remtabOutput takes; those of one
  // line per row say whether a header line comes first.
  const formats = [
    { name: "report", extension: ".txt", lines: { header: true } },
    { name: "json", extension: ".json", lines: { header: false } },
    { name: "lirc", extension: ".lircd.conf", lines: null },
  ];
  const held = { input: new Uint8Array(0), outputs: new Map() };

  // The bytes of output `format` of the configuration, copied out of the module.
  function makeOutput(module, format) {
    const input = held.input;
    const bytes = module._malloc(Math.max(input.length, 1));
    module.HEAPU8.set(input, bytes);
    const made = module._remtabOutput(bytes, input.length, format);
    module._free(bytes);
    try {
      const data = module._remtabOutputData(made);
      return module.HEAPU8.slice(data, data + module._remtabOutputLength(made));
    } finally {
      module._remtabFreeOutput(made);
    }
  }

  function lineStartsOf(bytes) {
    let count = 1;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++count;
    const starts = new Uint32Array(count + (bytes.length > 0 && bytes[bytes.length - 1] !== 10 ? 1 : 0));
    let next = 1;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) starts[next++] = i + 1;
    if (next < starts.length) starts[next] = bytes.length;
    return starts;
  }

  // An output kept with the offsets of its lines (for the formats of a line per row).
  function keptOutput(module, index) {
    let kept = held.outputs.get(index);
    if (kept === undefined) {
      const bytes = makeOutput(module, index);
      kept = { bytes, lineStarts: formats[index].lines === null ? null : lineStartsOf(bytes) };
      held.outputs.set(index, kept);
    }
    return kept;
  }

  function formatIndex(name) {
    const index = formats.findIndex((format) => format.name === name);
    if (index < 0) throw new Error(`no such format: ${name}`);
    return index;
  }

  // The bytes of line `line` of a kept output, its line end included.
  const lineOf = (kept, line) => kept.bytes.subarray(kept.lineStarts[line], kept.lineStarts[line + 1]);

  function rowsOutput(module, name, rows) {
    const index = formatIndex(name);
    if (formats[index].lines === null) throw new Error(`${name} has no line per row`);
    const kept = keptOutput(module, index);
    const first = formats[index].lines.header ? 1 : 0;
    const parts = first === 1 ? [lineOf(kept, 0)] : [];
    for (const row of rows) parts.push(lineOf(kept, row + first));
    const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      out.set(part, at);
      at += part.length;
    }
    return out;
  }

  function oneRow(module, name, row) {
    const index = formatIndex(name);
    if (formats[index].lines === null) throw new Error(`${name} has no line per row`);
    const kept = keptOutput(module, index);
    const line = lineOf(kept, row + (formats[index].lines.header ? 1 : 0));
    return new TextDecoder("utf-8").decode(line).replace(/\n$/, "");
  }

  function keySymbolNames(module) {
    const names = [];
    for (let b = 0; b < 256; ++b) {
      const name = module._remtabKeySymbolName(b);
      if (name !== 0) names.push(module.UTF8ToString(name));
    }
    return names;
  }

  function open(module, bytes) {
    held.input = bytes;
    held.outputs.clear();
    const report = keptOutput(module, 0);
    const text = new TextDecoder("latin1").decode(report.bytes);
    const table = reportColumns.makeColumns(text, keySymbolNames(module));
    return { table, size: bytes.length, reportLength: report.bytes.length };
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
      case "open": return open(module, request.bytes);
      case "codes": keptOutput(module, formatIndex("json")); return null;
      case "formats":
        return formats.map(({ name, extension, lines }) => ({ name, extension, perRow: lines !== null }));
      case "output": return keptOutput(module, formatIndex(request.format)).bytes.slice();
      case "rows": return rowsOutput(module, request.format, request.rows);
      case "one": return oneRow(module, request.format, request.row);
      case "frames": return findFrames(module, request.once, request.repeat, request.frequencyHz);
      default: throw new Error(`no such request: ${request.op}`);
    }
  }

  // What can be handed over instead of copied: output bytes and the columns' arrays.
  function transferOf(result) {
    if (result instanceof Uint8Array) return [result.buffer];
    if (result?.table !== undefined) {
      const { cells, base, starts, kinds } = result.table;
      return [...cells, base, starts, kinds].map((array) => array.buffer);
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
