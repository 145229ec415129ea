// Figures of the page, for the notes (not a test): the module's size compressed, the load time
// from a local server, the CPU a run at the standard pace takes, and the generations per
// second at the fastest speed in headless Chromium against the runner on the same layout.
//   node measure.js [layout, default pile.mnt]
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const paths = require('./paths');
const { ServeSite, LaunchChromium, CloseChromium, OpenPage } = require('./browser');

const layout = process.argv[2] || 'pile.mnt';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function Main() {
    for (const name of ['lattisim.js', 'data.js']) {
        const bytes = fs.readFileSync(path.join(paths.site, name));
        console.log(`${name}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzip, ` +
            `${zlib.brotliCompressSync(bytes).length} brotli`);
    }

    const generations = 20000;
    const began = process.hrtime.bigint();
    execFileSync(paths.cli, ['run', '--layout', path.join(paths.examples, layout), '--start',
        '--seed', '1', '--generations', String(generations)]);
    const cliSeconds = Number(process.hrtime.bigint() - began) / 1e9;
    console.log(`runner: ${(generations / cliSeconds).toFixed(0)} generations/s on ${layout}`);

    const site = await ServeSite();
    const chromium = await LaunchChromium();
    const errors = [];
    const loads = [];
    for (let i = 0; i < 5; ++i) {
        const { page, loadMs } = await OpenPage(chromium.browser, site.url, errors);
        loads.push(loadMs);
        await page.close();
    }
    console.log(`page load until the model runs: ${loads.join(', ')} ms`);

    const { page } = await OpenPage(chromium.browser, site.url + '?seed=1', errors);
    await page.select('#examples', layout);
    for (const [speed, name, seconds] of [['1', 'standard', 10], ['4', 'fastest', 10]]) {
        await page.select('#speed', speed);
        const before = await page.metrics();
        const generationsBefore = await page.evaluate(() => window.lattisimPage.generationsRun || 0);
        await page.click('#start');
        await sleep(seconds * 1000);
        await page.click('#stop');
        const after = await page.metrics();
        const run = await page.evaluate(() => window.lattisimPage.generationsRun) - generationsBefore;
        const busy = (after.TaskDuration - before.TaskDuration) / seconds;
        console.log(`${name}: ${(run / seconds).toFixed(0)} generations/s, ` +
            `main thread busy ${(100 * busy).toFixed(1)} % of the time`);
    }
    await page.close();
    await CloseChromium(chromium);
    site.server.close();
    if (errors.length) console.log('console errors:', errors);
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
