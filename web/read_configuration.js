// Reading a configuration through the WebAssembly module, which runs in a
// worker of its own: the file's bytes in; the report text, the JSON rows and
// the LIRC text out. This is the only place that talks to the module.
"use strict";

const readConfiguration = (() => {
  // The module's outputs.
  const Format = { report: 0, json: 1, lirc: 2 };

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
      stop() {
        worker.terminate();
        failAll("another file was opened");
      },
    };
  }

  let current = null;  // the worker of the configuration shown last
  // The first file's worker, started with the page so that the module is
  // compiled by the time a file is picked.
  let ready = startWorker();

  // Answers the configuration as the page uses it: `reportBytes` (byte for
  // byte the tool's report) and `reportText`; `codeOf(row)`, a promise of the
  // code of report row `row` from its JSON row ({code, frequency, once,
  // repeat}, each where the row has it; null for a row of no IR code);
  // `codesRead()`, whether the JSON rows are there yet (they are made at once,
  // after the report); `jsonBytes()` and `lircBytes()`, promises of the other
  // two outputs; and `findFrames(once, repeat, frequencyHz)`, a promise of the
  // frames the decoder library finds in bursts. `bytes` is handed over.
  return async function readConfiguration(bytes) {
    current?.stop();
    const worker = ready ?? startWorker();
    ready = null;
    current = worker;
    worker.ask({ op: "open", bytes }, [bytes.buffer]).catch(() => {});  // fails as the report does
    const reportBytes = await worker.ask({ op: "output", format: Format.report });
    let jsonLines = null;
    const json = worker.ask({ op: "output", format: Format.json });
    const lines = json.then((jsonBytes) => {
      jsonLines = new TextDecoder("utf-8").decode(jsonBytes).split("\n");
      return jsonLines;
    });
    lines.catch(() => {});  // a file opened after this one stops its worker
    return {
      reportBytes,
      reportText: new TextDecoder("latin1").decode(reportBytes),
      codesRead: () => jsonLines !== null,
      codeOf: async (row) => {
        const { code, frequency, once, repeat } = JSON.parse((await lines)[row]);
        if (code === undefined) return null;
        if (once === undefined && repeat === undefined) return { code };
        return { code, frequency: frequency ?? 0, once: once ?? [], repeat: repeat ?? [] };
      },
      jsonBytes: () => json,
      lircBytes: () => worker.ask({ op: "output", format: Format.lirc }),
      findFrames: (once, repeat, frequencyHz) => worker.ask({ op: "frames", once, repeat, frequencyHz }),
    };
  };
})();
