// Headless Chromium for the page's tests and benchmark: found on PATH (or in
// REMTAB_CHROMIUM), started with a fresh profile and nothing of its own
// reaching out to the network.
import { mkdtempSync, rmSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const browserNames = ["chromium", "chromium-browser", "google-chrome"];

// The browser's path: REMTAB_CHROMIUM, else the first of browserNames on PATH;
// null when there is none.
export function findChromium() {
  if (process.env.REMTAB_CHROMIUM) return process.env.REMTAB_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of browserNames) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Starts the browser; `close()` ends it and removes its profile and downloads.
export async function launchChromium(executablePath) {
  const profile = mkdtempSync(path.join(tmpdir(), "remtab-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  // The sandbox cannot start as root; anyone else keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath, headless: true, args });
  return {
    browser,
    profile,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
