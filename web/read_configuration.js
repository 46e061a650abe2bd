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

  const kCarrierUnitUs = 0.241246;  // one unit of the carrier word and of each burst word

  // Until the module writes JSON rows: the code of a row whose record the
  // report lists in hex, with its bursts when the list is whole.
  function codeOfReportLine(line) {
    const words = line.split("\t")[0].split(" ");
    if (!/^[0-9A-F]{4}$/.test(words[0] ?? "") || words.length < 4) return null;
    const [type, carrier, once, repeat, ...bursts] = words.map((word) => parseInt(word, 16));
    const code = { code: words.join(" ") };
    if (type > 1 || carrier === 0 || bursts.length !== 2 * (once + repeat)) return code;
    const period = carrier * kCarrierUnitUs;
    const durations = bursts.map((word) => Math.trunc(word * period));
    code.frequency = type === 0 ? Math.trunc(1e6 / period) : 0;
    code.once = durations.slice(0, 2 * once);
    code.repeat = durations.slice(2 * once);
    return code;
  }

  // Answers the configuration as the page uses it: `reportBytes` (byte for
  // byte the tool's report), `reportText`, `codeOf(row)` (the code of report
  // row `row`: {code, frequency, once, repeat} or null), and `findFrames`.
  return async function readConfiguration(bytes) {
    const module = await loadModule();
    const reportBytes = withInput(module, bytes, (input, length) =>
      takeOutput(module, module._remtabReport(input, length)));
    const reportText = new TextDecoder("latin1").decode(reportBytes);
    let lines = null;
    return {
      reportBytes,
      reportText,
      hasJson: false,
      hasLirc: false,
      codeOf: (row) => {
        if (lines === null) lines = reportText.split("\n");
        return codeOfReportLine(lines[row + 1]);
      },
      findFrames: (once, repeat, frequencyHz) => findFrames(module, once, repeat, frequencyHz),
    };
  };
})();
