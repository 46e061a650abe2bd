// Reading a configuration through the WebAssembly module: the file's bytes
// in; the report text, the JSON rows and the LIRC text out. This is the only
// place that touches the module's memory.
"use strict";

const readConfiguration = (() => {
  let modulePromise = null;

  function loadModule() {
    if (modulePromise === null) modulePromise = createRemtabModule();
    return modulePromise;
  }

  // Copies `bytes` into the module, calls `run` with their place, frees them.
  function withInput(module, bytes, run) {
    const input = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, input);
    try {
      return run(input, bytes.length);
    } finally {
      module._free(input);
    }
  }

  // The bytes of a module output, copied out; the output is freed.
  function takeOutput(module, output) {
    try {
      const data = module._remtabOutputData(output);
      return module.HEAPU8.slice(data, data + module._remtabOutputLength(output));
    } finally {
      module._remtabFreeOutput(output);
    }
  }

  const kMaxFrames = 20;
  const kProtocolBytes = 128;

  // The signals the decoder library finds in bursts of microseconds, mark
  // first: [{start, pairs, protocol}], start and pairs counted in burst pairs.
  function findFrames(module, once, repeat, frequencyHz) {
    const durations = once.concat(repeat);
    const bytes = 4 * Math.max(durations.length, 1) + 8 * kMaxFrames + kProtocolBytes * kMaxFrames;
    const base = module._malloc(bytes);
    try {
      const framesAt = base + 4 * Math.max(durations.length, 1);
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

  // The module's output formats.
  const Format = { report: 0, json: 1, lirc: 2 };

  // Answers the configuration as the page uses it: `reportBytes` (byte for
  // byte the tool's report) and `reportText`; `codeOf(row)`, the code of report
  // row `row` from its JSON row ({code, frequency, once, repeat}, each where
  // the row has it; null for a row of no IR code) and `codesRead()`, whether
  // the JSON rows it reads are made yet; `jsonBytes()` and
  // `lircBytes()`, the other two outputs, made when first asked for; and
  // `findFrames`.
  return async function readConfiguration(bytes) {
    const module = await loadModule();
    const output = (format) => withInput(module, bytes, (input, length) =>
      takeOutput(module, module._remtabOutput(input, length, format)));
    const reportBytes = output(Format.report);
    let jsonBytes = null;
    let jsonLines = null;
    const json = () => jsonBytes ?? (jsonBytes = output(Format.json));
    return {
      reportBytes,
      reportText: new TextDecoder("latin1").decode(reportBytes),
      codeOf: (row) => {
        if (jsonLines === null) jsonLines = new TextDecoder("utf-8").decode(json()).split("\n");
        const { code, frequency, once, repeat } = JSON.parse(jsonLines[row]);
        if (code === undefined) return null;
        if (once === undefined && repeat === undefined) return { code };
        return { code, frequency: frequency ?? 0, once: once ?? [], repeat: repeat ?? [] };
      },
      codesRead: () => jsonBytes !== null,
      jsonBytes: json,
      lircBytes: () => output(Format.lirc),
      findFrames: (once, repeat, frequencyHz) => findFrames(module, once, repeat, frequencyHz),
    };
  };
})();
