// Reading a configuration through the WebAssembly module, which runs in a
// worker of its own: the file's bytes in; the report's rows as compact
// columns, each output format whole or for some rows, one row's code in each
// format, and the frames in a code's bursts out. This is the only place that
// talks to the module.
"use strict";

const readConfiguration = (() => {
  // A worker with the module, started from the source of remtabWorkerMain
  // (a blob: URL: a page opened from disk may start no worker from a file).
  // `ask(request)` answers a promise of the worker's answer; `stop()` ends it.
  function startWorker() {
    const source = `(${remtabWorkerMain.toString()})();`;
    const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    const worker = new Worker(url);
    const waiting = new Map();
    let nextId = 0;
    const failAll = (message) => {
      for (const { reject } of waiting.values()) reject(new Error(message));
      waiting.clear();
    };
    worker.onmessage = ({ data }) => {
      URL.revokeObjectURL(url);  // the worker runs: its source is read
      const request = waiting.get(data.id);
      if (data.firstRows !== undefined) {
        request.onFirstRows(data.firstRows);
        return;
      }
      waiting.delete(data.id);
      if (data.error !== undefined) request.reject(new Error(data.error));
      else request.resolve(data.result);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(event.message || "the module stopped");
    };
    return {
      ask(request, transfer = [], onFirstRows = () => {}) {
        const id = nextId++;
        return new Promise((resolve, reject) => {
          waiting.set(id, { resolve, reject, onFirstRows });
          worker.postMessage({ ...request, id }, transfer);
        });
      },
      stop(reason = "another file was opened") {
        worker.terminate();
        failAll(reason);
      },
    };
  }

  let current = null;  // the worker of the configuration shown last
  // The first file's worker, started with the page so that the module is
  // compiled by the time a file is picked.
  let ready = startWorker();

  // The code of a JSON row: {code, note, frequency, once, repeat}, each where
  // the row has it; null for a row of no IR code.
  function codeOfJson(line) {
    const { code, note, frequency, once, repeat } = JSON.parse(line);
    if (code === undefined || code === null) return null;
    const noted = note ?? "";
    if ((once ?? null) === null && (repeat ?? null) === null) return { code, note: noted };
    return { code, note: noted, frequency: frequency ?? 0, once: once ?? [], repeat: repeat ?? [] };
  }

  // An output of `input` made by a worker of its own, which then ends with
  // all the memory its module took: whole, as the worker's blocks, or (`row`
  // >= 0) as {bytes, frame} for that row's code.
  async function madeApart(input, format, { inBlocks = false, row = -1 } = {}) {
    const worker = startWorker();
    try {
      const bytes = input.slice();
      return await worker.ask({ op: "make", bytes, format, row, inBlocks }, [bytes.buffer]);
    } finally {
      worker.stop("the output is made");
    }
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  // One code in a format, told from the format's output of no code (`frame`):
  // {text}, or {leftOut: why} where the format holds no form of it: "" when
  // it writes nothing for it, its note ("not exported: ...") when it writes a
  // comment line in its place.
  function oneCodeOf({ bytes, frame }) {
    if (sameBytes(bytes, frame)) return { leftOut: "" };
    if (sameBytes(bytes.subarray(0, frame.length), frame)) {
      const added = new TextDecoder("utf-8").decode(bytes.subarray(frame.length)).trim();
      const note = added.lastIndexOf("not exported: ");
      if (!added.includes("\n") && /^(#|\/\/)/.test(added) && note >= 0) return { leftOut: added.slice(note) };
    }
    return { text: new TextDecoder("utf-8").decode(bytes) };
  }

  // The outputs the page reads itself, a line per row: the report (the
  // table) and the JSON rows (the codes); they are kept, so their lines are
  // saved and copied a row at a time.
  const keptByLine = ["report", "json"];

  // Answers the configuration as the page uses it: `table`, the rows as
  // compact columns (report_columns.js); `formats`, [{name, extension,
  // summary, perRow}] of every format the module makes; `output(name)`, a
  // promise of that output's bytes, byte for byte the tool's; `rowsOutput(name,
  // rows)`, of those rows only (formats perRow); `oneRow(name, row)`, of row
  // `row`'s line as text (formats perRow); `oneCode(name, row)`, of its code
  // in that format ({text} or {leftOut}, see oneCodeOf); `codeOf(row)`, of
  // its code; `codesRead()`, whether the codes are there yet (they are made
  // at once, after the report); `findFrames(once, repeat, frequencyHz)`, of
  // the frames the decoder library finds in bursts. `bytes` is handed over.
  // On a large file `onFirstRows(table)` gets its first rows' columns while
  // the rest are made.
  return async function readConfiguration(bytes, onFirstRows = () => {}) {
    current?.stop();
    const worker = ready ?? startWorker();
    ready = null;
    current = worker;
    const formats = worker.ask({ op: "formats" });
    // The worker hands the bytes back with the table, for the outputs made apart.
    const { table, input } = await worker.ask({ op: "open", bytes }, [bytes.buffer], onFirstRows);
    let codesMade = false;
    // Started once the rows are shown (the copy of the file and a worker's
    // start take a while), or soon in a tab out of sight, which draws no frame.
    const rowsShown = new Promise((resolve) => {
      requestAnimationFrame(() => setTimeout(resolve, 0));
      setTimeout(resolve, 100);
    });
    const codes = rowsShown.then(() => madeApart(input, "json", { inBlocks: true })).then(({ blocks, lineCount }) =>
      worker.ask({ op: "keep", format: "json", blocks, lineCount }, blocks.map((block) => block.buffer)))
      .then(() => { codesMade = true; });
    codes.catch(() => {});  // a file opened after this one stops its worker
    const kept = async (name) => { if (name !== "report") await codes; };
    return {
      table,
      formats: (await formats).map((format) => ({ ...format, perRow: keptByLine.includes(format.name) })),
      output: async (name) => {
        if (!keptByLine.includes(name)) return madeApart(input, name);
        await kept(name);
        return worker.ask({ op: "output", format: name });
      },
      rowsOutput: async (name, rows) => {
        await kept(name);
        return worker.ask({ op: "rows", format: name, rows });
      },
      oneRow: async (name, row) => {
        await kept(name);
        return worker.ask({ op: "one", format: name, row });
      },
      oneCode: async (name, row) => oneCodeOf(await madeApart(input, name, { row })),
      codesRead: () => codesMade,
      codeOf: async (row) => {
        await codes;
        return codeOfJson(await worker.ask({ op: "one", format: "json", row }));
      },
      findFrames: (once, repeat, frequencyHz) => worker.ask({ op: "frames", once, repeat, frequencyHz }),
    };
  };
})();
