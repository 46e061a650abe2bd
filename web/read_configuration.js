// Reading a configuration through the WebAssembly module, which runs in a
// worker of its own: the file's bytes in; the report's rows as compact
// columns, each output format whole or for some rows, one row's code, and
// the frames in a code's bursts out. This is the only place that talks to
// the module.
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
      waiting.delete(data.id);
      if (data.error !== undefined) request.reject(new Error(data.error));
      else request.resolve(data.result);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failAll(event.message || "the module stopped");
    };
    return {
      ask(request, transfer = []) {
        const id = nextId++;
        return new Promise((resolve, reject) => {
          waiting.set(id, { resolve, reject });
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

  // The code of a JSON row: {code, frequency, once, repeat}, each where the row
  // has it; null for a row of no IR code.
  function codeOfJson(line) {
    const { code, frequency, once, repeat } = JSON.parse(line);
    if (code === undefined || code === null) return null;
    if ((once ?? null) === null && (repeat ?? null) === null) return { code };
    return { code, frequency: frequency ?? 0, once: once ?? [], repeat: repeat ?? [] };
  }

  // An output of `input` made by a worker of its own, which then ends with
  // all the memory its module took: whole, or as the worker's blocks.
  async function madeApart(input, format, inBlocks) {
    const worker = startWorker();
    try {
      const bytes = input.slice();
      return await worker.ask({ op: "make", bytes, format, inBlocks }, [bytes.buffer]);
    } finally {
      worker.stop("the output is made");
    }
  }

  // Answers the configuration as the page uses it: `table`, the rows as
  // compact columns (report_columns.js); `formats`, [{name, extension,
  // perRow}]; `output(name)`, a promise of that output's bytes, byte for byte
  // the tool's; `rowsOutput(name, rows)`, of those rows only (formats
  // perRow); `oneRow(name, row)`, of row `row`'s line as text; `codeOf(row)`,
  // of its code; `codesRead()`, whether the codes are there yet (they are
  // made at once, after the report); `findFrames(once, repeat, frequencyHz)`,
  // of the frames the decoder library finds in bursts. `bytes` is handed over.
  return async function readConfiguration(bytes) {
    current?.stop();
    const worker = ready ?? startWorker();
    ready = null;
    current = worker;
    const input = bytes.slice();  // for the outputs made apart
    const formats = worker.ask({ op: "formats" });
    const { table } = await worker.ask({ op: "open", bytes }, [bytes.buffer]);
    let codesMade = false;
    const codes = madeApart(input, "json", true).then(({ blocks, lineCount }) =>
      worker.ask({ op: "keep", format: "json", blocks, lineCount }, blocks.map((block) => block.buffer)))
      .then(() => { codesMade = true; });
    codes.catch(() => {});  // a file opened after this one stops its worker
    const lineFormats = (await formats).filter((format) => format.perRow).map((format) => format.name);
    const kept = async (name) => { if (name !== "report") await codes; };
    return {
      table,
      formats: await formats,
      output: async (name) => {
        if (!lineFormats.includes(name)) return madeApart(input, name, false);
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
      codesRead: () => codesMade,
      codeOf: async (row) => {
        await codes;
        return codeOfJson(await worker.ask({ op: "one", format: "json", row }));
      },
      findFrames: (once, repeat, frequencyHz) => worker.ask({ op: "frames", once, repeat, frequencyHz }),
    };
  };
})();
