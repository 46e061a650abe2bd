// The page: a configuration file picked, dropped or the demo, read through
// the WebAssembly module, shown as table, filters, outline and code; the
// view kept in the address bar; the saves.
"use strict";

(() => {
  const element = (id) => document.getElementById(id);
  const ui = {
    files: [element("file"), element("file-welcome")], demos: [element("demo"), element("demo-welcome")],
    fileName: element("file-name"), welcome: element("welcome"), dropZone: element("drop-zone"),
    status: element("status"), message: element("message"), progress: element("progress"),
    outline: element("outline"), tableScroll: element("table-scroll"), columnList: element("column-list"),
    filters: {
      bar: element("filters"), chips: element("chips"), protocol: element("protocol"),
      device: element("device"), search: element("search"), clear: element("clear"),
    },
    saves: { menu: element("saves"), whole: element("save-whole"), view: element("save-view"),
             viewCount: element("view-count") },
    code: {
      panel: element("code"), protocol: element("code-protocol"), place: element("code-place"),
      escaped: element("code-escaped"), facts: element("code-facts"), misc: element("code-misc"),
      hex: element("code-hex"), copies: element("code-copies"), copied: element("code-copied"),
      note: element("code-note"), timeline: element("code-timeline"),
    },
  };
  const narrow = window.matchMedia("(max-width: 700px)");
  // What is shown: the file's name, the configuration from the module, its
  // rows and table, the view asked for (from the address bar at first);
  // `opened` tells the reading of a file picked before the last; `leftOut`
  // the copies found to hold nothing, and why.
  const shown = {
    name: "", size: 0, configuration: null, rows: null, table: null, scope: null, columns: [],
    wanted: filterBar.wantedFromAddress(location.hash), opened: 0,
    leftOut: new Map(),  // "FORMAT ROW": why that format holds no form of the row's code
  };

  // The sentence over the table; `tone` styles it: "" plain, "empty", "damaged", "error".
  function say(text, tone = "") {
    ui.message.textContent = text;
    ui.status.dataset.tone = tone;
  }

  function showProgress(share) {
    ui.progress.hidden = share === null;
    if (share !== null) ui.progress.value = share;
  }

  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // What the file holds, or why nothing: [text, tone].
  function describe(name, size, rows) {
    if (size === 0) return [`${name} is empty: there is nothing in it to show.`, "empty"];
    if (rows.rowCount === 0) {
      return [`${name} holds no IR code: it is not a configuration file of the remote, or one ` +
        "whose devices send nothing. The report is its header line alone.", "empty"];
    }
    const counts = reportRows.countKinds(rows);
    const parts = reportRows.kinds.map((kind, index) => `${counts[index]} ${kind.label}`);
    let text = `${name}: ${rows.rowCount} ${rows.rowCount === 1 ? "row" : "rows"}: ${parts.join(", ")}.`;
    const errors = counts[reportRows.kinds.findIndex((kind) => kind.name === "error")];
    if (errors > 0) text += " The file is damaged in places: each ERROR row says where.";
    return [text, errors > 0 ? "damaged" : ""];
  }

  // The code of the row selected last. The codes are made in the worker right
  // after the report; on a large file that takes seconds, and a row selected
  // before then says so.
  let selection = 0;
  async function readDetails(configuration, index) {
    if (!configuration.codesRead()) {
      const before = [ui.message.textContent, ui.status.dataset.tone];
      say(`Reading the codes of ${shown.name} for the code view…`);
      await configuration.codeOf(index);
      if (ui.message.textContent.startsWith("Reading the codes")) say(...before);
    }
    const [code, reportLine] = await Promise.all([configuration.codeOf(index), configuration.oneRow("report", index)]);
    const hasBursts = code?.once !== undefined && code.once.length + code.repeat.length > 0;
    const frames = hasBursts ? await configuration.findFrames(code.once, code.repeat, code.frequency) : null;
    return { code, frames, reportFields: reportLine.split("\t"), ...copiesOf(configuration, index, code) };
  }

  // The code panel's copies in each format: a format of a line per row
  // copies the row's line; any other the row's code alone, as the tool
  // writes it for a file of that code (not offered for a row of no code, nor
  // where the format was found to hold no form of it).
  function copiesOf(configuration, index, code) {
    const { leftOut } = shown;
    const copies = configuration.formats.map(({ name, summary, perRow }) => (perRow
      ? { id: name, label: `${name} row`, title: `The row as ${summary}`, unavailable: "",
          take: async () => ({ text: await configuration.oneRow(name, index) }) }
      : { id: name, label: name, title: `The code alone as ${summary}`,
          unavailable: code === null ? "This row holds no IR code."
            : leftOut.get(`${name} ${index}`) ?? "",
          take: () => configuration.oneCode(name, index) }));
    return { copies, onLeftOut: (name, said) => leftOut.set(`${name} ${index}`, said) };
  }

  function showCode(index) {
    const { rows, configuration } = shown;
    const selected = ++selection;
    if (index < 0) {
      codeView.clearCode(ui.code);
      return;
    }
    const current = () => selected === selection && configuration === shown.configuration;
    readDetails(configuration, index).then((details) => {
      if (current()) codeView.showCode(ui.code, rows, index, details);
    }, (error) => {
      if (current()) say(`The code of this row could not be read: ${error.message}`, "error");
    });
  }

  function keepAddress() {
    const address = filterBar.addressOf(shown.wanted);
    if (address !== location.hash) history.replaceState(null, "", address === "" ? location.pathname + location.search : address);
  }

  // The rows of the outline's scope and the filters, in the sort's order.
  function applyView() {
    const { rows, table, wanted } = shown;
    const searched = shown.columns.map((name) => rows.column[name]);
    const view = rowFilter.viewOf(rows, { ...wanted, scope: shown.scope }, searched);
    reportTable.showRows(table, view);
    Object.assign(ui.tableScroll.dataset, {
      shownRows: String(view.length), filtered: wanted.query,
      scope: shown.scope === null ? "" : `${shown.scope.group}:${shown.scope.panel}`,
      view: filterBar.addressOf({ ...wanted, demo: false }),
    });
    saveFiles.enableSaves(ui.saves, rows.rowCount, view.length);
    keepAddress();
    if (rows.rowCount === 0) return;
    if (view.length === 0) say(`No row of the ${rows.rowCount} matches these filters.`, "empty");
    else if (filterBar.filters(wanted) || shown.scope !== null) say(`${view.length} of ${rows.rowCount} rows shown.`);
    else say(...describe(shown.name, shown.size, rows));
  }

  // Click a column's header: sorted by it; again: descending; again: the report's order.
  function sortBy(name) {
    const sort = shown.wanted.sort;
    if (sort?.column !== name) shown.wanted.sort = { column: name, descending: false };
    else if (!sort.descending) shown.wanted.sort = { column: name, descending: true };
    else shown.wanted.sort = null;
    reportTable.setColumns(shown.table, shown.columns, shown.wanted.sort);
    applyView();
  }

  function showColumns(columns) {
    shown.columns = columns;
    reportTable.setColumns(shown.table, columns, shown.wanted.sort);
    applyView();
  }

  // A large file's first rows, shown while the rest are made, where the view
  // asked for is the report's order unfiltered: a table to look at, in the
  // report's order; the counts, filters, outline and code panel wait for the whole.
  function showFirstRows(name, table) {
    if (filterBar.filters(shown.wanted) || shown.wanted.sort !== null) return;
    const rows = reportRows.makeRows(table);
    ui.welcome.hidden = true;
    ui.tableScroll.hidden = false;
    ui.outline.hidden = true;
    ui.filters.bar.hidden = true;
    ui.code.panel.hidden = true;
    reportTable.createTable(ui.tableScroll, rows, {
      shown: columnChooser.shownColumns(rows.names, narrow.matches), sort: null,
      onSelect: () => {}, onSort: () => {},
    });
    say(`Reading ${name}: its first ${rows.rowCount} rows are shown, the others follow…`);
  }

  async function readAndShow(name, bytes, opened, isDemo) {
    ui.fileName.textContent = name;
    say(`Reading ${name} (${bytes.length} bytes)…`);
    showProgress(0);
    document.body.dataset.state = "reading";
    const size = bytes.length;  // the bytes go to the module's worker
    await nextFrame();
    if (opened !== shown.opened) return;  // a later file is read instead
    const configuration = await readConfiguration(bytes, (table) => {
      if (opened === shown.opened) showFirstRows(name, table);
    });
    if (opened !== shown.opened) return;
    showProgress(0.8);
    const rows = reportRows.makeRows(configuration.table);
    shown.wanted.demo = isDemo;
    if (shown.wanted.sort !== null && rows.column[shown.wanted.sort.column] === undefined) shown.wanted.sort = null;
    Object.assign(shown, { name, size, configuration, rows, scope: null, leftOut: new Map() });
    shown.columns = columnChooser.shownColumns(rows.names, narrow.matches);
    ui.welcome.hidden = true;
    ui.tableScroll.hidden = false;
    ui.outline.hidden = false;
    ui.filters.bar.hidden = false;
    ui.code.panel.hidden = false;
    codeView.clearCode(ui.code);
    shown.table = reportTable.createTable(ui.tableScroll, rows, {
      shown: shown.columns, sort: shown.wanted.sort, onSelect: showCode, onSort: sortBy,
    });
    columnChooser.showChooser(ui.columnList, rows.names, shown.columns, showColumns);
    deviceOutline.showOutline(ui.outline, rows.outline, rows.rowCount, (scope) => {
      shown.scope = scope;
      applyView();
    });
    filterBar.showFilters(ui.filters, rows, shown.wanted, applyView);
    saveFiles.showSaves(ui.saves, configuration.formats, {
      name, output: configuration.output, say,
      rowsOutput: (format) => configuration.rowsOutput(format, shown.table.view),
    });
    ui.saves.menu.querySelector("summary").removeAttribute("aria-disabled");
    showProgress(null);
    applyView();
    if (rows.rowCount === 0) say(...describe(name, size, rows));
    document.body.dataset.state = "shown";
  }

  function openSafely(name, readBytes, isDemo = false) {
    const opened = ++shown.opened;
    readBytes().then((bytes) => readAndShow(name, bytes, opened, isDemo)).catch((error) => {
      if (opened !== shown.opened) return;  // a later file stopped this one's reading
      showProgress(null);
      document.body.dataset.state = "failed";
      say(`${name} could not be read: ${error.message}`, "error");
    });
  }

  const openFile = (file) => openSafely(file.name, async () => new Uint8Array(await file.arrayBuffer()));
  function openDemo() {
    const hex = demoConfiguration.hex;
    openSafely(demoConfiguration.name, async () => Uint8Array.from({ length: hex.length / 2 },
      (_, i) => parseInt(hex.substr(2 * i, 2), 16)), true);
  }

  for (const input of ui.files) {
    input.onchange = () => {
      if (input.files.length > 0) openFile(input.files[0]);
      input.value = "";
    };
  }
  for (const button of ui.demos) button.onclick = openDemo;
  // A file dragged over the page lights the drop zone (and the page's edge).
  let dragDepth = 0;
  const lit = (on) => document.body.classList.toggle("dragging", on);
  document.addEventListener("dragenter", (event) => { event.preventDefault(); ++dragDepth; lit(true); });
  document.addEventListener("dragleave", () => { if (--dragDepth <= 0) { dragDepth = 0; lit(false); } });
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    dragDepth = 0;
    lit(false);
    const file = event.dataTransfer.files[0];
    if (file !== undefined) openFile(file);
  });
  ui.saves.menu.addEventListener("toggle", () => {
    if (shown.rows === null) ui.saves.menu.open = false;
  });
  window.addEventListener("resize", () => { if (shown.table !== null) reportTable.fitPane(shown.table); });
  if (shown.wanted.demo) openDemo();
  document.body.dataset.state = "ready";
})();
