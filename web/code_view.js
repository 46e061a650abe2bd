// The selected row's code: where it sits (names as the remote shows them,
// and as the report writes them), what it is, its record as hex words, the
// drawing of its bursts with the frames the decoder library finds in them,
// and buttons that copy the code in each form.
"use strict";

const codeView = (() => {
  const { cellText } = reportRows;
  const placeColumns = ["Function", "Key", "Panel", "DevName"];

  function setText(element, text) {
    element.textContent = text;
    element.hidden = text === "";
  }

  function placeOf(rows, index) {
    return placeColumns.map((name) => cellText(rows, index, rows.column[name]))
      .filter((text) => text !== "").join(" · ");
  }

  // The names as the report writes them, where that differs from what is shown.
  function escapedOf(rows, index, reportFields) {
    if (reportFields === null) return "";
    const differing = placeColumns.filter((name) => {
      const column = rows.column[name];
      return reportFields[column] !== undefined && reportFields[column] !== cellText(rows, index, column);
    });
    return differing.length === 0 ? ""
      : "In the report: " + differing.map((name) => `${name} ${reportFields[rows.column[name]]}`).join(", ");
  }

  function summaryOf(rows, index, code) {
    const facts = [];
    const add = (label, value) => { if (value !== "" && value !== undefined) facts.push(`${label} ${value}`); };
    for (const name of ["Device", "SubDev", "OBC", "EFC", "Decode", "UDB"]) add(name, cellText(rows, index, rows.column[name]));
    if (code !== null && code.once !== undefined) {
      add("carrier", code.frequency > 0 ? `${code.frequency} Hz` : "none");
      add("once pairs", code.once.length / 2);
      add("repeat pairs", code.repeat.length / 2);
    }
    return facts.join(", ");
  }

  // The frame this row reports: the one its Decode field names ("start_pairs"),
  // else the only one.
  function selectedFrame(rows, index, frames) {
    const decode = /^(\d+)_(\d+)$/.exec(cellText(rows, index, rows.column.Decode));
    if (decode === null) return frames.length === 1 ? 0 : -1;
    return frames.findIndex((frame) => frame.start === Number(decode[1]));
  }

  function withoutBursts(kind, code) {
    if (reportRows.kinds[kind].name === "error") return "This row is a fault of the file: it holds no IR code.";
    if (code === null) return "No IR code record belongs to this row.";
    return "No burst timings for this code: nothing renders its protocol as bursts.";
  }

  // The durations in µs, mark first: the once part, then the repeat part, a line each.
  function durationsText(code) {
    const signed = (durations) => durations.map((us, i) => (i % 2 === 0 ? "+" : "-") + us).join(" ");
    return [code.once, code.repeat].filter((part) => part.length > 0).map(signed).join("\n");
  }

  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      const area = document.createElement("textarea");
      area.value = text;
      document.body.append(area);
      area.select();
      const copied = document.execCommand("copy");
      area.remove();
      if (!copied) throw new Error("the browser allows no copying here");
    }
  }

  // The copy buttons: the hex form and the durations where the code has them,
  // then the row's line in each format of a line per row (`lines`: [{label,
  // text: () => promise of the text}]).
  function copyButtons(view, code, lines) {
    const actions = [];
    if (code !== null) actions.push({ label: "hex form", id: "hex", text: async () => code.code });
    if (code?.once !== undefined && code.once.length + code.repeat.length > 0) {
      actions.push({ label: "durations µs", id: "durations", text: async () => durationsText(code) });
    }
    actions.push(...lines);
    const buttons = actions.map(({ label, id, text }) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.copy = id;
      button.textContent = "Copy " + label;
      button.onclick = async () => {
        try {
          await copyText(await text());
          setText(view.copied, `Copied the ${label}.`);
        } catch (error) {
          setText(view.copied, `Not copied: ${error.message}`);
        }
      };
      return button;
    });
    view.copies.replaceChildren(...buttons);
    setText(view.copied, "");
  }

  // Empties the panel: no row is selected, or the selected one left the view.
  function clearCode(view) {
    view.panel.dataset.row = "";
    view.panel.dataset.kind = "";
    setText(view.protocol, "");
    for (const part of [view.place, view.escaped, view.facts, view.misc, view.hex, view.copied]) setText(part, "");
    setText(view.note, "Select a row to see its code here.");
    view.copies.replaceChildren();
    view.timeline.replaceChildren();
  }

  // Fills `view` (the elements of the code panel) for report row `index`.
  // `details`: {code ({code, frequency, once, repeat} or null), frames (those
  // the decoder library finds in its bursts, null when it has none),
  // reportFields (the row's fields as the report writes them), lines (the
  // copies of the row's line, as copyButtons takes them)}.
  function showCode(view, rows, index, details) {
    const { code, frames, reportFields, lines } = details;
    const kind = rows.kinds[index];
    view.panel.dataset.kind = reportRows.kinds[kind].name;
    view.panel.dataset.row = String(index);
    setText(view.protocol, cellText(rows, index, rows.column.Protocol));
    setText(view.place, placeOf(rows, index));
    setText(view.escaped, escapedOf(rows, index, reportFields));
    setText(view.facts, summaryOf(rows, index, code));
    setText(view.misc, cellText(rows, index, rows.column.Misc));
    setText(view.hex, code === null ? "" : code.code ?? "");
    copyButtons(view, code, lines);
    if (frames === null) {
      setText(view.note, withoutBursts(kind, code));
      view.timeline.replaceChildren();
      return;
    }
    setText(view.note, frames.length === 0 ? "The decoder library finds no frame in these bursts." : "");
    burstTimeline.drawTimeline(view.timeline, code.once, code.repeat, frames, selectedFrame(rows, index, frames));
  }

  return { showCode, clearCode, durationsText };
})();
