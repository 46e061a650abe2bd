// Benchmark of the page in headless Chromium (not a test): how long from
// picking a file to its rows shown, for the demo and a large configuration.
//   node bench/page_bench.mjs PAGE_DIR FILE...
// PAGE_DIR is the built page (build-web/page); each FILE is opened five times
// in a fresh tab, a second after the page is loaded (REMTAB_BENCH_SETTLE_MS=0:
// at once), and the median and the slowest time are printed.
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

// Milliseconds from the file picked to its rows in the table, measured in the
// page itself: from the file input's change event to the table built.
async function timeOpening(browser, file) {
  const page = await openPage(browser, pageUrl(pageDir), []);
  // A person takes longer than this to pick a file; meanwhile the page has
  // started the module's worker.
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  await page.evaluate(() => {
    document.getElementById("file").addEventListener("change", () => {
      window.benchStart = performance.now();
    }, { capture: true });
  });
  const state = await pickFile(page, file);
  const elapsed = await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => resolve(performance.now() - window.benchStart))));
  const rows = await page.$eval("#table-scroll", (scroller) => scroller.dataset.shownRows);
  await page.close();
  if (state !== "shown") throw new Error(`${file}: the page says ${state}`);
  return { elapsed, rows: Number(rows) };
}

const chrome = await launchChromium(chromium);
try {
  for (const file of files) {
    const times = [];
    let rows = 0;
    for (let run = 0; run < kRuns; ++run) {
      const result = await timeOpening(chrome.browser, file);
      times.push(result.elapsed);
      rows = result.rows;
    }
    times.sort((a, b) => a - b);
    const megabytes = (statSync(file).size / 1e6).toFixed(1);
    console.log(`${path.basename(file)}: ${megabytes} MB, ${rows} rows: median ` +
      `${times[Math.floor(kRuns / 2)].toFixed(0)} ms, slowest ${times[kRuns - 1].toFixed(0)} ms`);
  }
} finally {
  await chrome.close();
}
