// Which columns the table shows and in what order: the place first (DevName,
// Panel, Key, Function, Sequence), then what the code is (Protocol, Device,
// SubDev, OBC, EFC), then the rest in the report's order. The choice of
// columns is remembered in the browser; a narrow screen starts with fewer.
"use strict";

const columnChooser = (() => {
  const placeColumns = ["DevName", "Panel", "Key", "Function", "Sequence"];
  const codeColumns = ["Protocol", "Device", "SubDev", "OBC", "EFC"];
  // Those that stay in view when the table scrolls sideways.
  const pinnedColumns = [...placeColumns, "Protocol"];
  // What a narrow screen shows unless chosen otherwise.
  const narrowColumns = ["Key", "Protocol", "Device", "OBC"];
  const kRemembered = "remtab.hiddenColumns";

  // What each column holds, for the header's hover text.
  const meanings = {
    Protocol: "The protocol (RC5, NEC1, …); ?… a generic reading of a code of no known protocol; " +
      "hex words when nothing interprets the code; ERROR: a fault of the file",
    Device: "Device number", SubDev: "Sub-device number",
    OBC: "Original button code: the function number", EFC: "Encoded function code(s), three digits each",
    Misc: "Further details: record type and carrier, extra fields, a generic reading's IRP form, " +
      "the decoder's notes in braces",
    Decode: "start_pairs of each signal when one code holds several",
    UDB: "User-defined bytes: the record's three extension words",
    Function: "The code's name", Sequence: "The action's place in a list of several actions",
    Key: "The key or button", Panel: "The panel", DevName: "The device",
    Top: "The top-level list: H home, empty middle, M macros", Freq: "Carrier frequency in kHz",
    Once: "Burst pairs sent once", Rept: "Burst pairs repeated while the key is held",
  };

  // The report's column names (from the module) in the page's order.
  function orderOf(names) {
    const first = [...placeColumns, ...codeColumns].filter((name) => names.includes(name));
    return [...first, ...names.filter((name) => !first.includes(name))];
  }

  function remembered() {
    try {
      const hidden = JSON.parse(localStorage.getItem(kRemembered));
      return Array.isArray(hidden) ? hidden : null;
    } catch {
      return null;
    }
  }

  // The names shown, in order: the remembered choice, else all (narrow: few).
  function shownColumns(names, narrow) {
    const ordered = orderOf(names);
    const hidden = remembered();
    if (hidden !== null) return ordered.filter((name) => !hidden.includes(name));
    return narrow ? ordered.filter((name) => narrowColumns.includes(name)) : ordered;
  }

  // Fills `list` with a check box per column; `onChange(shown)` hears each change.
  function showChooser(list, names, shown, onChange) {
    const ordered = orderOf(names);
    const boxes = ordered.map((name) => {
      const label = document.createElement("label");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.value = name;
      box.checked = shown.includes(name);
      label.append(box, " " + name);
      label.title = meanings[name] ?? "";
      box.onchange = () => {
        const chosen = ordered.filter((_, index) => boxes[index].firstChild.checked);
        if (chosen.length === 0) {
          box.checked = true;
          return;
        }
        try {
          localStorage.setItem(kRemembered, JSON.stringify(ordered.filter((column) => !chosen.includes(column))));
        } catch {
          // a page from disk may keep nothing: the choice holds until it is closed
        }
        onChange(chosen);
      };
      return label;
    });
    list.replaceChildren(...boxes);
  }

  return { pinnedColumns, meanings, shownColumns, showChooser };
})();
