// The page in headless Chromium, driven as a person would, against the
// command-line tool: the same rows and saved files, the names as the remote
// shows them, search, sort, filters and the address bar, the outline, the
// code panel and its copies (each export format of one code against the
// tool's output of a file of that code alone), keys, the narrow layout, damaged and foreign
// files, markup in names, and no network request; the screenshots of README.
// Skips (status 77) where the browser, puppeteer-core or the built page is
// missing, unless REMTAB_REQUIRE_BROWSER is set.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, copyFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const env = process.env;
const pageDir = env.REMTAB_PAGE;

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(env.REMTAB_REQUIRE_BROWSER ? 1 : 77);
}
if (!pageDir || !existsSync(path.join(pageDir, "remtab_worker.js"))) skip("the page is not built");
if (!existsSync(path.join(here, "node_modules", "puppeteer-core"))) {
  skip("puppeteer-core is not installed (npm ci in web/test)");
}
const { findChromium, launchChromium } = await import("./browser.mjs");
const chromium = findChromium();
if (chromium === null || !existsSync(chromium)) skip("chromium not found");
const { openPage, pageUrl, pickFile, readDone, message, shownRows, headerCells, clickRow, search, save } =
  await import("./page_driver.mjs");
const { test, before, after } = await import("node:test");
const assert = (await import("node:assert/strict")).default;

const work = mkdtempSync(path.join(tmpdir(), "remtab-page-test-"));
const requests = [];
let chrome;

// The command-line tool's report of `file`, run on a copy in the work folder.
function toolReport(file) {
  const copy = path.join(work, path.basename(file));
  if (copy !== file) copyFileSync(file, copy);
  execFileSync(env.REMTAB_BINARY, [copy]);
  return readFileSync(copy.replace(/\.[^.]*$/, "") + ".txt");
}

// The tool's output of `file` in `format` on standard output.
function toolOutput(file, format) {
  return execFileSync(env.REMTAB_BINARY, [`--format=${format}`, "-o", "-", file],
                      { maxBuffer: 1 << 28 });
}

// The formats the tool's usage lists, in its order: [{name, extension}].
function toolFormats() {
  const usage = execFileSync(env.REMTAB_BINARY, ["--help"]).toString("utf8");
  return Array.from(usage.matchAll(/^ {6}(\w+) +(\.\S+) /gm), ([, name, extension]) => ({ name, extension }));
}

function rowsOf(report) {
  const lines = report.toString("latin1").split("\n");
  lines.pop();
  return lines.map((line) => line.split("\t"));
}

// The order the page shows the report's columns in: the place, what the
// code is, then the rest as the report has them.
function pageOrder(header) {
  const first = ["DevName", "Panel", "Key", "Function", "Sequence", "Protocol", "Device", "SubDev",
                 "OBC", "EFC"];
  return [...first, ...header.filter((name) => !first.includes(name))];
}

// A report field as the page shows it: Windows-1252 read as text, key symbols
// as their glyphs; control bytes and the five bytes Windows-1252 leaves
// undefined keep the report's escape.
const glyphs = {
  Pause: "❚❚", Stop: "■", Play: "▶", Reverse_Play: "◀", Left_Arrow: "←", Right_Arrow: "→",
  Up_Arrow: "↑", Down_Arrow: "↓", Scan_Back: "◀◀", Scan_Forward: "▶▶", Step_Back: "◀❚",
  Step_Forward: "❚▶", Track_Back: "▮◀", Track_Forwards: "▶▮", Eject: "⏏", Power_Toggle: "⌽",
};
const windows1252 = new TextDecoder("windows-1252");
function shownForm(field) {
  return field.replace(/`([0-9A-F]{2})|`([A-Z][A-Za-z_]+)/g, (escape, hex, name) => {
    if (hex !== undefined) {
      const byte = parseInt(hex, 16);
      if (byte < 0x20 || byte === 0x7f || [0x81, 0x8d, 0x8f, 0x90, 0x9d].includes(byte)) return escape;
      return windows1252.decode(Uint8Array.of(byte));
    }
    const symbol = Object.keys(glyphs).filter((key) => name.startsWith(key))
      .sort((a, b) => b.length - a.length)[0];
    return glyphs[symbol] + name.slice(symbol.length);
  });
}

// The report's rows as the page shows them: [{fields, cells (in the page's
// order, as shown), kind}].
function expectedRows(file) {
  const [header, ...rows] = rowsOf(toolReport(file));
  const order = pageOrder(header).map((name) => header.indexOf(name));
  return rows.map((fields) => ({
    fields, cells: order.map((column) => shownForm(fields[column])), kind: kindOf(fields[0]),
  }));
}

function kindOf(protocol) {
  if (protocol.startsWith("ERROR ")) return "error";
  if (protocol.startsWith("?")) return "generic";
  return /^[0-9A-F]{4}( [0-9A-F]{4}){3,}$/.test(protocol) ? "fallback" : "decode";
}

const jsonRows = (file) => toolOutput(file, "json").toString("utf8").trimEnd().split("\n");

function inWork(name, bytes) {
  const file = path.join(work, name);
  writeFileSync(file, bytes);
  return file;
}

// Bytes from a fixed seed (xorshift), so that every run opens the same file.
function randomBytes(length, seed) {
  const bytes = new Uint8Array(length);
  let state = seed;
  for (let i = 0; i < length; ++i) {
    state ^= state << 13; state ^= state >>> 17; state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

async function openedOn(file, viewport) {
  const page = await openPage(chrome.browser, pageUrl(pageDir), requests, viewport);
  assert.equal(await pickFile(page, file), "shown");
  return page;
}

// The demo, opened with the page's own button.
async function openedOnDemo(viewport, hash = "") {
  const page = await openPage(chrome.browser, pageUrl(pageDir) + hash, requests, viewport);
  if (hash === "") await page.click("#demo-welcome");
  assert.equal(await readDone(page, "demo.cfg"), "shown");
  return page;
}

const shownCells = async (page) => (await shownRows(page)).map((row) => row.cells);

// Waits until the table shows the view the address bar names (`filters`: what
// follows "#" without the demo).
const viewShown = (page, filters) => page.waitForFunction(
  (wanted) => document.getElementById("table-scroll").dataset.view === wanted, {}, filters);

// The built page on a static host of this machine: a secure origin, as the
// clipboard wants, and one the tests of a page from a web host use.
const served = { server: null, origin: "", requests: [] };
function serveStatic() {
  served.server = createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://host").pathname) || "index.html";
    const file = path.join(pageDir, name);
    if (!existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };
    response.writeHead(200, { "content-type": types[path.extname(name)] ?? "application/octet-stream" });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => served.server.listen(0, "127.0.0.1", () => {
    served.origin = `http://127.0.0.1:${served.server.address().port}`;
    resolve();
  }));
}

before(async () => {
  chrome = await launchChromium(chromium);
  execFileSync(env.REMTAB_MAKE_PAGE_CONFIGS, [work]);
  await serveStatic();
});

after(async () => {
  await chrome?.close();
  served.server?.close();
  rmSync(work, { recursive: true, force: true });
});

test("the first screen explains itself, lights its drop zone, and opens the demo built into the page", async () => {
  const page = await openPage(chrome.browser, pageUrl(pageDir), requests);
  const visible = (selector) => page.$eval(selector, (node) => node.checkVisibility());
  assert.equal(await visible("#welcome"), true);
  assert.equal(await visible("#table-scroll"), false);
  assert.match(await page.$eval("#welcome h2", (node) => node.textContent), /IR code/);
  assert.match(await page.$eval(".glossary", (node) => node.textContent), /OBC.*EFC.*UDB.*Misc/s);
  assert.equal(await page.$eval("#saves-button", (node) => node.getAttribute("aria-disabled")), "true");
  const zoneColour = () => page.$eval("#drop-zone", (zone) => getComputedStyle(zone).backgroundColor);
  const before = await zoneColour();
  await page.evaluate(() => document.body.dispatchEvent(new DragEvent("dragenter", { bubbles: true, cancelable: true })));
  assert.notEqual(await zoneColour(), before, "the drop zone lights up under a dragged file");
  await page.evaluate(() => document.body.dispatchEvent(new DragEvent("dragleave", { bubbles: true })));
  assert.equal(await zoneColour(), before);
  await page.click("#demo-welcome");
  assert.equal(await readDone(page, "demo.cfg"), "shown");
  assert.equal(await visible("#welcome"), false);
  assert.equal((await shownRows(page)).length, expectedRows(env.REMTAB_DEMO).length);
  assert.equal(new URL(page.url()).hash, "#demo");
  const lists = await page.$$eval("#outline details.list > summary", (nodes) => nodes.map((node) => node.textContent));
  assert.deepEqual(lists, ["Home list", "Middle list", "Macro list"]);
  const meaning = await page.$eval('th[data-column="OBC"] button', (button) => button.title);
  assert.match(meaning, /function number/);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the demo's rows are the command-line report's, cell for cell as the remote shows them, kinds counted", async () => {
  const page = await openedOnDemo();
  const [header] = rowsOf(toolReport(env.REMTAB_DEMO));
  assert.deepEqual(await headerCells(page), pageOrder(header));
  const expected = expectedRows(env.REMTAB_DEMO);
  const rows = await shownRows(page);
  assert.deepEqual(rows.map((row) => row.cells), expected.map((row) => row.cells));
  assert.deepEqual(rows.map((row) => row.kind), expected.map((row) => "row-" + row.kind));
  // Names are shown as the remote shows them, not in the report's escapes.
  const names = rows.flatMap((row) => row.cells.slice(0, 4));
  assert.ok(names.includes("▶"), "a key symbol as its glyph");
  assert.ok(names.some((name) => name.includes("Media ⏏ player")));
  assert.ok(!names.some((name) => /`[A-Z][a-z]/.test(name)), "no key symbol by its escape");
  const chips = await page.$$eval("#chips .chip", (nodes) => nodes.map((node) => [node.dataset.kind, node.querySelector(".count").textContent]));
  const counted = (kind) => String(expected.filter((row) => row.kind === kind).length);
  assert.deepEqual(chips, ["decode", "generic", "fallback", "error"].map((kind) => [kind, counted(kind)]));
  assert.ok(chips.every(([, count]) => count !== "0"), "the demo holds every kind of row");
  assert.match(await message(page), new RegExp(`${counted("decode")} decoded, ${counted("generic")} read generically, ` +
                                               `${counted("fallback")} hex only, ${counted("error")} ERROR`));
  assert.equal(await page.$eval("#status", (status) => status.dataset.tone), "damaged");
  assert.deepEqual(page.errors, []);
  await page.close();
});

// The name the command-line tool gives its output of `file` in `format`, and the output.
function toolSaves(file, format) {
  const folder = mkdtempSync(path.join(work, "saves-"));
  const copy = path.join(folder, path.basename(file));
  copyFileSync(file, copy);
  execFileSync(env.REMTAB_BINARY, [`--format=${format}`, copy]);
  const [name] = readdirSync(folder).filter((entry) => entry !== path.basename(file));
  return { name, bytes: readFileSync(path.join(folder, name)) };
}

test("every format saved is byte for byte the command-line tool's, whole or of the rows in view", async () => {
  const formats = toolFormats();
  assert.ok(formats.length >= 7, formats.map(({ name }) => name).join());
  for (const file of [env.REMTAB_DEMO, path.join(work, "markup.cfg"), path.join(work, "names.cfg")]) {
    const page = await openedOn(file);
    const offered = await page.$$eval("#save-whole button", (buttons) => buttons.map((button) => button.id.replace(/^save-/, "")));
    assert.deepEqual(offered, formats.map(({ name }) => name), "every format of the tool, in its order");
    const names = new Set();
    for (const { name: format } of formats) {
      const expected = toolSaves(file, format);
      // The tool names a file by its extension alone; the page gives a
      // second format of the same extension its own name (NAME.broadlink.json).
      const expectedName = names.has(expected.name) ? expected.name.replace(/(\.[^.]+)$/, `.${format}$1`) : expected.name;
      names.add(expected.name);
      const saved = await save(page, `save-${format}`);
      assert.equal(saved.name, expectedName);
      assert.ok(expected.bytes.length > 0);
      assert.ok(saved.bytes.equals(expected.bytes), `${saved.name} differs from the tool's`);
    }
    assert.ok(names.size < formats.length, "two formats share an extension");
    await page.close();
  }
  const page = await openedOnDemo();
  await page.click('#chips .chip[data-kind="decode"]');
  await viewShown(page, "#kind=decode");
  const kept = expectedRows(env.REMTAB_DEMO).map((row, index) => ({ ...row, index })).filter((row) => row.kind === "decode");
  const reportLines = toolReport(env.REMTAB_DEMO).toString("latin1").split("\n");
  const json = jsonRows(env.REMTAB_DEMO);
  const cases = [
    { format: "report", name: "demo-view.txt", text: [reportLines[0], ...kept.map((row) => reportLines[row.index + 1])] },
    { format: "json", name: "demo-view.json", text: kept.map((row) => json[row.index]) },
  ];
  assert.equal(await page.$eval("#view-count", (count) => count.textContent), String(kept.length));
  for (const { format, name, text } of cases) {
    const saved = await save(page, `save-view-${format}`);
    assert.equal(saved.name, name);
    assert.equal(saved.bytes.toString(format === "report" ? "latin1" : "utf8"), text.join("\n") + "\n");
  }
  await page.close();
});

test("names read as the remote shows them: search finds \"grün\", a key symbol by its name, the report's form in the code panel", async () => {
  const file = path.join(work, "names.cfg");
  const page = await openedOn(file);
  const expected = expectedRows(file);
  const cells = await shownCells(page);
  assert.deepEqual(cells, expected.map((row) => row.cells));
  assert.deepEqual(cells.map((row) => row.slice(0, 3)), [["Küche", "Licht", "grün"], ["Küche", "Licht", "▶ Play"],
    ["Küche", "Licht", "⌽"], ["Küche", "Licht", "Gelb"]]);
  for (const [query, keys] of [["grün", ["grün"]], ["KÜCHE", ["grün", "▶ Play", "⌽", "Gelb"]],
    ["play", ["▶ Play"]], ["power_toggle", ["⌽"]], ["gr`FC", []]]) {
    await search(page, query);
    assert.deepEqual((await shownCells(page)).map((row) => row[2]), keys, query);
  }
  await search(page, "grün");
  await clickRow(page, 0);
  await page.waitForFunction(() => document.getElementById("code").dataset.row === "0");
  assert.match(await page.$eval("#code-escaped", (node) => node.textContent), /Key gr`FCn.*DevName K`FCche/);
  assert.equal(await page.$eval('tbody tr[data-row="0"] td:nth-child(3)', (cell) => cell.textContent), "grün");
  await search(page, "");
  const title = await page.$eval('tbody tr[data-row="2"] td:nth-child(3)', (cell) => cell.title);
  assert.equal(title, "⌽ (Power_Toggle)");
  await page.close();
});

test("search keeps the rows that hold every word in some column shown, in any case", async () => {
  const page = await openedOnDemo();
  const expected = expectedRows(env.REMTAB_DEMO);
  for (const query of ["nec1", "NEC1 4", "living room tv faults", "ERROR Frame", "no such text"]) {
    await search(page, query);
    const words = query.toLowerCase().split(" ");
    const kept = expected.filter((row) => words.every((word) => row.cells.some((cell) => cell.toLowerCase().includes(word))));
    assert.deepEqual(await shownCells(page), kept.map((row) => row.cells), query);
    if (query === "NEC1 4") assert.ok(kept.length > 1 && kept.length < 10, "words of different columns");
  }
  await search(page, "");
  assert.equal((await shownRows(page)).length, expected.length);
  await page.close();
});

test("a click on a header sorts by its column, numbers as numbers; again descending; again the report's order", async () => {
  const page = await openedOnDemo();
  const expected = expectedRows(env.REMTAB_DEMO);
  const [header] = rowsOf(toolReport(env.REMTAB_DEMO));
  const device = header.indexOf("Device");
  const value = (row) => row.fields[device];
  const byDevice = (descending) => expected.map((row, index) => ({ row, index })).sort((a, b) => {
    const [x, y] = [value(a.row), value(b.row)];
    if ((x === "") !== (y === "")) return x === "" ? 1 : -1;
    const order = x === "" ? 0 : (Number(x) - Number(y)) * (descending ? -1 : 1);
    return order || a.index - b.index;
  }).map(({ row }) => row.cells);
  const sortMark = () => page.$eval('th[data-column="Device"]', (cell) => cell.getAttribute("aria-sort"));
  await page.click('th[data-column="Device"] button');
  await viewShown(page, "#sort=Device");
  assert.equal(await sortMark(), "ascending");
  const ascending = await shownCells(page);
  assert.deepEqual(ascending, byDevice(false));
  const devices = ascending.map((cells) => cells[6]).filter((text) => text !== "");
  assert.ok(devices.indexOf("16") > devices.lastIndexOf("4") && devices.indexOf("16") < devices.indexOf("160"));
  await page.click('th[data-column="Device"] button');
  await viewShown(page, "#sort=Device&order=desc");
  assert.equal(await sortMark(), "descending");
  assert.deepEqual(await shownCells(page), byDevice(true));
  await page.click('th[data-column="Device"] button');
  await viewShown(page, "");
  assert.equal(await sortMark(), "none");
  assert.deepEqual(await shownCells(page), expected.map((row) => row.cells));
  await page.close();
});

test("each filter keeps its rows, the address bar keeps the filter, and a linked view opens as it was", async () => {
  const page = await openedOnDemo();
  const expected = expectedRows(env.REMTAB_DEMO);
  const [header] = rowsOf(toolReport(env.REMTAB_DEMO));
  const field = (row, name) => row.fields[header.indexOf(name)];
  await page.click('#chips .chip[data-kind="generic"]');
  await viewShown(page, "#kind=generic");
  assert.deepEqual(await shownCells(page), expected.filter((row) => row.kind === "generic").map((row) => row.cells));
  await page.click('#chips .chip[data-kind="error"]');
  await viewShown(page, "#kind=generic,error");
  assert.deepEqual(await shownCells(page), expected.filter((row) => ["generic", "error"].includes(row.kind)).map((row) => row.cells));
  await page.click("#clear");
  await viewShown(page, "");
  await page.select("#protocol", "NEC1");
  await viewShown(page, "#protocol=NEC1");
  assert.deepEqual(await shownCells(page), expected.filter((row) => field(row, "Protocol") === "NEC1").map((row) => row.cells));
  await page.select("#device", "Learned codes");
  await viewShown(page, "#protocol=NEC1&device=Learned+codes");
  const both = expected.filter((row) => field(row, "Protocol") === "NEC1" && field(row, "DevName") === "Learned codes");
  assert.ok(both.length > 1);
  assert.deepEqual(await shownCells(page), both.map((row) => row.cells));
  await search(page, "ditto");
  await page.click('th[data-column="Key"] button');
  const address = "#q=ditto&protocol=NEC1&device=Learned+codes&sort=Key";
  await viewShown(page, address);
  assert.equal(new URL(page.url()).hash, "#demo&q=ditto&protocol=NEC1&device=Learned+codes&sort=Key");
  const view = await shownCells(page);
  assert.ok(view.length >= 1 && view.length < both.length);
  const linked = await openedOnDemo(undefined, new URL(page.url()).hash);
  await viewShown(linked, "#q=ditto&protocol=NEC1&device=Learned+codes&sort=Key");
  assert.deepEqual(await shownCells(linked), view);
  assert.equal(await linked.$eval("#search", (box) => box.value), "ditto");
  assert.equal(await linked.$eval("#protocol", (choice) => choice.value), "NEC1");
  assert.deepEqual(linked.errors, []);
  await linked.close();
  await page.close();
});

test("the outline opens and closes a device and shows only the rows of one panel", async () => {
  const page = await openedOnDemo();
  const device = await page.evaluateHandle(() => Array.from(document.querySelectorAll("#outline details.device"))
    .find((node) => node.querySelector("summary .scope-name").textContent === "Learned codes"));
  const panelButton = async () => page.evaluateHandle((node) => Array.from(node.querySelectorAll("button.scope"))
    .find((button) => button.querySelector(".scope-name").textContent === "Learned"), device);
  const panelShown = async () => (await panelButton()).evaluate((button) => button?.checkVisibility() ?? false);
  assert.equal(await device.evaluate((node) => node.open), false);
  assert.equal(await panelShown(), false);
  await (await device.$("summary")).click();
  assert.equal(await device.evaluate((node) => node.open), true);
  await (await panelButton()).click();
  await page.waitForFunction(() => document.getElementById("table-scroll").dataset.scope !== "");
  const kept = expectedRows(env.REMTAB_DEMO).filter((row) => row.fields[11] === "Learned" && row.fields[12] === "Learned codes");
  assert.ok(kept.length > 20);
  assert.deepEqual(await shownCells(page), kept.map((row) => row.cells));
  await (await device.$("summary")).click();
  assert.equal(await device.evaluate((node) => node.open), false);
  assert.equal(await panelShown(), false);
  await page.close();
});

// The code panel's texts after clicking report row `index`.
async function codeShownFor(page, index) {
  await clickRow(page, index);
  await page.waitForFunction((row) => document.querySelector("tr[aria-selected]")?.dataset.row === String(row) &&
                             document.getElementById("code").dataset.row === String(row), {}, index);
  return codePanel(page);
}

const codePanel = (page) => page.evaluate(() => {
  const text = (id) => {
    const element = document.getElementById(id);
    return element.hidden ? "" : element.textContent;
  };
  return {
    row: document.getElementById("code").dataset.row,
    protocol: text("code-protocol"), place: text("code-place"), hex: text("code-hex"), misc: text("code-misc"),
    note: text("code-note"),
    copies: Array.from(document.querySelectorAll("#code-copies button:enabled"), (button) => button.dataset.copy),
    frames: Array.from(document.querySelectorAll("#code-timeline .frame"),
      (frame) => ({ label: frame.textContent, selected: frame.classList.contains("frame-selected") })),
  };
});

test("selecting a row shows its code, whatever kind of row it is", async () => {
  const page = await openedOnDemo();
  const rows = expectedRows(env.REMTAB_DEMO);
  const error = rows.findIndex((row) => row.kind === "error");
  const fallback = rows.findIndex((row) => row.kind === "fallback");
  const generic = rows.findIndex((row) => row.kind === "generic");
  const shownError = await codeShownFor(page, error);
  assert.equal(shownError.protocol, rows[error].fields[0]);
  assert.match(shownError.note, /fault of the file/);
  assert.equal(shownError.hex, "");
  assert.deepEqual(shownError.copies, ["report", "json"]);
  const shownFallback = await codeShownFor(page, fallback);
  assert.ok(shownFallback.hex.startsWith(rows[fallback].fields[0]), shownFallback.hex);
  assert.equal(shownFallback.place, [8, 10, 11, 12].map((column) => shownForm(rows[fallback].fields[column]))
    .filter((text) => text !== "").join(" · "));
  const shownGeneric = await codeShownFor(page, generic);
  assert.equal(shownGeneric.misc, rows[generic].fields[5], "Misc whole in the code panel");
  assert.deepEqual(shownGeneric.copies, ["hex", "durations", ...toolFormats().map(({ name }) => name)]);
  for (let index = 0; index < rows.length; ++index) await codeShownFor(page, index);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the code panel follows the selection by keys and empties when its row leaves the view", async () => {
  const page = await openedOnDemo();
  const rows = expectedRows(env.REMTAB_DEMO);
  const nec = rows.findIndex((row) => row.fields[0] === "NEC1" && row.fields[12] === "Learned codes");
  await codeShownFor(page, nec);
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction((row) => document.getElementById("code").dataset.row === String(row), {}, nec + 1);
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction((row) => document.getElementById("code").dataset.row === String(row), {}, nec);
  await page.select("#protocol", "NEC1");
  await viewShown(page, "#protocol=NEC1");
  assert.equal((await codePanel(page)).row, String(nec), "a row still in view stays selected");
  await page.click('#chips .chip[data-kind="error"]');
  await viewShown(page, "#kind=error&protocol=NEC1");
  const emptied = await codePanel(page);
  assert.equal(emptied.row, "");
  assert.equal(emptied.hex, "");
  assert.match(emptied.note, /Select a row/);
  assert.equal(await page.$("tr[aria-selected]"), null);
  assert.match(await message(page), /No row/);
  assert.equal(await page.$eval("#status", (status) => status.dataset.tone), "empty");
  assert.equal(await page.$eval("#save-view-report", (button) => button.disabled), true);
  assert.equal(await page.$eval("#save-report", (button) => button.disabled), false);
  await page.close();
});

test("the table is a grid that keys move through, the active cell visible", async () => {
  const page = await openedOnDemo();
  const rows = expectedRows(env.REMTAB_DEMO);
  const grid = await page.$eval("#report", (table) => ({
    role: table.getAttribute("role"), rows: table.getAttribute("aria-rowcount"), columns: table.getAttribute("aria-colcount"),
    cells: table.querySelectorAll('tbody [role="gridcell"]').length > 0,
    headers: table.querySelectorAll('thead [role="columnheader"]').length,
  }));
  assert.deepEqual(grid, { role: "grid", rows: String(rows.length + 1), columns: "17", cells: true, headers: 17 });
  await page.focus("#report");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  const active = () => page.evaluate(() => {
    const table = document.getElementById("report");
    const cell = document.getElementById(table.getAttribute("aria-activedescendant"));
    return { row: cell.parentElement.dataset.row, column: cell.cellIndex, text: cell.textContent,
             outline: getComputedStyle(cell).outlineStyle, focused: document.activeElement === table };
  });
  assert.deepEqual(await active(), { row: "0", column: 2, text: rows[0].cells[2], outline: "solid", focused: true });
  await page.keyboard.press("End");
  assert.equal((await active()).column, 16);
  await page.keyboard.down("Control");
  await page.keyboard.press("End");
  await page.keyboard.up("Control");
  const last = await active();
  assert.equal(last.row, String(rows.length - 1));
  await page.waitForFunction((row) => document.getElementById("code").dataset.row === row, {}, last.row);
  await page.close();
});

test("widths come from the whole table, the place and Protocol columns stay when it scrolls sideways, long texts are cut", async () => {
  const page = await openedOnDemo();
  const layout = () => page.evaluate(() => {
    const pane = document.getElementById("table-scroll").getBoundingClientRect();
    const inView = (name) => {
      const box = document.querySelector(`th[data-column="${name}"]`).getBoundingClientRect();
      return box.left >= pane.left && box.right <= pane.right;
    };
    return {
      widths: Array.from(document.querySelectorAll("#report col"), (col) => col.style.width),
      protocol: inView("Protocol"), key: inView("Key"), misc: inView("Misc"), rept: inView("Rept"),
    };
  });
  const top = await layout();
  await page.evaluate(async () => {
    const scroller = document.getElementById("table-scroll");
    scroller.scrollTop = scroller.scrollHeight;
    scroller.scrollLeft = scroller.scrollWidth;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  });
  const scrolled = await layout();
  assert.deepEqual(scrolled.widths, top.widths, "no column changes its width while scrolling");
  assert.deepEqual([top.protocol, top.key, top.rept], [true, true, false]);
  assert.deepEqual([scrolled.protocol, scrolled.key, scrolled.rept], [true, true, true],
                   "Protocol and Key stay in view as the last column comes in");
  await page.select("#device", "Gadgets");
  await viewShown(page, "#device=Gadgets");
  assert.deepEqual((await layout()).widths, top.widths, "nor when the rows in view change");
  const cut = await page.evaluate(() => {
    const misc = Array.from(document.querySelectorAll("th")).findIndex((cell) => cell.dataset.column === "Misc");
    const cell = Array.from(document.querySelectorAll("tbody tr[data-row]"), (row) => row.cells[misc])
      .find((candidate) => candidate.scrollWidth > candidate.clientWidth);
    return cell === undefined ? null : { title: cell.title, text: cell.textContent, overflow: getComputedStyle(cell).textOverflow };
  });
  assert.notEqual(cut, null, "a generic reading's Misc is longer than its column");
  assert.equal(cut.title, cut.text);
  assert.equal(cut.overflow, "ellipsis");
  await page.close();
});

test("the column chooser shows the columns chosen and remembers them", async () => {
  const page = await openPage(chrome.browser, `${served.origin}/index.html`, requests);
  await page.click("#demo-welcome");
  assert.equal(await readDone(page, "demo.cfg"), "shown");
  await page.click("#chooser summary");
  for (const name of ["Misc", "UDB", "Panel"]) await page.click(`#column-list input[value="${name}"]`);
  const chosen = (await headerCells(page));
  assert.ok(!chosen.includes("Misc") && !chosen.includes("Panel") && chosen.includes("Key"));
  assert.equal(chosen.length, 14);
  await search(page, "Predefined");
  assert.ok((await shownRows(page)).length > 0);
  await page.reload();
  await page.click("#demo-welcome");
  assert.equal(await readDone(page, "demo.cfg"), "shown");
  assert.deepEqual(await headerCells(page), chosen);
  await page.evaluate(() => localStorage.clear());
  await page.close();
});

test("the copy buttons copy the code as the tool writes it", async () => {
  const context = chrome.browser.defaultBrowserContext();
  await context.overridePermissions(served.origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(chrome.browser, `${served.origin}/index.html`, requests);
  await page.click("#demo-welcome");
  assert.equal(await readDone(page, "demo.cfg"), "shown");
  const rows = expectedRows(env.REMTAB_DEMO);
  const reportLines = toolReport(env.REMTAB_DEMO).toString("latin1").split("\n");
  const json = jsonRows(env.REMTAB_DEMO);
  const nec = rows.findIndex((row) => row.fields[8] === "NEC1 with ditto: D4 S7 F18");
  const code = JSON.parse(json[nec]);
  const signed = (part) => part.map((us, i) => (i % 2 === 0 ? "+" : "-") + us).join(" ");
  const expected = {
    hex: code.code, durations: [code.once, code.repeat].filter((part) => part.length > 0).map(signed).join("\n"),
    report: reportLines[nec + 1], json: json[nec],
  };
  await codeShownFor(page, nec);
  for (const [copy, text] of Object.entries(expected)) {
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await page.click(`#code-copies button[data-copy="${copy}"]`);
    await page.waitForFunction(() => /^Copied/.test(document.getElementById("code-copied").textContent));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text, copy);
    await page.$eval("#code-copied", (note) => { note.textContent = ""; });
  }
  await page.close();
});

// The tool's output of a file holding one code alone is what a copy of that
// code in a larger file holds; where a format has no form of the code, the
// copy says why and leaves the clipboard be.
test("the copy of a code in each export format is the tool's output for that code, or says why there is none", async () => {
  const context = chrome.browser.defaultBrowserContext();
  await context.overridePermissions(served.origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(chrome.browser, `${served.origin}/index.html`, requests);
  assert.equal(await pickFile(page, path.join(work, "codes.cfg")), "shown");
  const sending = ["lirc", "flipper", "broadlink", "arduino"];
  const exports = toolFormats().map(({ name }) => name).filter((name) => !["report", "json"].includes(name));
  assert.deepEqual([...exports].sort(), ["csv", ...sending].sort());
  // By row of codes.cfg (and its file codes-ROW.cfg): why each sending format leaves the code out.
  const cases = [
    { key: "Power", leftOut: null },
    { key: "Play", leftOut: null },
    { key: "Guide", leftOut: null },
    { key: "Broken", leftOut: /not exported: a carrier of 84 Hz, outside 10 to 500 kHz/ },
    { key: "Hex", leftOut: /no burst timings/ },
  ];
  assert.deepEqual(expectedRows(path.join(work, "codes.cfg")).map((row) => row.fields[10]), cases.map(({ key }) => key));
  for (const [row, { key, leftOut }] of cases.entries()) {
    await codeShownFor(page, row);
    const file = path.join(work, `codes-${row}.cfg`);
    for (const format of exports) {
      const copy = `#code-copies button[data-copy="${format}"]`;
      await page.evaluate(() => navigator.clipboard.writeText("untouched"));
      await page.click(copy);
      await page.waitForFunction(() => /^(Copied|Not copied)/.test(document.getElementById("code-copied").textContent));
      const said = await page.$eval("#code-copied", (note) => note.textContent);
      const clipboard = await page.evaluate(() => navigator.clipboard.readText());
      if (leftOut !== null && sending.includes(format)) {
        assert.match(said, leftOut, `${key} ${format}`);
        assert.equal(clipboard, "untouched", `${key} ${format}`);
        assert.equal(await page.$eval(copy, (button) => button.disabled), true, "nothing more to act on");
      } else {
        assert.match(said, /^Copied/, `${key} ${format}`);
        assert.equal(clipboard, toolOutput(file, format).toString("utf8"), `${key} ${format}`);
      }
      await page.$eval("#code-copied", (note) => { note.textContent = ""; });
    }
  }
  // A button found to hold nothing stays disabled when its row is shown again.
  await codeShownFor(page, 0);
  await codeShownFor(page, 4);
  assert.deepEqual((await codePanel(page)).copies, ["hex", "report", "json", "csv"]);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("at 390 px wide the table shows a few columns, the code below it, nothing wider than the screen", async () => {
  const page = await openedOnDemo({ width: 390, height: 844 });
  assert.deepEqual(await headerCells(page), ["Key", "Protocol", "Device", "OBC"]);
  assert.equal(await page.$eval("#outline", (outline) => outline.checkVisibility()), false);
  const rows = expectedRows(env.REMTAB_DEMO);
  const nec = rows.findIndex((row) => row.fields[0] === "NEC1" && row.fields[12] === "Learned codes");
  await codeShownFor(page, nec);
  const box = await page.evaluate(() => ({
    table: document.getElementById("table-scroll").getBoundingClientRect().toJSON(),
    code: document.getElementById("code").getBoundingClientRect().toJSON(),
    width: document.documentElement.scrollWidth,
  }));
  assert.ok(box.code.top >= box.table.bottom - 1, "the code panel under the table");
  assert.ok(box.table.height > 150, "room for rows");
  assert.ok(box.width <= 390, `the page is ${box.width} px wide`);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(env.REMTAB_SCREENSHOTS, "page-narrow.png") });
  await page.close();
});

test("a code's bursts are drawn with the frames the decoder finds in them marked", async () => {
  const page = await openedOnDemo();
  const rows = expectedRows(env.REMTAB_DEMO);
  const json = jsonRows(env.REMTAB_DEMO).map((line) => JSON.parse(line));
  const find = (function_, decode = "") => rows.findIndex((row) => row.fields[8] === function_ && row.fields[6] === decode);
  // A learned code with its ditto, a learned code holding two frames (the
  // second row is the second frame), and a predefined code in its rendered form.
  const cases = [
    { row: find("NEC1 with ditto: D4 S7 F18"), frames: ["NEC1"], selected: 0 },
    { row: find("Pioneer Play", "0_34"), frames: ["Pioneer", "Pioneer"], selected: 0 },
    { row: find("Pioneer Play", "34_34"), frames: ["Pioneer", "Pioneer"], selected: 1 },
    { row: find("RC5 Power"), frames: ["RC5"], selected: 0 },
  ];
  for (const { row, frames, selected } of cases) {
    assert.ok(row >= 0);
    const shown = await codeShownFor(page, row);
    assert.equal(shown.hex, json[row].code, rows[row].fields[8]);
    assert.deepEqual(shown.frames.map((frame) => frame.label.split(" ")[0]), frames, rows[row].fields[8]);
    assert.deepEqual(shown.frames.map((frame) => frame.selected),
                     frames.map((_, index) => index === selected), rows[row].fields[8]);
    const marks = await page.$eval("#code-timeline path.signal", (signal) => signal.getAttribute("d"));
    const durations = json[row].once.concat(json[row].repeat);
    assert.equal(marks.split("V").length - 1, durations.length, "a rise and a fall per mark");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a damaged file shows its ERROR rows as the tool reports them", async () => {
  const file = path.join(work, "damaged.cfg");
  const page = await openedOn(file);
  const expected = expectedRows(file);
  const rows = await shownRows(page);
  assert.deepEqual(rows.map((row) => row.cells), expected.map((row) => row.cells));
  const errors = rows.filter((row) => row.kind === "row-error").map((row) => row.cells[5]);
  assert.deepEqual(errors, ["ERROR Frame Child Count mismatch 3,1", "ERROR panelChildType 2",
                            "ERROR action_1(00000001,00001234)"]);
  assert.match(await message(page), /damaged/);
  await page.close();
});

test("a second file opened on the page takes the place of the first", async () => {
  const page = await openedOnDemo();
  await page.select("#protocol", "NEC1");
  const file = path.join(work, "damaged.cfg");
  assert.equal(await pickFile(page, file), "shown");
  const expected = expectedRows(file);
  const kept = expected.filter((row) => row.fields[0] === "NEC1");
  assert.deepEqual(await shownCells(page), kept.map((row) => row.cells), "the filter holds for the next file");
  await page.click("#clear");
  assert.deepEqual(await shownCells(page), expected.map((row) => row.cells));
  assert.equal(new URL(page.url()).hash, "", "no longer the demo");
  const power = expected.findIndex((row) => row.fields[0] === "NEC1");
  assert.equal((await codeShownFor(page, power)).frames.length, 1);
  const saved = await save(page, "save-report");
  assert.equal(saved.name, "damaged.txt");
  assert.ok(saved.bytes.equals(toolReport(file)));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a large file's first rows are shown while the rest are read, then the whole table", async () => {
  const file = path.join(work, "many.cfg");
  const page = await openPage(chrome.browser, pageUrl(pageDir), requests);
  // What the page shows when it first says that only the first rows are there.
  await page.evaluate(() => {
    const said = document.getElementById("message");
    const seen = new MutationObserver(() => {
      if (!said.textContent.includes("first")) return;
      seen.disconnect();
      window.firstShown = {
        message: said.textContent, state: document.body.dataset.state,
        filtersHidden: document.getElementById("filters").hidden,
        cells: Array.from(document.querySelectorAll("#table-scroll tbody tr[data-row]"),
                          (row) => Array.from(row.cells, (cell) => cell.textContent)),
      };
    });
    seen.observe(said, { childList: true, characterData: true, subtree: true });
  });
  assert.equal(await pickFile(page, file), "shown");
  const expected = expectedRows(file);
  const first = await page.evaluate(() => window.firstShown);
  assert.ok(first !== undefined, "the first rows were shown before the whole table");
  const [, count] = first.message.match(/^Reading many\.cfg: its first (\d+) rows are shown/);
  assert.ok(Number(count) > 100 && Number(count) < expected.length, first.message);
  assert.equal(first.state, "reading");
  assert.ok(first.filtersHidden, "the filters wait for the whole table");
  assert.ok(first.cells.length > 10);
  assert.deepEqual(first.cells, expected.slice(0, first.cells.length).map((row) => row.cells));
  assert.equal(await page.$eval("#table-scroll", (scroller) => scroller.dataset.shownRows), String(expected.length));
  assert.match(await message(page), new RegExp(`^many\\.cfg: ${expected.length} rows: `));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a file that is no configuration, an empty one or one without codes gets a plain sentence, styled as such", async () => {
  const cases = [
    { file: inWork("random.bin", randomBytes(20000, 0x2545f491)), says: /random\.bin holds no IR code/ },
    { file: inWork("empty.cfg", new Uint8Array(0)), says: /empty\.cfg is empty/ },
    { file: path.join(work, "no_codes.cfg"), says: /no_codes\.cfg holds no IR code/ },
  ];
  for (const { file, says } of cases) {
    const name = path.basename(file);
    assert.equal(rowsOf(toolReport(file)).length, 1, `${name}: the tool writes the header alone`);
    const page = await openedOn(file);
    assert.match(await message(page), says);
    assert.equal(await page.$eval("#status", (status) => status.dataset.tone), "empty");
    assert.deepEqual(await shownRows(page), []);
    const enabled = await page.$$eval("#saves button", (buttons) => buttons.filter((button) => !button.disabled).length);
    assert.equal(enabled, 0, "nothing to save");
    await page.close();
  }
});

test("names that hold markup are shown as text and run nothing, in the table, the filters, the code panel and the saves", async () => {
  // The file's own name holds markup too: the save buttons show the names they save under.
  const file = path.join(work, "<img src=x onerror=\"document.title='ran'\">.cfg");
  copyFileSync(path.join(work, "markup.cfg"), file);
  const page = await openedOn(file);
  assert.equal(await page.$eval("#save-lirc", (button) => button.textContent),
               "lirc: <img src=x onerror=\"document.title='ran'\">.lircd.conf");
  const expected = expectedRows(file);
  assert.ok(expected.some((row) => row.cells.some((cell) => cell.includes("<script>"))));
  assert.deepEqual(await shownCells(page), expected.map((row) => row.cells));
  await clickRow(page, 0);
  await page.waitForFunction(() => document.getElementById("code").dataset.row === "0");
  assert.match(await page.$eval("#code-place", (place) => place.textContent), /<svg onload=/);
  // The hex-only code named "<style>...": each sending format says it holds no form of it.
  await clickRow(page, 1);
  await page.waitForFunction(() => document.getElementById("code").dataset.row === "1");
  for (const format of ["lirc", "flipper", "broadlink", "arduino"]) {
    await page.click(`#code-copies button[data-copy="${format}"]`);
    await page.waitForFunction((wanted) => document.getElementById("code-copied").textContent.startsWith(wanted), {},
                               `Not copied: ${format} holds no form`);
  }
  for (const summary of await page.$$("#outline details:not([open]) > summary")) await summary.click();
  const outline = await page.$eval("#outline", (nav) => nav.textContent);
  assert.match(outline, /<img src=x onerror=/);
  assert.match(outline, /<\/td><script>/);
  const devices = await page.$$eval("#device option", (options) => options.map((option) => option.textContent));
  assert.ok(devices.some((text) => text.startsWith("<img src=x onerror=")), devices.join());
  await page.select("#device", await page.$eval("#device option:nth-child(2)", (option) => option.value));
  await search(page, "<b onmouseover");
  assert.equal((await shownRows(page)).length, 1);
  const titles = await page.$$eval("[title]", (nodes) => nodes.map((node) => node.title));
  assert.ok(titles.some((title) => title.includes("<b onmouseover")));
  const made = await page.$$eval("body img, body script, body style, body b, body i, body svg[onload], body [onerror], body [onmouseover]",
                                 (elements) => elements.length);
  assert.equal(made, 0);
  assert.equal(await page.title(), "remtab: the IR codes of a remote's configuration file");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the page works from a static host as from disk", async () => {
  const page = await openPage(chrome.browser, `${served.origin}/index.html`, served.requests);
  assert.equal(await pickFile(page, env.REMTAB_DEMO), "shown");
  assert.equal((await shownRows(page)).length, expectedRows(env.REMTAB_DEMO).length);
  await page.close();
});

test("screenshots: the demo at full width with a learned code selected, and a table filtered and sorted", async () => {
  const page = await openedOnDemo();
  const rows = expectedRows(env.REMTAB_DEMO);
  const learned = rows.findIndex((row) => row.fields[12] === "Learned codes" && row.fields[0] === "NEC1");
  await codeShownFor(page, learned);
  await page.evaluate(() => { document.getElementById("table-scroll").scrollTop = 0; });
  await page.mouse.move(0, 0);  // no row under the pointer, so none is drawn hovered
  await page.screenshot({ path: path.join(env.REMTAB_SCREENSHOTS, "page-demo.png") });
  const filtered = await openedOnDemo(undefined, "#demo&kind=decode,generic&device=Learned+codes&sort=Protocol");
  await viewShown(filtered, "#kind=decode,generic&device=Learned+codes&sort=Protocol");
  const first = Number(await filtered.$eval("tbody tr[data-row]", (row) => row.dataset.row));
  await codeShownFor(filtered, first);
  await filtered.evaluate(() => { document.getElementById("table-scroll").scrollTop = 0; });
  await filtered.mouse.move(0, 0);
  await filtered.screenshot({ path: path.join(env.REMTAB_SCREENSHOTS, "page-filtered.png") });
  await filtered.close();
  await page.close();
});

// Last: every request of every test above stayed on the machine (the static
// host's on its own address).
test("no request leaves the machine", () => {
  assert.ok(requests.length > 0);
  const elsewhere = requests.filter((url) => !/^(file|data|blob):/.test(url) && !url.startsWith(served.origin + "/"));
  assert.deepEqual(elsewhere, []);
  const servedElsewhere = served.requests.filter((url) => !url.startsWith(served.origin + "/") && !/^(data|blob):/.test(url));
  assert.ok(served.requests.length > 0);
  assert.deepEqual(servedElsewhere, []);
});
