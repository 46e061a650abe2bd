// The page in headless Chromium, driven as a person would, against the
// command-line tool: the same rows, the same saved report, search, outline,
// damaged and foreign files, markup in names, and no network request.
// Skips (status 77) where the browser, puppeteer-core or the built page is
// missing, unless REMTAB_REQUIRE_BROWSER is set.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync, copyFileSync } from "node:fs";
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
const { openPage, pageUrl, pickFile, message, shownRows, headerCells, clickRow, search, save } =
  await import("./page_driver.mjs");
const { test, before, after } = await import("node:test");
const assert = (await import("node:assert/strict")).default;

const work = mkdtempSync(path.join(tmpdir(), "remtab-page-test-"));
const requests = [];
let chrome;

// The command-line tool's report of `file`, run on a copy in the work folder.
function toolReport(file) {
  const copy = path.join(work, path.basename(file));
  copyFileSync(file, copy);
  execFileSync(env.REMTAB_BINARY, [copy]);
  return readFileSync(copy.replace(/\.[^.]*$/, "") + ".txt");
}

// The tool's output of `file` in `format` (json, lirc) on standard output.
function toolOutput(file, format) {
  return execFileSync(env.REMTAB_BINARY, [`--format=${format}`, "-o", "-", file],
                      { maxBuffer: 1 << 28 });
}

function rowsOf(report) {
  const lines = report.toString("latin1").split("\n");
  lines.pop();
  return lines.map((line) => line.split("\t"));
}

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

async function openedOn(file) {
  const page = await openPage(chrome.browser, pageUrl(pageDir), requests);
  assert.equal(await pickFile(page, file), "shown");
  return page;
}

before(async () => {
  chrome = await launchChromium(chromium);
  execFileSync(env.REMTAB_MAKE_PAGE_CONFIGS, [work]);
});

after(async () => {
  await chrome?.close();
  rmSync(work, { recursive: true, force: true });
});

test("the demo's rows are the command-line report's, cell for cell, kinds told apart", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const [header, ...expected] = rowsOf(toolReport(env.REMTAB_DEMO));
  assert.deepEqual(await headerCells(page), header);
  const rows = await shownRows(page);
  assert.deepEqual(rows.map((row) => row.cells), expected);
  for (const row of rows) {
    const protocol = row.cells[0];
    const kind = protocol.startsWith("ERROR ") ? "row-error"
      : /^[0-9A-F]{4}( [0-9A-F]{4}){3,}$/.test(protocol) ? "row-fallback" : "row-decode";
    assert.equal(row.kind, kind, protocol);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the saved report, JSON and LIRC file are byte for byte the command-line tool's", async () => {
  for (const file of [env.REMTAB_DEMO, path.join(work, "markup.cfg")]) {
    const page = await openedOn(file);
    const base = path.basename(file, ".cfg");
    const cases = [
      { button: "save-report", name: `${base}.txt`, bytes: toolReport(file) },
      { button: "save-json", name: `${base}.json`, bytes: toolOutput(file, "json") },
      { button: "save-lirc", name: `${base}.lircd.conf`, bytes: toolOutput(file, "lirc") },
    ];
    for (const { button, name, bytes } of cases) {
      const saved = await save(page, button);
      assert.equal(saved.name, name);
      assert.ok(bytes.length > 0);
      assert.ok(saved.bytes.equals(bytes), `${name} differs from the tool's`);
    }
    await page.close();
  }
});

test("the search box keeps the rows that hold its text, in any case", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const lines = toolReport(env.REMTAB_DEMO).toString("latin1").split("\n").slice(1, -1);
  for (const query of ["nec1", "Living room TV", "ERROR Frame", "no such text"]) {
    await search(page, query);
    const expected = lines.filter((line) => line.toLowerCase().includes(query.toLowerCase()));
    const rows = await shownRows(page);
    assert.deepEqual(rows.map((row) => row.cells.join("\t")), expected, query);
  }
  await search(page, "");
  assert.equal((await shownRows(page)).length, lines.length);
  await page.close();
});

test("the outline opens and closes a device and shows only the rows of one panel", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const device = await page.evaluateHandle(() => Array.from(document.querySelectorAll("#outline details.device"))
    .find((node) => node.querySelector("summary .scope-name").textContent === "Learned codes"));
  const panelButton = async () => page.evaluateHandle((node) => Array.from(node.querySelectorAll("button.scope"))
    .find((button) => button.querySelector(".scope-name").textContent === "Learned"), device);
  const panelShown = async () => (await panelButton()).evaluate((button) => button.checkVisibility());
  assert.equal(await device.evaluate((node) => node.open), false);
  assert.equal(await panelShown(), false);
  await (await device.$("summary")).click();
  assert.equal(await device.evaluate((node) => node.open), true);
  await (await panelButton()).click();
  await page.waitForFunction(() => document.getElementById("table-scroll").dataset.scope !== "");
  const expected = rowsOf(toolReport(env.REMTAB_DEMO)).filter((cells) => cells[11] === "Learned" &&
                                                               cells[12] === "Learned codes");
  assert.ok(expected.length > 20);
  assert.deepEqual((await shownRows(page)).map((row) => row.cells), expected);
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
  return page.evaluate(() => {
    const text = (id) => {
      const element = document.getElementById(id);
      return element.hidden ? "" : element.textContent;
    };
    return {
      protocol: text("code-protocol"), place: text("code-place"), hex: text("code-hex"),
      note: text("code-note"), frames: Array.from(document.querySelectorAll("#code-timeline .frame"),
        (frame) => ({ label: frame.textContent, selected: frame.classList.contains("frame-selected") })),
    };
  });
}

test("selecting a row shows its code, whatever kind of row it is", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const rows = rowsOf(toolReport(env.REMTAB_DEMO)).slice(1);
  const error = rows.findIndex((cells) => cells[0].startsWith("ERROR "));
  const fallback = rows.findIndex((cells) => /^[0-9A-F]{4}( [0-9A-F]{4}){3,}$/.test(cells[0]));
  const shownError = await codeShownFor(page, error);
  assert.equal(shownError.protocol, rows[error][0]);
  assert.match(shownError.note, /fault of the file/);
  assert.equal(shownError.hex, "");
  const shownFallback = await codeShownFor(page, fallback);
  assert.ok(shownFallback.hex.startsWith(rows[fallback][0]), shownFallback.hex);
  assert.equal(shownFallback.place, [rows[fallback][8], rows[fallback][10], rows[fallback][12]]
    .filter((text) => text !== "").join(" · "));
  for (let index = 0; index < rows.length; ++index) await codeShownFor(page, index);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a code's bursts are drawn with the frames the decoder finds in them marked", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const rows = rowsOf(toolReport(env.REMTAB_DEMO)).slice(1);
  const json = toolOutput(env.REMTAB_DEMO, "json").toString("utf8").trimEnd().split("\n")
    .map((line) => JSON.parse(line));
  const find = (function_, decode = "") => rows.findIndex((cells) => cells[8] === function_ &&
                                                                  cells[6] === decode);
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
    assert.equal(shown.hex, json[row].code, rows[row][8]);
    assert.deepEqual(shown.frames.map((frame) => frame.label.split(" ")[0]), frames, rows[row][8]);
    assert.deepEqual(shown.frames.map((frame) => frame.selected),
                     frames.map((_, index) => index === selected), rows[row][8]);
    const marks = await page.$eval("#code-timeline path.signal", (path) => path.getAttribute("d"));
    const durations = json[row].once.concat(json[row].repeat);
    assert.equal(marks.split("V").length - 1, durations.length, "a rise and a fall per mark");
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a damaged file shows its ERROR rows as the tool reports them", async () => {
  const file = path.join(work, "damaged.cfg");
  const page = await openedOn(file);
  const [, ...expected] = rowsOf(toolReport(file));
  const rows = await shownRows(page);
  assert.deepEqual(rows.map((row) => row.cells), expected);
  const errors = rows.filter((row) => row.kind === "row-error").map((row) => row.cells[0]);
  assert.deepEqual(errors, ["ERROR Frame Child Count mismatch 3,1", "ERROR panelChildType 2",
                            "ERROR action_1(00000001,00001234)"]);
  assert.match(await message(page), /damaged/);
  await page.close();
});

test("a second file opened on the page takes the place of the first", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const file = path.join(work, "damaged.cfg");
  assert.equal(await pickFile(page, file), "shown");
  const [, ...expected] = rowsOf(toolReport(file));
  assert.deepEqual((await shownRows(page)).map((row) => row.cells), expected);
  const power = expected.findIndex((cells) => cells[0] === "NEC1");
  assert.equal((await codeShownFor(page, power)).frames.length, 1);
  const saved = await save(page, "save-report");
  assert.equal(saved.name, "damaged.txt");
  assert.ok(saved.bytes.equals(toolReport(file)));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("a file that is no configuration, an empty one or one without codes gets a plain sentence", async () => {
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
    assert.deepEqual(await shownRows(page), []);
    await page.close();
  }
});

test("names that hold markup are shown as text and run nothing", async () => {
  const file = path.join(work, "markup.cfg");
  const page = await openedOn(file);
  const [, ...expected] = rowsOf(toolReport(file));
  assert.ok(expected.some((cells) => cells.some((cell) => cell.includes("<script>"))));
  const rows = await shownRows(page);
  assert.deepEqual(rows.map((row) => row.cells), expected);
  await clickRow(page, 0);
  await page.waitForSelector("#code:not([hidden])");
  assert.match(await page.$eval("#code-place", (place) => place.textContent), /<svg onload=/);
  for (const details of await page.$$("#outline details")) {
    await details.evaluate((node) => { node.open = true; });
  }
  const outline = await page.$eval("#outline", (nav) => nav.textContent);
  assert.match(outline, /<img src=x onerror=/);
  assert.match(outline, /<\/td><script>/);
  const made = await page.$$eval("main img, main script, main style, main b, main i, main svg[onload]",
                                 (elements) => elements.length);
  assert.equal(made, 0);
  assert.equal(await page.title(), "remtab: the IR codes of a remote's configuration file");
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the page works from a static host as from disk", async () => {
  const server = createServer((request, response) => {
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
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const served = [];
  try {
    const page = await openPage(chrome.browser, `${origin}/index.html`, served);
    assert.equal(await pickFile(page, env.REMTAB_DEMO), "shown");
    assert.equal((await shownRows(page)).length, rowsOf(toolReport(env.REMTAB_DEMO)).length - 1);
    await page.close();
  } finally {
    server.close();
  }
  const elsewhere = served.filter((url) => !url.startsWith(origin + "/") && !/^(data|blob):/.test(url));
  assert.deepEqual(elsewhere, []);
});

test("a screenshot of the page on the demo, a learned code selected", async () => {
  const page = await openedOn(env.REMTAB_DEMO);
  const learned = rowsOf(toolReport(env.REMTAB_DEMO)).slice(1)
    .findIndex((cells) => cells[12] === "Learned codes" && cells[0] === "NEC1");
  await clickRow(page, learned);
  await page.waitForSelector("#code:not([hidden])");
  await page.evaluate(() => { document.getElementById("table-scroll").scrollTop = 0; });
  await page.mouse.move(0, 0);  // no row under the pointer, so none is drawn hovered
  await page.screenshot({ path: env.REMTAB_SCREENSHOT });
  await page.close();
});

// Last: every request of every test above stayed on the machine.
test("no request leaves the machine", () => {
  assert.ok(requests.length > 0);
  const elsewhere = requests.filter((url) => !/^(file|data|blob):/.test(url));
  assert.deepEqual(elsewhere, []);
});
