// The pages in Chromium: the saver's command lines with the browser's own dialogs, the
// console in its text area, and every page without a page error.
// Usage: node pages_test.mjs <built pages folder>
import { launch, open, exitCode } from './browser.mjs';
import { serve } from './serve.mjs';

const root = process.argv[2];
const { server, base } = await serve(root);
const browser = await launch();
const problems = [];
let failures = 0;

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// Waits until the page has shown count pictures.
async function pictures(page, count) {
  await page.waitForFunction((n) => Number(document.getElementById('screen').dataset.pictures || 0) >= n, count,
                             { timeout: 15000 });
}

// The canvas's lit (not black) pixels, and the most of them in one row: a line of text
// lights more pixels in a row than the tower can.
async function picturePlan(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let lit = 0, widestRow = 0;
    for (let y = 0; y < canvas.height; ++y) {
      let row = 0;
      for (let x = 0; x < canvas.width; ++x) {
        const i = (y * canvas.width + x) * 4;
        if (data[i] | data[i + 1] | data[i + 2]) ++row;
      }
      lit += row;
      widestRow = Math.max(widestRow, row);
    }
    return { lit, widestRow };
  });
}

const shots = process.env.ZV_WEB_SHOTS || '';
async function shot(page, name) {
  if (shots) await page.screenshot({ path: `${shots}/${name}.png` });
}

// Runs a page whose program asks one question; answers it and returns the dialog and the page.
async function answered(context, path, answer) {
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`${path}: ${error.message}`));
  const dialog = new Promise((resolve) => page.once('dialog', resolve));
  await page.goto(base + path);
  const shown = await Promise.race([dialog, new Promise((resolve) => setTimeout(resolve, 10000, null))]);
  if (shown) await (answer ? shown.accept() : shown.dismiss());
  return { page, shown };
}

try {
  const context = await browser.newContext();

  // The command lines: the no-options box, the test prompt answered No and Yes, an
  // unknown switch, and arguments no program expects.
  {
    const { page, shown } = await answered(context, 'morv.html?args=/c', true);
    check(shown && shown.type() === 'alert' &&
          shown.message() === 'Dieser Bildschirmschoner hat keine Optionen, die sie einstellen können.',
          `/c shows the no-options text (${shown && shown.message()})`);
    check(await exitCode(page) === 0, '/c ends with exit code 0');
  }
  {
    const { page, shown } = await answered(context, 'morv.html?args=', false);
    check(shown && shown.type() === 'confirm' && shown.message() === 'Sreensaver testen?', 'no argument asks the test question');
    check(await exitCode(page) === 0, 'No ends with exit code 0');
  }
  {
    const { page, shown } = await answered(context, 'morv.html?args=', true);
    check(shown !== null, 'the test question again');
    await pictures(page, 3);
    check(await page.evaluate(() => document.body.dataset.exitCode) === undefined, 'Yes runs the saver');
    await page.keyboard.press('x');
    check(await exitCode(page) === 0, 'the saver after Yes ends on a key with exit code 0');
  }

  // The saver: the tower and the credit line, a new picture on every visit, and a key or
  // a pointer move ends it with exit code 0.
  // The timer's seed keeps whole seconds, so the visits start more than a second apart.
  const starts = [];
  let visited = 0;
  for (const ending of ['key', 'pointer']) {
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, visited + 1100 - Date.now())));
    visited = Date.now();
    const page = await open(context, `${base}morv.html`, problems);
    await page.mouse.move(5, 5);  // away from the canvas: the saver starts without a pointer
    await pictures(page, 3);
    const picture = await picturePlan(page);
    check(picture.lit > 500 && picture.widestRow >= 130,
          `${ending} visit: the tower and the credit line (${picture.lit} lit pixels, ${picture.widestRow} in the widest row)`);
    check(await page.title() === 'morv', `the page's title is the window title (${await page.title()})`);
    starts.push(await page.evaluate(() => document.getElementById('screen').dataset.third));
    if (ending === 'key') await shot(page, 'morv');
    const before = Date.now();
    if (ending === 'key') {
      await page.keyboard.press('Space');
    } else {
      const box = await page.locator('#screen').boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 4 });
    }
    check(await exitCode(page) === 0, `a ${ending} ends the saver with exit code 0 (${Date.now() - before} ms)`);
    await page.close();
  }
  check(starts[0] && starts[1] && starts[0] !== starts[1], 'two visits start with different pictures');

  for (const args of ['/p%201234', '%25%00%FF', '/c:123456%20%20x']) {
    const page = await open(context, `${base}morv.html?args=${args}`, problems);
    const dialogs = [];
    page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.accept(); });
    check(await exitCode(page) === 0, `args=${args} ends with exit code 0`);
    await page.close();
  }

  // The console: its text in the text area, keys from it, a line typed into it.
  {
    const page = await open(context, `${base}console.html`, problems);
    const area = page.locator('#console');
    await page.waitForFunction(() => document.getElementById('console').value.includes('Press a key'));
    check((await area.inputValue()).includes('zvgfx console - 80 x 25'), 'the console shows its title row');
    await area.press('Space');
    await page.waitForFunction(() => document.getElementById('console').value.includes('This is page 1'));
    await area.press('Enter');
    await page.waitForFunction(() => document.getElementById('console').value.includes('Your name'));
    await area.pressSequentially('Web');
    await area.press('Enter');
    await page.waitForFunction(() => document.getElementById('console').value.includes('Hello, Web!'));
    await area.press('F1');
    await page.waitForFunction(() => document.getElementById('console').value.includes('key code 15359 (0x3BFF)'));
    check(true, 'console keys: a key, a typed line, F1 as 0x3BFF');
    await area.press('q');
    check(await exitCode(page) === 0, 'q ends the console with exit code 0');
  }
  // Leaving the console's page hands its program the close key.
  {
    const page = await open(context, `${base}console.html`, problems);
    const area = page.locator('#console');
    const shows = (text) => page.waitForFunction((t) => document.getElementById('console').value.includes(t), text);
    await shows('Press a key');
    await area.press('Space');
    await shows('This is page 1');
    await area.press('Enter');
    await shows('Your name');
    await area.press('Enter');
    await shows('Press keys to see their codes');
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
    await shows('key code 27647 (0x6BFF)');
    check(await exitCode(page) === 0, 'leaving the console page: the close key 0x6BFF, exit code 0');
  }

  // Every example page shows its picture; a key ends those that wait for one.
  for (const name of ['lines_and_boxes', 'paint_tiles', 'text_window', 'turtle', 'palette_cycle', 'key_mouse_echo']) {
    const page = await open(context, `${base}${name}.html`, problems);
    await pictures(page, 2);
    await page.waitForTimeout(300);
    const picture = await picturePlan(page);
    check(picture.lit > 200, `${name} shows its picture (${picture.lit} lit pixels)`);
    await shot(page, name);
    await page.close();
  }
  // A window program's page: Alt+Enter and the full-screen button switch it into full
  // screen and back while it keeps running. Trusted key and click events count as gestures.
  {
    const page = await open(context, `${base}key_mouse_echo.html`, problems);
    await pictures(page, 2);
    const fullScreen = (on) => page.waitForFunction((want) => (document.fullscreenElement !== null) === want, on,
                                                    { timeout: 5000 }).then(() => true, () => false);
    const running = async () => await page.evaluate(() => document.body.dataset.exitCode) === undefined;
    await page.keyboard.press('Alt+Enter');
    const altIn = await fullScreen(true);
    const scale = await page.evaluate(() => Number(document.getElementById('screen').dataset.scale));
    await page.keyboard.press('Alt+Enter');
    check(altIn && await fullScreen(false) && await running(), `Alt+Enter switches into full screen and back (scale ${scale})`);
    await page.locator('#fullscreen').click();
    const buttonIn = await fullScreen(true);
    await page.keyboard.press('Alt+Enter');
    check(buttonIn && await fullScreen(false) && await running(), 'the full-screen button switches into full screen');
    await page.close();
  }

  // Leaving the page ends a program waiting for a key as the close button does. Once the
  // page is gone nothing of it can be seen, so the page is told it is being left.
  {
    const page = await open(context, `${base}morv.html`, problems);
    await page.mouse.move(5, 5);
    await pictures(page, 3);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
    check(await exitCode(page) === 0, 'leaving the page ends the saver with exit code 0');
    await page.goto('about:blank');
    await page.close();
  }
  {
    const page = await open(context, `${base}opengl_triangle.html`, problems);
    check((await page.locator('#note').innerText()).includes('WebGL'), 'the OpenGL example page says why it has no program');
    await page.close();
  }
} catch (error) {
  check(false, `the run: ${error.message}`);
} finally {
  await browser.close();
  server.close();
}
check(problems.length === 0, `no page error${problems.length ? ': ' + problems.join('; ') : ''}`);
process.exit(failures ? 1 : 0);
