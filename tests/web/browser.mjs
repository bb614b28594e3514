// The system's Chromium, driven by playwright-core: never a browser download.
import { chromium } from 'playwright-core';

export const CHROMIUM_FLAGS = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

export function launch() {
  return chromium.launch({ executablePath: process.env.ZV_CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_FLAGS });
}

// Opens a page and records what went wrong in it: uncaught errors and failed requests.
export async function open(context, url, problems) {
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`${url}: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`${url}: ${request.url()} failed`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`${url}: ${response.url()} ${response.status()}`);
  });
  await page.goto(url);
  return page;
}

export async function exitCode(page, timeout = 10000) {
  await page.waitForFunction(() => document.body.dataset.exitCode !== undefined, null, { timeout });
  return page.evaluate(() => Number(document.body.dataset.exitCode));
}
