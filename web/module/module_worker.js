// The module's worker: the WebAssembly module runs here, off the page's
// thread, so that the page stays responsive while a large file is read. It
// holds the bytes of one configuration and answers the page's requests in
// order: {id, op: "open", bytes}, {id, op: "output", format} (0 report, 1 JSON
// rows, 2 LIRC: the output's bytes), {id, op: "formats"} ([{name, extension}]
// of every format, the report first), {id, op: "export", name, row} (the
// output's bytes in the format of that name, as the tool writes it; with a
// row index >= 0, of that report row's code alone) and {id, op: "frames",
// once, repeat, frequencyHz} (the frames the decoder library finds in those
// bursts).
// The build places this after the module's own script in one function, which
// the page starts as a worker from a blob: URL (a page opened from disk may
// start no worker from a file).
(() => {
  const modulePromise = createRemtabModule();
  let input = new Uint8Array(0);

  // The bytes of an output of the configuration, copied out of the module;
  // `make(bytes, length)` makes it.
  function copiedOutput(module, make) {
    const bytes = module._malloc(Math.max(input.length, 1));
    module.HEAPU8.set(input, bytes);
    const made = make(bytes, input.length);
    module._free(bytes);
    try {
      const data = module._remtabOutputData(made);
      return module.HEAPU8.slice(data, data + module._remtabOutputLength(made));
    } finally {
      module._remtabFreeOutput(made);
    }
  }

  function output(module, format) {
    return copiedOutput(module, (bytes, length) => module._remtabOutput(bytes, length, format));
  }

  function exported(module, name, row) {
    const nameBytes = new TextEncoder().encode(`${name}\0`);
    const nameAt = module._malloc(nameBytes.length);
    module.HEAPU8.set(nameBytes, nameAt);
    try {
      return copiedOutput(module, (bytes, length) =>
        module._remtabOutputNamed(bytes, length, nameAt, row ?? -1));
    } finally {
      module._free(nameAt);
    }
  }

  function formats(module) {
    return module.UTF8ToString(module._remtabFormatNames()).split("\n").filter(Boolean)
      .map((line) => {
        const [name, extension] = line.split("\t");
        return { name, extension };
      });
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
    if (request.op === "open") {
      input = request.bytes;
      return null;
    }
    if (request.op === "output") return output(module, request.format);
    if (request.op === "formats") return formats(module);
    if (request.op === "export") return exported(module, request.name, request.row);
    if (request.op === "frames") {
      return findFrames(module, request.once, request.repeat, request.frequencyHz);
    }
    throw new Error(`no such request: ${request.op}`);
  }

  // Requests are answered one after another, in the order they came.
  let queue = Promise.resolve();
  self.onmessage = ({ data }) => {
    queue = queue.then(async () => {
      try {
        const result = await answer(data);
        self.postMessage({ id: data.id, result }, result instanceof Uint8Array ? [result.buffer] : []);
      } catch (error) {
        self.postMessage({ id: data.id, error: String(error?.message ?? error) });
      }
    });
  };
})();
