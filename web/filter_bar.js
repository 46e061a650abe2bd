// The filters over the table: the kinds of row as chips that also count them
// (each its own colour), a protocol and a device to choose, the search box;
// and the address bar, which keeps the filter and the sort so that a view can
// be linked ("#protocol=NEC1&q=power&sort=Key").
"use strict";

const filterBar = (() => {
  // What the view asks for, as the address bar holds it.
  function emptyWanted() {
    return { query: "", kinds: [], protocol: "", device: "", sort: null, demo: false };
  }

  function wantedFromAddress(hash) {
    const wanted = emptyWanted();
    const fields = new URLSearchParams(hash.replace(/^#/, ""));
    wanted.query = fields.get("q") ?? "";
    const kindNames = reportRows.kinds.map((kind) => kind.name);
    wanted.kinds = (fields.get("kind") ?? "").split(",").filter((name) => kindNames.includes(name));
    wanted.protocol = fields.get("protocol") ?? "";
    wanted.device = fields.get("device") ?? "";
    if (fields.has("sort")) wanted.sort = { column: fields.get("sort"), descending: fields.get("order") === "desc" };
    wanted.demo = fields.has("demo");
    return wanted;
  }

  function addressOf(wanted) {
    const fields = new URLSearchParams();
    if (wanted.demo) fields.set("demo", "");
    if (wanted.query !== "") fields.set("q", wanted.query);
    if (wanted.kinds.length > 0) fields.set("kind", wanted.kinds.join(","));
    if (wanted.protocol !== "") fields.set("protocol", wanted.protocol);
    if (wanted.device !== "") fields.set("device", wanted.device);
    if (wanted.sort !== null) {
      fields.set("sort", wanted.sort.column);
      if (wanted.sort.descending) fields.set("order", "desc");
    }
    const text = fields.toString().replace(/%2C/g, ",").replace(/^demo=(&|$)/, "demo$1");
    return text === "" ? "" : "#" + text;
  }

  // A <select> of "any" and the texts of a column, with their counts; a text
  // asked for that the file lacks stays, with no rows.
  function fillChoice(select, anyLabel, values, chosen) {
    const options = [new Option(anyLabel, "")];
    for (const { text, rows } of values) options.push(new Option(`${text} (${rows})`, text));
    if (chosen !== "" && !values.some((value) => value.text === chosen)) {
      options.push(new Option(`${chosen} (0)`, chosen));
    }
    select.replaceChildren(...options);
    select.value = chosen;
  }

  // Fills the chips and choices of `ui` ({chips, protocol, device, search,
  // clear}) for `rows` and shows `wanted`; `onChange()` hears every change,
  // after `wanted` was changed to match.
  function showFilters(ui, rows, wanted, onChange) {
    const counts = reportRows.countKinds(rows);
    const chips = reportRows.kinds.map((kind, index) => {
      const chip = document.createElement("button");
      chip.type = "button";
      chip.className = `chip row-${kind.name}`;
      chip.dataset.kind = kind.name;
      const label = document.createElement("span");
      label.textContent = kind.label;
      const count = document.createElement("span");
      count.className = "count";
      count.textContent = String(counts[index]);
      chip.append(label, " ", count);
      chip.title = `Show only the rows ${kind.label} (click again for all)`;
      chip.disabled = counts[index] === 0 && !wanted.kinds.includes(kind.name);
      chip.onclick = () => {
        const kept = wanted.kinds.includes(kind.name);
        wanted.kinds = kept ? wanted.kinds.filter((name) => name !== kind.name) : [...wanted.kinds, kind.name];
        pressChips();
        onChange();
      };
      return chip;
    });
    const pressChips = () => {
      for (const chip of chips) chip.setAttribute("aria-pressed", String(wanted.kinds.includes(chip.dataset.kind)));
    };
    ui.chips.replaceChildren(...chips);
    pressChips();
    fillChoice(ui.protocol, "Any protocol", rowFilter.valuesOf(rows, "Protocol", [0, 1]), wanted.protocol);
    fillChoice(ui.device, "Any device", rowFilter.valuesOf(rows, "DevName", [0, 1, 2, 3]), wanted.device);
    ui.protocol.onchange = () => { wanted.protocol = ui.protocol.value; onChange(); };
    ui.device.onchange = () => { wanted.device = ui.device.value; onChange(); };
    ui.search.value = wanted.query;
    let timer = 0;
    ui.search.oninput = () => {
      clearTimeout(timer);
      timer = setTimeout(() => { wanted.query = ui.search.value.trim(); onChange(); }, 120);
    };
    ui.clear.onclick = () => {
      Object.assign(wanted, { query: "", kinds: [], protocol: "", device: "" });
      ui.search.value = "";
      ui.protocol.value = "";
      ui.device.value = "";
      pressChips();
      onChange();
    };
    for (const control of [ui.protocol, ui.device, ui.search, ui.clear]) control.disabled = false;
  }

  // Whether `wanted` keeps any row out.
  const filters = (wanted) => wanted.query !== "" || wanted.kinds.length > 0 ||
    wanted.protocol !== "" || wanted.device !== "";

  return { emptyWanted, wantedFromAddress, addressOf, showFilters, filters };
})();
