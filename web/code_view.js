// The selected row's code: where it sits (names as the remote shows them,
// and as the report writes them), what it is, its record as hex words, the
// drawing of its bursts with the frames the decoder library finds in them,
// and buttons that copy the code in each form: the hex form, the durations,
// the row's line of the report and of the JSON rows, and the code alone in
// each of the other formats.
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

  // Why a format holds no form of `code`: the format's own note where it
  // wrote one (`leftOut`), else what the code's JSON row tells.
  function leftOutText(label, leftOut, code) {
    const why = leftOut !== "" ? leftOut
      : code?.note?.startsWith("not exported") ? code.note
      : code?.once === undefined ? "it has no burst timings (nothing renders its protocol as bursts)"
      : "the format takes no code like it";
    return `Not copied: ${label} holds no form of this code: ${why}.`;
  }

  // The copy buttons: the hex form and the durations, then each format's
  // (`copies`: [{id, label, title, unavailable: why there is nothing to copy
  // or "", take: () => promise of {text} or {leftOut} (see
  // readConfiguration's oneCode)}]). A button with nothing to copy is
  // disabled, its title saying why; `onLeftOut(id, why)` hears of a format
  // found to hold no form of the code.
  function copyButtons(view, code, copies, onLeftOut) {
    const hasBursts = code?.once !== undefined && code.once.length + code.repeat.length > 0;
    const actions = [
      { id: "hex", label: "hex form", title: "The record's words in the hex form",
        unavailable: code === null ? "This row holds no IR code." : "",
        take: async () => ({ text: code.code }) },
      { id: "durations", label: "durations µs", title: "The durations in µs, marks +, spaces -, once and repeat a line each",
        unavailable: hasBursts ? "" : "This code has no burst timings.",
        take: async () => ({ text: durationsText(code) }) },
      ...copies,
    ];
    const buttons = actions.map(({ id, label, title, unavailable, take }) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.copy = id;
      button.textContent = "Copy " + label;
      button.title = unavailable === "" ? title : unavailable;
      button.disabled = unavailable !== "";
      button.onclick = async () => {
        try {
          setText(view.copied, `Making the ${label}…`);
          const taken = await take();
          if (taken.leftOut !== undefined) {
            const said = leftOutText(label, taken.leftOut, code);
            button.disabled = true;
            button.title = said;
            setText(view.copied, said);
            onLeftOut(id, said);
            return;
          }
          await copyText(taken.text);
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
  // reportFields (the row's fields as the report writes them), copies (each
  // format's, as copyButtons takes them), onLeftOut (see copyButtons)}.
  function showCode(view, rows, index, details) {
    const { code, frames, reportFields, copies, onLeftOut } = details;
    const kind = rows.kinds[index];
    view.panel.dataset.kind = reportRows.kinds[kind].name;
    view.panel.dataset.row = String(index);
    setText(view.protocol, cellText(rows, index, rows.column.Protocol));
    setText(view.place, placeOf(rows, index));
    setText(view.escaped, escapedOf(rows, index, reportFields));
    setText(view.facts, summaryOf(rows, index, code));
    setText(view.misc, cellText(rows, index, rows.column.Misc));
    setText(view.hex, code === null ? "" : code.code ?? "");
    copyButtons(view, code, copies, onLeftOut);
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
