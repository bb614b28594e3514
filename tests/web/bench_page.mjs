// The saver's page measured in Chromium: pictures per second and the page's main-thread
// share over five seconds, and the size of what a visitor loads (raw and gzip).
// Usage: node bench_page.mjs <built pages folder>
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launch, open } from './browser.mjs';
import { serve } from './serve.mjs';

const root = process.argv[2];
for (const file of ['morv.wasm', 'morv.js', 'page.js']) {
  const bytes = readFileSync(`${root}/${file}`);
  console.log(`${file}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} gzip`);
}

const { server, base } = await serve(root);
const browser = await launch();
try {
  const page = await open(await browser.newContext(), `${base}morv.html`, []);
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => Number(document.getElementById('screen').dataset.pictures || 0) >= 10);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const task = metrics.find((m) => m.name === 'TaskDuration').value;
    const pictures = await page.evaluate(() => Number(document.getElementById('screen').dataset.pictures));
    return { task, pictures, at: Date.now() };
  };
  const first = await sample();
  await page.waitForTimeout(5000);
  const last = await sample();
  const seconds = (last.at - first.at) / 1000;
  console.log(`pictures per second: ${((last.pictures - first.pictures) / seconds).toFixed(1)}`);
  console.log(`main-thread share: ${(100 * (last.task - first.task) / seconds).toFixed(1)} %`);
} finally {
  await browser.close();
  server.close();
}
