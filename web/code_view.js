// The selected row's code: where it sits, its record as hex words, and the
// drawing of its bursts with the frames the decoder library finds in them.
"use strict";

const codeView = (() => {
  const { column, Kind } = reportRows;

  function setText(element, text) {
    element.textContent = text;
    element.hidden = text === "";
  }

  function placeOf(fields) {
    const parts = [fields[column.Function], fields[column.Key], fields[column.Panel],
                   fields[column.DevName]].filter((text) => text !== "");
    return parts.join(" · ");
  }

  function summaryOf(fields, code) {
    const facts = [];
    const add = (label, value) => { if (value !== "" && value !== undefined) facts.push(`${label} ${value}`); };
    add("Device", fields[column.Device]);
    add("SubDev", fields[column.SubDev]);
    add("OBC", fields[column.OBC]);
    add("EFC", fields[column.EFC]);
    if (code !== null && code.once !== undefined) {
      add("carrier", code.frequency > 0 ? `${code.frequency} Hz` : "none");
      add("once pairs", code.once.length / 2);
      add("repeat pairs", code.repeat.length / 2);
    }
    return facts.join(", ");
  }

  // The frame this row reports: the one its Decode field names ("start_pairs"),
  // else the only one.
  function selectedFrame(fields, frames) {
    const decode = /^(\d+)_(\d+)$/.exec(fields[column.Decode]);
    if (decode === null) return frames.length === 1 ? 0 : -1;
    return frames.findIndex((frame) => frame.start === Number(decode[1]));
  }

  function withoutBursts(kind, code) {
    if (kind === Kind.error) return "This row is a fault of the file: it holds no IR code.";
    if (code === null) return "No IR code record belongs to this row.";
    return "No burst timings for this code: nothing renders its protocol as bursts.";
  }

  // Fills `view` (the elements of the code panel) for report row `index`.
  // `code` is {code, frequency, once, repeat} or null; `frames` are those the
  // decoder library finds in its bursts, null when it has none.
  function showCode(view, rows, index, code, frames) {
    const fields = reportRows.fieldsOf(rows.lines[index]);
    const kind = rows.kinds[index];
    view.panel.hidden = false;
    view.panel.dataset.kind = reportRows.kindNames[kind];
    view.panel.dataset.row = String(index);
    setText(view.protocol, fields[column.Protocol]);
    setText(view.place, placeOf(fields));
    setText(view.facts, summaryOf(fields, code));
    setText(view.hex, code === null ? "" : code.code ?? "");
    if (frames === null) {
      setText(view.note, withoutBursts(kind, code));
      view.timeline.replaceChildren();
      return;
    }
    setText(view.note, frames.length === 0 ? "The decoder library finds no frame in these bursts." : "");
    burstTimeline.drawTimeline(view.timeline, code.once, code.repeat, frames,
                               selectedFrame(fields, frames));
  }

  return { showCode };
})();
