// Figures of the page, for the notes (not a test): the module's size compressed, the load time
// from a local server, the time a full repaint of the lattice takes, the CPU a run at the
// standard pace takes, the generations per second at the fastest speed in headless Chromium
// against the runner on the same layout and seed, and how long a click on a cell takes to show
// during a run at the fastest speed; and, to read the standard pace's figure against, what
// Chromium spends on minimal pages that change as often.
//   node measure.js [--layout pile.mnt] [--rounds 2] [site folder ...]
// With several site folders (an older build beside this one, say), each round measures them one
// after the other, so that they share the machine's moods.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const paths = require('./paths');
const { ServeSite, LaunchChromium, CloseChromium, OpenPage } = require('./browser');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function Options() {
    const options = { layout: 'pile.mnt', rounds: 2, sites: [] };
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; ++i) {
        if (args[i] === '--layout') options.layout = args[++i];
        else if (args[i] === '--rounds') options.rounds = Number(args[++i]);
        else options.sites.push(path.resolve(args[i]));
    }
    if (!options.sites.length) options.sites.push(paths.site);
    return options;
}

const Median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};
const Ms = (value) => value.toFixed(2) + ' ms';

// CPU seconds used so far by a process and each of its descendants (Chromium's browser,
// renderer, GPU and utility processes), from /proc, by process.
function TreeCpuSeconds(root) {
    const children = new Map();
    const times = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue; // ended meanwhile
        }
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const pid = Number(entry);
        const parent = Number(fields[1]);
        times.set(pid, (Number(fields[11]) + Number(fields[12])) / 100); // utime + stime, ticks
        if (!children.has(parent)) children.set(parent, []);
        children.get(parent).push(pid);
    }
    const tree = new Map();
    const queue = [root];
    while (queue.length) {
        const pid = queue.pop();
        tree.set(pid, times.get(pid) || 0);
        queue.push(...(children.get(pid) || []));
    }
    return tree;
}

// The CPU seconds the tree used between two readings, as a share of a core over the seconds
// between them. A process that ended meanwhile (the renderer of a page closed before) takes its
// time with it and is not counted; one that started counts whole.
function CoreShare(before, after, seconds) {
    let used = 0;
    for (const [pid, time] of after) used += time - (before.get(pid) || 0);
    return ((100 * used) / seconds).toFixed(1) + ' % of a core';
}

// Runs in the page: what the measurements need of a cell, from whichever binding the page has
// (the picture of a newer page, the frame of cells of an older one).
function InstallProbes() {
    const { sim, view } = window.lattisimPage;
    window.measure = {
        geometry(row, col) {
            if (sim.cellPicture) {
                const c = sim.cellPicture(row, col);
                return { left: c.left, top: c.top, right: c.left + c.size, bottom: c.top + c.size };
            }
            const frame = sim.cellFrame();
            const at = (row * sim.colCount() + col) * 11;
            return { left: frame[at], top: frame[at + 1], right: frame[at + 2], bottom: frame[at + 3] };
        },
        kinds() {
            if (sim.cellKinds) return Array.from(sim.cellKinds());
            const frame = sim.cellFrame();
            const kinds = [];
            for (let at = 7; at < frame.length; at += 11) kinds.push(frame[at]);
            return kinds;
        },
        // The canvas pixel where a cell shows its fill: right of its texts, between its lines.
        pixel(row, col) {
            const g = this.geometry(row, col);
            const scale = view.canvas.width / sim.width();
            const data = view.context.getImageData(Math.round((g.right - 3) * scale),
                Math.round(((g.top + g.bottom) / 2) * scale), 1, 1).data;
            return data[0] | (data[1] << 8) | (data[2] << 16);
        },
    };
}

// Full repaints of the lattice: the view forgets what it drew and draws every cell again.
async function MeasureRepaint(page, colouring) {
    await page.click(`#colouring-tabs button[data-colouring="${colouring}"]`);
    await page.waitForFunction(() => !window.lattisimPage.view.frameRequested);
    return page.evaluate(() => {
        const view = window.lattisimPage.view;
        const draw = [];
        const flushed = [];
        for (let i = 0; i < 220; ++i) {
            view.Invalidate();
            const began = performance.now();
            view.Draw();
            const drawn = performance.now();
            // Reading a pixel back waits for the canvas to be rasterised.
            view.context.getImageData(0, 0, 1, 1);
            const rasterised = performance.now();
            if (i >= 20) {
                draw.push(drawn - began);
                flushed.push(rasterised - began);
            }
        }
        return { draw, flushed };
    });
}

// Clicks that paint cells empty during a run at the fastest speed: from the click's event to
// the end of the repaint after which the cell's pixel shows empty space.
async function MeasureClicks(page, count) {
    await page.evaluate(() => {
        const { view, sim } = window.lattisimPage;
        const empty = sim.emptyColour();
        window.clicks = [];
        view.canvas.addEventListener('pointerdown', (event) => {
            window.clicks.push({ cell: window.nextCell, pressed: event.timeStamp, shown: 0 });
        }, true);
        const draw = view.Draw.bind(view);
        view.Draw = () => {
            draw();
            const last = window.clicks[window.clicks.length - 1];
            if (last && !last.shown && window.measure.pixel(...last.cell) === empty)
                last.shown = performance.now();
        };
    });
    const targets = await page.evaluate((count) => {
        const cols = window.lattisimPage.sim.colCount();
        const cells = [];
        window.measure.kinds().forEach((kind, i) => {
            if (kind === 1) cells.push([Math.floor(i / cols), i % cols]);
        });
        const step = Math.max(1, Math.floor(cells.length / count));
        return cells.filter((_, i) => i % step === 0).slice(0, count);
    }, count);
    await page.click('#material-0');
    await page.select('#speed', '4');
    await page.click('#start');
    await sleep(1500);
    const delays = [];
    for (const cell of targets) {
        const at = await page.evaluate((row, col) => {
            const g = window.measure.geometry(row, col);
            const box = window.lattisimPage.view.canvas.getBoundingClientRect();
            const scale = box.width / window.lattisimPage.sim.width();
            return [box.left + (g.right - 3) * scale, box.top + ((g.top + g.bottom) / 2) * scale];
        }, ...cell);
        const before = await page.evaluate((cell) => {
            window.nextCell = cell;
            return window.clicks.length;
        }, cell);
        await page.mouse.click(at[0], at[1]);
        await page.waitForFunction((n) => window.clicks.length > n, {}, before);
        try {
            await page.waitForFunction(() => window.clicks[window.clicks.length - 1].shown > 0,
                { timeout: 5000 });
        } catch {
            delays.push(Infinity);
            continue;
        }
        const click = await page.evaluate(() => window.clicks[window.clicks.length - 1]);
        delays.push(click.shown - click.pressed);
        await sleep(250);
    }
    await page.click('#stop');
    return delays;
}

// Generations per second of the runner on the layout from cold.
function RunnerRate(layout) {
    const generations = 20000;
    const began = process.hrtime.bigint();
    execFileSync(paths.cli, ['run', '--layout', path.join(paths.examples, layout), '--start',
        '--seed', '1', '--generations', String(generations)]);
    return generations / (Number(process.hrtime.bigint() - began) / 1e9);
}

async function MeasureSite(site, layout, chromium) {
    const server = await ServeSite(site);
    const errors = [];
    const lines = [];
    const say = (text) => lines.push('  ' + text);
    try {
        const loads = [];
        for (let i = 0; i < 3; ++i) {
            const { page, loadMs } = await OpenPage(chromium.browser, server.url, errors);
            loads.push(loadMs);
            await page.close();
        }
        say(`page load until the model runs: ${loads.join(', ')} ms`);

        // (a) A full repaint of the lattice after some generations, in both displays.
        let { page } = await OpenPage(chromium.browser, server.url + '?seed=1', errors);
        await page.select('#examples', layout);
        await page.evaluate(() => {
            for (let i = 0; i < 200; ++i) window.lattisimPage.OneStep();
        });
        for (const [colouring, name] of [['0', 'neutrons'], ['1', 'temperatures']]) {
            const { draw, flushed } = await MeasureRepaint(page, colouring);
            say(`full repaint, ${name}: median ${Ms(Median(draw))}, best ${Ms(Math.min(...draw))}` +
                ` (rasterised too: median ${Ms(Median(flushed))}, best ${Ms(Math.min(...flushed))})`);
        }
        await page.click('#colouring-tabs button[data-colouring="0"]');
        await page.close();

        // (b) and (c): a run from cold at the standard pace and at the fastest speed.
        ({ page } = await OpenPage(chromium.browser, server.url + '?seed=1', errors));
        await page.select('#examples', layout);
        const browserPid = chromium.browser.process().pid;
        // A page just loaded keeps Chromium busy for a second or two; its tail would be counted
        // to the run. The page open and at rest is the floor the runs stand on.
        await sleep(5000);
        {
            const cpuBefore = TreeCpuSeconds(browserPid);
            const began = process.hrtime.bigint();
            await sleep(5000);
            const wall = Number(process.hrtime.bigint() - began) / 1e9;
            const rest = CoreShare(cpuBefore, TreeCpuSeconds(browserPid), wall);
            say(`at rest: all of Chromium ${rest}`);
        }
        // The standard pace twice over: its first ten seconds, while the browser still compiles
        // the module's busiest code, and the ten after them, as a run goes on in a lesson.
        for (const [speed, name, seconds, further] of [['1', 'standard', 10, 10],
            ['4', 'fastest', 10, 0]]) {
            await page.select('#speed', speed);
            // The runner just before the page, for a machine whose load comes and goes.
            const cliRate = speed === '4' ? RunnerRate(layout) : 0;
            const before = await page.metrics();
            const generationsBefore =
                await page.evaluate(() => window.lattisimPage.generationsRun || 0);
            const cpuBefore = TreeCpuSeconds(browserPid);
            const began = process.hrtime.bigint();
            await page.click('#start');
            await sleep(seconds * 1000);
            const wall = Number(process.hrtime.bigint() - began) / 1e9;
            const cpuBetween = TreeCpuSeconds(browserPid);
            const cpu = CoreShare(cpuBefore, cpuBetween, wall);
            const after = await page.metrics();
            const run = await page.evaluate(() => window.lattisimPage.generationsRun) -
                generationsBefore;
            const busy = (after.TaskDuration - before.TaskDuration) / wall;
            const rate = run / wall;
            say(`${name}: ${rate.toFixed(0)} generations/s` +
                (speed === '4' ? ` (${((100 * rate) / cliRate).toFixed(0)} % of the runner's ` +
                    `${cliRate.toFixed(0)} just before)` : '') +
                `, page's main thread busy ${(100 * busy).toFixed(1)} %, ` +
                `all of Chromium ${cpu}`);
            if (further) {
                const then = process.hrtime.bigint();
                await sleep(further * 1000);
                const span = Number(process.hrtime.bigint() - then) / 1e9;
                const last = await page.metrics();
                say(`${name}, the ${further} s after: page's main thread busy ` +
                    `${((100 * (last.TaskDuration - after.TaskDuration)) / span).toFixed(1)} %, ` +
                    `all of Chromium ${CoreShare(cpuBetween, TreeCpuSeconds(browserPid), span)}`);
            }
            await page.click('#stop');
        }
        await page.close();

        // (d) Clicks during a run at the fastest speed.
        ({ page } = await OpenPage(chromium.browser, server.url + '?seed=1', errors));
        await page.select('#examples', layout);
        await page.evaluate(InstallProbes);
        const delays = await MeasureClicks(page, 12);
        say(`click to screen at the fastest speed: median ${Ms(Median(delays))}, ` +
            `worst ${Ms(Math.max(...delays))} (${delays.map((d) => d.toFixed(0)).join(', ')})`);
        await page.close();
    } finally {
        server.server.close();
    }
    if (errors.length) say('console errors: ' + errors.join(' | '));
    return lines;
}

// What Chromium itself costs here for pages that show something new at the standard pace (five
// frames a second) and do nothing else: a number changed in a paragraph, a number plus a
// 540 px canvas filled anew, and what the page changes at a tick without the model's work. The
// page's figure at the standard pace stands on these.
const ReferencePages = {
    'nothing shown, a timer only': 'setInterval(() => ++n, 200);',
    'one number changed': `setInterval(() => requestAnimationFrame(() => {
        text.textContent = (++n * 0.2).toFixed(1); }), 200);`,
    'one number and a 540 px canvas': `const g = canvas.getContext('2d', { willReadFrequently: true });
        const image = g.createImageData(540, 540);
        setInterval(() => requestAnimationFrame(() => {
            ++n;
            for (let i = 0; i < image.data.length; i += 4) {
                image.data[i] = (i + n) & 255;
                image.data[i + 3] = 255;
            }
            g.putImageData(image, 0, 0);
            text.textContent = (n * 0.2).toFixed(1); }), 200);`,
    // What the page shows at each tick, and nothing else: the lattice's canvas written whole
    // and four numbers changed (the lattice's size is the page's at 1100 x 900).
    'the lattice\'s canvas and four numbers': `const g = canvas.getContext('2d', { willReadFrequently: true });
        const image = g.createImageData(861, 574);
        const pixels = new Uint32Array(image.data.buffer);
        setInterval(() => requestAnimationFrame(() => {
            pixels.fill(0xff000000 | (++n * 2654435761));
            g.putImageData(image, 0, 0);
            for (const id of ['text', 'a', 'b', 'c'])
                document.getElementById(id).textContent = (n * 0.2).toFixed(1); }), 200);`,
};

async function MeasureReferences(chromium) {
    const lines = [];
    const browserPid = chromium.browser.process().pid;
    for (const [name, script] of Object.entries(ReferencePages)) {
        const page = await chromium.browser.newPage();
        await page.setViewport({ width: 1100, height: 900 });
        await page.setContent('<!doctype html><p>Time <span id="text">0</span> ms ' +
            '<span id="a"></span> <span id="b"></span> <span id="c"></span></p>' +
            '<canvas id="canvas" width="861" height="574"></canvas><script>let n = 0; ' +
            script + '</script>');
        await sleep(3000);
        const cpuBefore = TreeCpuSeconds(browserPid);
        const began = process.hrtime.bigint();
        await sleep(10000);
        const wall = Number(process.hrtime.bigint() - began) / 1e9;
        lines.push(`  reference page, ${name}: all of Chromium ` +
            CoreShare(cpuBefore, TreeCpuSeconds(browserPid), wall));
        await page.close();
    }
    return lines;
}

async function Main() {
    const { layout, rounds, sites } = Options();
    for (const site of sites)
        for (const name of ['lattisim.js', 'data.js']) {
            const bytes = fs.readFileSync(path.join(site, name));
            console.log(`${site}/${name}: ${bytes.length} bytes, ` +
                `${zlib.gzipSync(bytes, { level: 9 }).length} gzip, ` +
                `${zlib.brotliCompressSync(bytes).length} brotli`);
        }

    const chromium = await LaunchChromium();
    try {
        for (let round = 1; round <= rounds; ++round) {
            console.log(`round ${round} on ${layout}`);
            console.log((await MeasureReferences(chromium)).join('\n'));
            for (const site of sites) {
                console.log(`${site}:`);
                console.log((await MeasureSite(site, layout, chromium)).join('\n'));
            }
        }
    } finally {
        await CloseChromium(chromium);
    }
}

Main().catch((error) => {
    console.error(error);
    process.exit(1);
});
