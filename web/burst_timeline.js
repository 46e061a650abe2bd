// The drawing of a code's bursts: a timeline of marks (carrier on, raised)
// and spaces (off, low), the once part and the repeat part told apart, and the
// frames the decoder library found marked above them.
"use strict";

const burstTimeline = (() => {
  const svgNs = "http://www.w3.org/2000/svg";
  const kHeight = 118;
  const kFrameTop = 4, kFrameHeight = 22;
  const kPartTop = 30, kPartHeight = 14;
  const kMarkTop = 50, kMarkBottom = 86;
  const kAxisY = 100;
  const kLeastPixelsPerUs = 0.01;
  const kMostWidth = 60000;

  function svgElement(name, attributes) {
    const element = document.createElementNS(svgNs, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    return element;
  }

  function textElement(x, y, text, className) {
    const element = svgElement("text", { x, y, class: className });
    element.textContent = text;
    return element;
  }

  // Start time (µs) of every burst pair, and the end of the last.
  function pairStarts(durations) {
    const starts = [0];
    for (let i = 0; i + 1 < durations.length; i += 2) {
      starts.push(starts[starts.length - 1] + durations[i] + durations[i + 1]);
    }
    return starts;
  }

  // One path for all marks: a raised block per mark, the line low between.
  function signalPath(durations, scale) {
    const parts = [`M0 ${kMarkBottom}`];
    for (let i = 0; i < durations.length; ++i) {
      const width = durations[i] * scale;
      if (i % 2 === 0) {
        parts.push(`V${kMarkTop}h${width.toFixed(2)}V${kMarkBottom}`);
      } else {
        parts.push(`h${width.toFixed(2)}`);
      }
    }
    return svgElement("path", { d: parts.join(""), class: "signal" });
  }

  function partBand(x, width, label, className) {
    const group = svgElement("g", { class: className });
    group.append(svgElement("rect", { x, y: kPartTop, width: Math.max(width, 1), height: kPartHeight }));
    group.append(textElement(x + 3, kPartTop + 11, label, "part-label"));
    return group;
  }

  // Ticks every 1, 2 or 5 times a power of ten milliseconds, about 90 px apart.
  function axis(totalUs, scale) {
    const group = svgElement("g", { class: "axis" });
    group.append(svgElement("line", { x1: 0, y1: kAxisY, x2: totalUs * scale, y2: kAxisY }));
    const raw = 90 / scale;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= raw);
    for (let t = 0; t <= totalUs; t += step) {
      const x = t * scale;
      group.append(svgElement("line", { x1: x, y1: kAxisY, x2: x, y2: kAxisY + 4 }));
      const label = t >= 1000 ? `${+(t / 1000).toFixed(3)} ms` : `${t} µs`;
      group.append(textElement(x + 2, kAxisY + 14, label, "tick-label"));
    }
    return group;
  }

  function frameBand(frame, starts, scale, selected) {
    const from = starts[Math.min(frame.start, starts.length - 1)];
    const to = starts[Math.min(frame.start + frame.pairs, starts.length - 1)];
    const group = svgElement("g", { class: selected ? "frame frame-selected" : "frame" });
    group.append(svgElement("rect", {
      x: from * scale, y: kFrameTop, width: Math.max((to - from) * scale, 1),
      height: kMarkBottom - kFrameTop,
    }));
    group.append(textElement(from * scale + 3, kFrameTop + 15,
                             `${frame.protocol} (pairs ${frame.start}–${frame.start + frame.pairs})`,
                             "frame-label"));
    return group;
  }

  // Draws into `container` the bursts {once, repeat} (µs, mark first) with
  // `frames` ([{start, pairs, protocol}]); the frame at `selected` stands out.
  function drawTimeline(container, once, repeat, frames, selected) {
    const durations = once.concat(repeat);
    const starts = pairStarts(durations);
    const totalUs = starts[starts.length - 1] || 1;
    const fit = Math.max(container.clientWidth - 8, 200) / totalUs;
    const scale = Math.min(Math.max(fit, kLeastPixelsPerUs), kMostWidth / totalUs);
    const width = Math.ceil(totalUs * scale) + 60;
    const svg = svgElement("svg", { width, height: kHeight, viewBox: `0 0 ${width} ${kHeight}`,
                                    role: "img", class: "timeline" });
    const onceEnd = starts[once.length / 2];
    if (once.length > 0) svg.append(partBand(0, onceEnd * scale, "once", "part part-once"));
    if (repeat.length > 0) {
      svg.append(partBand(onceEnd * scale, (totalUs - onceEnd) * scale, "repeat", "part part-repeat"));
    }
    frames.forEach((frame, index) => svg.append(frameBand(frame, starts, scale, index === selected)));
    svg.append(signalPath(durations, scale));
    svg.append(axis(totalUs, scale));
    const title = svgElement("title", {});
    title.textContent = `${durations.length / 2} burst pairs, ${+(totalUs / 1000).toFixed(3)} ms`;
    svg.prepend(title);
    container.replaceChildren(svg);
  }

  return { drawTimeline };
})();
