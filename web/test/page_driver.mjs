// Driving the page in the browser as a person would: open it, pick a file,
// read the table's cells, scroll, click, save. Shared by the tests and the
// benchmark.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

// Opens the page at `url` in a new tab of `viewport`'s size; every request it
// makes is pushed to `requests`.
export async function openPage(browser, url, requests, viewport = { width: 1440, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state !== undefined);
  return page;
}

export function pageUrl(pageDir) {
  return pathToFileURL(path.join(pageDir, "index.html")).href;
}

// Waits until the page has read `name` (or failed to); answers its state.
export async function readDone(page, name) {
  await page.waitForFunction(
    (wanted) => !["reading", "ready"].includes(document.body.dataset.state) &&
      document.getElementById("file-name").textContent === wanted,
    { timeout: 60000 }, name);
  return page.$eval("body", (body) => body.dataset.state);
}

// Picks `file` in the page's file chooser and waits until its rows are shown.
export async function pickFile(page, file) {
  const input = await page.$("#file");
  await input.uploadFile(file);
  return readDone(page, path.basename(file));
}

export const message = (page) => page.$eval("#message", (element) => element.textContent);

// Every row the table shows, scrolled through from top to bottom, in the
// table's order: [{index, kind, cells}], `index` the row's place in the
// report (0 = first row).
export async function shownRows(page) {
  return page.evaluate(async () => {
    const scroller = document.getElementById("table-scroll");
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const rows = new Map();
    scroller.scrollTop = 0;
    await frame();
    for (;;) {
      for (const row of scroller.querySelectorAll("tbody tr[data-row]")) {
        rows.set(Number(row.getAttribute("aria-rowindex")), {
          place: Number(row.getAttribute("aria-rowindex")),
          index: Number(row.dataset.row),
          kind: row.className,
          cells: Array.from(row.cells, (cell) => cell.textContent),
        });
      }
      const before = scroller.scrollTop;
      scroller.scrollTop = before + scroller.clientHeight / 2;
      await frame();
      if (scroller.scrollTop === before) break;
    }
    scroller.scrollTop = 0;
    await frame();
    return Array.from(rows.values()).sort((a, b) => a.place - b.place)
      .map(({ index, kind, cells }) => ({ index, kind, cells }));
  });
}

// The names of the columns shown, in their order.
export const headerCells = (page) =>
  page.$$eval("#report thead th", (cells) => cells.map((cell) => cell.dataset.column));

// Scrolls row `index` into sight and clicks it.
export async function clickRow(page, index) {
  await page.evaluate(async (wanted) => {
    const scroller = document.getElementById("table-scroll");
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    for (let y = 0; y <= scroller.scrollHeight; y += scroller.clientHeight / 2) {
      if (scroller.querySelector(`tbody tr[data-row="${wanted}"]`) !== null) break;
      scroller.scrollTop = y;
      await frame();
    }
    scroller.querySelector(`tbody tr[data-row="${wanted}"]`).scrollIntoView({ block: "center", inline: "nearest" });
    await frame();
  }, index);
  await page.click(`tbody tr[data-row="${index}"] td:first-child`);
}

// Types `text` into the search box and waits until the table shows its result.
export async function search(page, text) {
  await page.$eval("#search", (box) => { box.value = ""; });
  await page.type("#search", text);
  await page.$eval("#search", (box) => box.dispatchEvent(new Event("input")));
  await page.waitForFunction((query) => document.getElementById("search").value === query &&
    document.getElementById("table-scroll").dataset.filtered === query, {}, text);
}

// Clicks the save button `id` (in the save menu, opened first) and answers
// the saved file's name and bytes.
export async function save(page, id) {
  const folder = mkdtempSync(path.join(tmpdir(), "remtab-saved-"));
  try {
    const cdp = await page.browser().target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
    await page.$eval("#saves", (menu) => { menu.open = true; });
    await page.click(`#${id}`);
    for (let waited = 0; waited < 30000; waited += 50) {
      const names = readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
      if (names.length > 0 && existsSync(path.join(folder, names[0]))) {
        return { name: names[0], bytes: readFileSync(path.join(folder, names[0])) };
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`nothing saved by #${id}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
