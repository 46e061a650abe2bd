// The page: a configuration file picked or dropped, read through the
// WebAssembly module, shown as table, outline and code; the saves.
"use strict";

(() => {
  const element = (id) => document.getElementById(id);
  const ui = {
    file: element("file"), fileName: element("file-name"), search: element("search"),
    saveReport: element("save-report"), saveJson: element("save-json"), saveLirc: element("save-lirc"),
    message: element("message"), progress: element("progress"), legend: element("legend"),
    outline: element("outline"), tableScroll: element("table-scroll"),
    code: {
      panel: element("code"), protocol: element("code-protocol"), place: element("code-place"),
      facts: element("code-facts"), hex: element("code-hex"), note: element("code-note"),
      timeline: element("code-timeline"),
    },
  };
  // What is shown: the file's name, the configuration from the module, its
  // rows and table; `generation` tells a late slice of an older search, `opened`
  // the reading of a file picked before the last.
  const shown = {
    name: "", configuration: null, rows: null, table: null, scope: null, generation: 0, opened: 0,
  };

  function say(text) {
    ui.message.textContent = text;
  }

  function showProgress(share) {
    ui.progress.hidden = share === null;
    if (share !== null) ui.progress.value = share;
  }

  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  function countKinds(rows) {
    const counts = [0, 0, 0];
    for (const kind of rows.kinds) counts[kind] += 1;
    return counts;
  }

  // The plain sentence over the table: what the file holds, or why nothing.
  function describe(name, size, rows) {
    if (size === 0) return `${name} is empty: there is nothing in it to show.`;
    const [decoded, fallback, errors] = countKinds(rows);
    const total = rows.lines.length;
    if (total === 0) {
      return `${name} holds no IR code: it is not a configuration file of the remote, or one ` +
        "whose devices send nothing. The report is its header line alone.";
    }
    let text = `${name}: ${total} ${total === 1 ? "row" : "rows"}: ${decoded} decoded, ` +
      `${fallback} not interpreted, ${errors} ERROR.`;
    if (errors > 0) text += " The file is damaged in places: each ERROR row says where.";
    return text;
  }

  // The code of the row selected last. The codes are read by a second run over
  // the file, begun as soon as the report is there; on a large file that takes
  // seconds, and a row selected before it ends says so.
  let selection = 0;
  async function readCode(configuration, index) {
    if (!configuration.codesRead()) {
      const before = ui.message.textContent;
      say(`Reading the codes of ${shown.name} for the code view…`);
      await configuration.codeOf(index);
      if (ui.message.textContent.startsWith("Reading the codes")) say(before);
    }
    const code = await configuration.codeOf(index);
    const hasBursts = code?.once !== undefined && code.once.length + code.repeat.length > 0;
    const frames = hasBursts ? await configuration.findFrames(code.once, code.repeat, code.frequency) : null;
    return { code, frames };
  }

  function showCode(index) {
    const { rows, configuration } = shown;
    const selected = ++selection;
    const current = () => selected === selection && configuration === shown.configuration;
    readCode(configuration, index).then(({ code, frames }) => {
      if (current()) codeView.showCode(ui.code, rows, index, code, frames);
    }, (error) => {
      if (current()) say(`The code of this row could not be read: ${error.message}`);
    });
  }

  async function applyFilter() {
    const generation = ++shown.generation;
    const query = ui.search.value.trim();
    const { rows, table, scope } = shown;
    const view = await reportTable.filterRows(rows, scope, query, () => generation !== shown.generation);
    if (view === null) return;
    reportTable.showRows(table, view);
    Object.assign(ui.tableScroll.dataset, {
      shownRows: String(view.length), filtered: query,
      scope: scope === null ? "" : `${scope.group}:${scope.panel}`,
    });
    if (query !== "" || scope !== null) say(`${view.length} of ${rows.lines.length} rows shown.`);
    else say(describe(shown.name, shown.size, rows));
  }

  async function readAndShow(file, opened) {
    ui.fileName.textContent = file.name;
    say(`Reading ${file.name} (${file.size} bytes)…`);
    showProgress(0);
    document.body.dataset.state = "reading";
    const bytes = new Uint8Array(await file.arrayBuffer());
    const size = bytes.length;  // the bytes go to the module's worker
    await nextFrame();
    if (opened !== shown.opened) return;  // a later file is read instead
    const configuration = await readConfiguration(bytes);
    if (opened !== shown.opened) return;
    say(`Listing the rows of ${file.name}…`);
    const rows = await reportRows.parseReport(configuration.reportText, showProgress);
    if (opened !== shown.opened) return;
    ++shown.generation;  // a search still running is of the file before
    Object.assign(shown, { name: file.name, size, configuration, rows, scope: null });
    ui.code.panel.hidden = true;
    shown.table = reportTable.createTable(ui.tableScroll, rows, showCode);
    Object.assign(ui.tableScroll.dataset, { shownRows: String(rows.lines.length), filtered: "", scope: "" });
    deviceOutline.showOutline(ui.outline, rows.outline, rows.lines.length, (scope) => {
      shown.scope = scope;
      applyFilter();
    });
    ui.search.value = "";
    ui.search.disabled = false;
    for (const button of [ui.saveReport, ui.saveJson, ui.saveLirc]) button.disabled = false;
    ui.legend.hidden = false;
    showProgress(null);
    say(describe(file.name, size, rows));
    document.body.dataset.state = "shown";
  }

  function openSafely(file) {
    const opened = ++shown.opened;
    readAndShow(file, opened).catch((error) => {
      if (opened !== shown.opened) return;  // a later file stopped this one's reading
      showProgress(null);
      document.body.dataset.state = "failed";
      say(`${file.name} could not be read: ${error.message}`);
    });
  }

  ui.file.onchange = () => { if (ui.file.files.length > 0) openSafely(ui.file.files[0]); };
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (file !== undefined) openSafely(file);
  });
  let searchTimer = 0;
  ui.search.oninput = () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(applyFilter, 120);
  };
  const save = (suffix, type, bytes) => {
    const name = saveFiles.derivedName(shown.name, suffix);
    Promise.resolve(bytes()).then((made) => saveFiles.saveBytes(name, made, type),
                                  (error) => say(`${name} could not be made: ${error.message}`));
  };
  ui.saveReport.onclick = () => save(".txt", "text/plain", () => shown.configuration.reportBytes);
  ui.saveJson.onclick = () => save(".json", "application/json", () => shown.configuration.jsonBytes());
  ui.saveLirc.onclick = () => save(".lircd.conf", "text/plain", () => shown.configuration.lircBytes());
  document.body.dataset.state = "ready";
})();
