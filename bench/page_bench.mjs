// Benchmark of the page in headless Chromium (not a test): how long from
// picking a file to its first rows shown (a large file's come before the
// rest) and to the whole table with its counts and filters, and the JavaScript heap the page and the
// module's worker hold once the rows and the code view's codes are there,
// and how long a copy of one code in a format made apart takes.
//   node bench/page_bench.mjs PAGE_DIR FILE...
// PAGE_DIR is the built page (build-web/page); each FILE is opened five times
// in a fresh tab, a second after the page is loaded (REMTAB_BENCH_SETTLE_MS=0:
// at once), and the median and the slowest time are printed, with the heap of
// the last run (after a garbage collection).
import { statSync } from "node:fs";
import path from "node:path";
import { findChromium, launchChromium } from "../web/test/browser.mjs";
import { openPage, pageUrl, pickFile } from "../web/test/page_driver.mjs";

const kRuns = 5;
const kSettleMs = Number(process.env.REMTAB_BENCH_SETTLE_MS ?? 1000);
const [pageDir, ...files] = process.argv.slice(2);
if (pageDir === undefined || files.length === 0) {
  console.error("use: node bench/page_bench.mjs PAGE_DIR FILE...");
  process.exit(1);
}
const chromium = findChromium();
if (chromium === null) {
  console.error("chromium not found (put it on PATH or set REMTAB_CHROMIUM)");
  process.exit(1);
}

// The bytes of JavaScript heap in use in the page and in its workers, after
// a garbage collection in each, and beside each the bytes of the array
// buffers they hold (typed arrays, the WebAssembly module's memory).
async function heapInUse(page) {
  const sessions = [await page.createCDPSession()];
  for (const worker of page.workers()) sessions.push(worker.client);
  const used = [];
  for (const session of sessions) {
    await session.send("HeapProfiler.collectGarbage");
    const usage = await session.send("Runtime.getHeapUsage");
    used.push({ heap: usage.usedSize, buffers: usage.backingStorageSize ?? 0 });
  }
  const sum = (parts, key) => parts.reduce((total, part) => total + part[key], 0);
  return { page: used[0], workers: { heap: sum(used.slice(1), "heap"), buffers: sum(used.slice(1), "buffers") } };
}

// Milliseconds from the file picked to its first rows in the table and to the
// whole table, measured in the page itself: from the file input's change
// event to the frame after the rows are there, and after the page says it
// shows the whole table.
async function timeOpening(browser, file, measureHeap) {
  const page = await openPage(browser, pageUrl(pageDir), []);
  // A person takes longer than this to pick a file; meanwhile the page has
  // started the module's worker.
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  // The first rows shown: the first time the table's body holds rows (a
  // large file's first rows come before the rest), timed at the frame after.
  await page.evaluate(() => {
    document.getElementById("file").addEventListener("change", () => {
      window.benchStart = performance.now();
    }, { capture: true });
    const body = document.querySelector("#table-scroll tbody");
    const seen = new MutationObserver(() => {
      if (body.querySelector("tr[data-row]") === null) return;
      seen.disconnect();
      requestAnimationFrame(() => { window.benchFirstRows = performance.now() - window.benchStart; });
    });
    seen.observe(body, { childList: true });
    // The whole table: the page says so on its body.
    const whole = new MutationObserver(() => {
      if (document.body.dataset.state !== "shown") return;
      whole.disconnect();
      requestAnimationFrame(() => { window.benchWhole = performance.now() - window.benchStart; });
    });
    whole.observe(document.body, { attributes: true, attributeFilter: ["data-state"] });
  });
  const state = await pickFile(page, file);
  await page.waitForFunction(() => window.benchWhole !== undefined);
  const { elapsed, firstRows } = await page.evaluate(() => ({ elapsed: window.benchWhole, firstRows: window.benchFirstRows }));
  const rows = await page.$eval("#table-scroll", (scroller) => scroller.dataset.shownRows);
  let heap = null;
  let copyMs = null;
  if (measureHeap) {
    // The code view's codes are made right after the rows (in a worker that
    // then ends); a first search and a sort build what they keep.
    await page.waitForFunction(() => document.getElementById("message").textContent !== "", { timeout: 120000 });
    await page.click('th[data-column="Protocol"] button');
    await page.type("#search", "a");
    await page.waitForFunction(() => document.getElementById("table-scroll").dataset.filtered === "a",
                               { timeout: 120000 });
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await page.click('tbody tr[data-row] td');
    await page.waitForFunction(() => document.getElementById("code").dataset.row !== "" &&
      !document.getElementById("message").textContent.startsWith("Reading the codes"), { timeout: 120000 });
    heap = await heapInUse(page);
    // A copy of one code in a format the page does not keep: made apart
    // from the whole file, as a save is.
    const copyStart = Date.now();
    await page.click('#code-copies button[data-copy="lirc"]');
    await page.waitForFunction(() => /^(Copied|Not copied)/.test(document.getElementById("code-copied").textContent),
                               { timeout: 120000 });
    copyMs = Date.now() - copyStart;
  }
  await page.close();
  if (state !== "shown") throw new Error(`${file}: the page says ${state}`);
  return { elapsed, firstRows, rows: Number(rows), heap, copyMs };
}

const megabytes = (bytes) => (bytes / 1e6).toFixed(1);

const chrome = await launchChromium(chromium);
try {
  for (const file of files) {
    const times = [];
    const firstTimes = [];
    let last = null;
    for (let run = 0; run < kRuns; ++run) {
      last = await timeOpening(chrome.browser, file, run === kRuns - 1);
      times.push(last.elapsed);
      firstTimes.push(last.firstRows);
    }
    const spread = (list) => {
      list.sort((a, b) => a - b);
      return `median ${list[Math.floor(kRuns / 2)].toFixed(0)} ms, slowest ${list[kRuns - 1].toFixed(0)} ms`;
    };
    console.log(`${path.basename(file)}: ${megabytes(statSync(file).size)} MB, ${last.rows} rows: first rows ` +
      `shown ${spread(firstTimes)}; the whole table ${spread(times)}; ` +
      `JavaScript heap ${megabytes(last.heap.page.heap)} MB in the page (and ${megabytes(last.heap.page.buffers)} ` +
      `MB of arrays), ${megabytes(last.heap.workers.heap)} MB in the worker (and ${megabytes(last.heap.workers.buffers)} ` +
      `MB of arrays and the module's memory); one code copied as LIRC in ${last.copyMs} ms`);
  }
} finally {
  await chrome.close();
}
