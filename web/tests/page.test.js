// The page in headless Chromium: it loads cleanly, the canvas shows the model's picture of the
// lattice and the plot the model's axes, painting with the mouse changes the cells (in the
// model and on the canvas), Start runs the clock, layouts saved from the page are byte for byte
// what the runner saves for the same lattice, painted changes are not thrown away without
// asking, and a file too large to be a layout is refused.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { isDeepStrictEqual } = require('util');
const paths = require('./paths');
const { ServeSite, LaunchChromium, CloseChromium, OpenPage, Download } = require('./browser');

let site;
let chromium;
let browser;
const errors = [];
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'lattisim-downloads-'));

test.before(async () => {
    site = await ServeSite();
    chromium = await LaunchChromium();
    browser = chromium.browser;
});
test.after(async () => {
    await CloseChromium(chromium);
    site.server.close();
    fs.rmSync(downloads, { recursive: true, force: true });
});

// The centre of a cell's right part (the texts are at its left) in page coordinates, and the
// cell's kind in the model and its colour on the canvas.
async function CellProbe(page, row, col) {
    await Drawn(page);
    return page.evaluate((row, col) => {
        const view = window.lattisimPage.view;
        const sim = window.lattisimPage.sim;
        const cell = sim.cellPicture(row, col);
        const [left, top, right, bottom] =
            [cell.left, cell.top, cell.left + cell.size, cell.top + cell.size];
        const canvas = view.canvas;
        const box = canvas.getBoundingClientRect();
        const scale = canvas.width / sim.width();
        const px = Math.round((right - 3) * scale);
        const py = Math.round(((top + bottom) / 2) * scale);
        const pixel = Array.from(canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3));
        const fill = cell.fill;
        const zoom = box.width / sim.width(); // the lattice's size on the page over its own
        return {
            x: box.left + ((left + right) / 2) * zoom, y: box.top + ((top + bottom) / 2) * zoom,
            kind: sim.cellKinds()[row * sim.colCount() + col], pixel,
            fill: [fill & 255, (fill >> 8) & 255, (fill >> 16) & 255],
        };
    }, row, col);
}

// Waits until the lattice's last requested repaint is done.
async function Drawn(page) {
    await page.waitForFunction(() => !window.lattisimPage.view.frameRequested);
}

// The kinds of the cells in use, row by row: in the page's model, or in a fresh model of the
// page's module that loaded an example.
async function CellKinds(page, example) {
    return page.evaluate((example) => {
        const sim = example ? new window.lattisimPage.module.WebSimulation()
            : window.lattisimPage.sim;
        if (example) sim.loadLayout(Base64Bytes(LattisimData.examples[example]), example);
        const kinds = Array.from(sim.cellKinds());
        if (example) sim.delete();
        return kinds;
    }, example);
}

async function WaitForKinds(page, expected) {
    for (let i = 0; i < 100 && !isDeepStrictEqual(await CellKinds(page), expected); ++i)
        await new Promise((resolve) => setTimeout(resolve, 50));
    assert.deepEqual(await CellKinds(page), expected);
}

// Answers the page's next question; resolves to its text, or fails when none comes.
function AnswerQuestion(page, accept) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('the page asked nothing')), 10000);
        page.once('dialog', async (dialog) => {
            clearTimeout(timer);
            await (accept ? dialog.accept() : dialog.dismiss());
            resolve(dialog.message());
        });
    });
}

async function ChooseFile(page, file) {
    await (await page.$('#load-file')).uploadFile(file);
}

async function ChooseMaterial(page, kind) {
    await page.click(`#material-${kind}`);
}

// Press on the first cell, drag through the others, release on the last: with the mouse, or
// with a finger.
async function Drag(page, cells, touch = false) {
    const first = await CellProbe(page, ...cells[0]);
    if (touch) await page.touchscreen.touchStart(first.x, first.y);
    else {
        await page.mouse.move(first.x, first.y);
        await page.mouse.down();
    }
    for (const cell of cells.slice(1)) {
        const probe = await CellProbe(page, ...cell);
        if (touch) await page.touchscreen.touchMove(probe.x, probe.y);
        else await page.mouse.move(probe.x, probe.y, { steps: 3 });
    }
    if (touch) await page.touchscreen.touchEnd();
    else await page.mouse.up();
}

// Saves the layout with the page's button: the file's bytes once the browser reports the
// download complete.
function SaveFromPage(page, name) {
    return Download(page, '#save', name, downloads);
}

// The failure the runner reports for a layout run from cold with a seed: code, row, column and
// the time as the displays round it.
function RunnerFailure(layout, seed) {
    let summary = '';
    try {
        execFileSync(paths.cli, ['run', '--layout', path.join(paths.examples, layout), '--seed',
            String(seed), '--generations', '5000', '--start'], { encoding: 'utf8' });
    } catch (error) {
        summary = error.stdout;
    }
    const found = /failure code (\d) .* at row (\d+) column (\d+) time ([\d.]+)/.exec(summary);
    assert.ok(found, 'the runner reports a failure: ' + summary);
    return [found[1], found[2], found[3], Number(found[4]).toFixed(1)];
}

function RunnerSaves(args) {
    const out = path.join(downloads, 'runner.mnt');
    execFileSync(paths.cli, ['run', ...args, '--save', out], { encoding: 'utf8' });
    return fs.readFileSync(out);
}

test('the page loads without console errors and shows its captions', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    assert.equal(await page.$eval('#start', (b) => b.textContent), 'Start');
    assert.equal(await page.$eval('#time', (t) => t.textContent.trim()), '0.0 ms');
    await page.close();
    assert.deepEqual(errors, []);
});

// Sets up a cell's picture as the drawing rules say, glyph by glyph with fillText in the cell
// font (not from the page's glyph images), and compares the page's canvas with it. Runs in the
// page; returns per cell what disagrees.
function CompareCells(cells) {
    const { view, sim, module } = window.lattisimPage;
    const font = module.cellFont();
    const scale = view.canvas.width / sim.width();
    const device = (v) => Math.floor(v * scale + 0.5);
    const rgb = (c) => [c & 255, (c >> 8) & 255, (c >> 16) & 255];
    const css = (c) => `rgb(${rgb(c).join()})`;
    const scratch = document.createElement('canvas');
    const out = [];
    for (const [row, col] of cells) {
        const cell = sim.cellPicture(row, col);
        // The inside of the square: its outline and the marks are left out.
        const x0 = device(cell.left + 1);
        const y0 = device(cell.top + 1);
        const w = device(cell.left + cell.size) - x0;
        const h = device(cell.top + cell.size) - y0;
        const shown = view.context.getImageData(x0, y0, w, h).data;
        scratch.width = w;
        scratch.height = h;
        const g = scratch.getContext('2d');
        g.fillStyle = css(cell.fill);
        g.fillRect(0, 0, w, h);
        for (const line of cell.lines) {
            let units = 0;
            g.font = `${line.pixelSize * scale}px "${font.family}"`;
            g.fillStyle = css(line.ink);
            for (const character of line.text) {
                const x = line.x + (units * line.pixelSize * line.squeeze) / (100 * font.unitsPerEm);
                g.setTransform(line.squeeze / 100, 0, 0, 1, device(x) - x0,
                    device(line.baseline) - y0);
                g.fillText(character, 0, 0);
                units += font.advances[character.charCodeAt(0)];
            }
            g.setTransform(1, 0, 0, 1, 0, 0);
        }
        const expected = g.getImageData(0, 0, w, h).data;
        // The fill is what most of the inside shows; every other pixel lies between the fill
        // and the ink of a line.
        const counts = new Map();
        let worst = 0;
        let offInk = 0;
        let inked = 0;
        const fill = rgb(cell.fill);
        const inks = cell.lines.filter((l) => l.text.length).map((l) => rgb(l.ink));
        for (let i = 0; i < shown.length; i += 4) {
            const pixel = [shown[i], shown[i + 1], shown[i + 2]];
            const key = pixel.join();
            counts.set(key, (counts.get(key) || 0) + 1);
            for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(pixel[k] - expected[i + k]));
            if (key === fill.join()) continue;
            ++inked;
            const between = inks.some((ink) => {
                const span = ink.map((v, k) => v - fill[k]);
                const longest = span.reduce((m, v, k) => (Math.abs(v) > Math.abs(span[m]) ? k : m), 0);
                const t = (pixel[longest] - fill[longest]) / span[longest];
                return t >= -0.02 && t <= 1.02 &&
                    pixel.every((v, k) => Math.abs(v - (fill[k] + t * span[k])) <= 3);
            });
            if (!between) ++offInk;
        }
        const common = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0];
        out.push({
            cell: [row, col], texts: cell.lines.map((l) => l.text), fill: fill.join(), common,
            inked, offInk, worst,
        });
    }
    return out;
}

test('the lattice shows the model\'s picture: fills, texts in the cell font, inks', async (t) => {
    const { page } = await OpenPage(browser, site.url + '?seed=3', errors);
    await page.select('#examples', 'pile.mnt');
    await page.evaluate(() => {
        for (let i = 0; i < 60; ++i) window.lattisimPage.OneStep();
    });
    await Drawn(page);

    await t.test('the cell font is the one whose widths the model knows', async () => {
        const off = await page.evaluate(() => {
            const font = window.lattisimPage.module.cellFont();
            const g = document.createElement('canvas').getContext('2d');
            g.font = `100px "${font.family}"`;
            const wrong = [];
            for (let code = 32; code < 127; ++code) {
                const model = (100 * font.advances[code]) / font.unitsPerEm;
                const measured = g.measureText(String.fromCharCode(code)).width;
                if (Math.abs(measured - model) > 0.05) wrong.push([String.fromCharCode(code), measured, model]);
            }
            return wrong;
        });
        assert.deepEqual(off, []);
    });

    // Cells of every material the pile has, and the empty space around it.
    const cells = await page.evaluate(() => {
        const sim = window.lattisimPage.sim;
        const kinds = sim.cellKinds();
        const chosen = new Map();
        kinds.forEach((kind, i) => {
            if (!chosen.has(kind)) chosen.set(kind, [Math.floor(i / sim.colCount()) + 1,
                i % sim.colCount() + 1]);
        });
        return [...chosen.values()].slice(0, 5);
    });
    assert.equal(cells.length, 5);
    for (const colouring of ['0', '1'])
        await t.test(colouring === '1' ? 'temperatures' : 'neutrons', async () => {
            await page.click(`#colouring-tabs button[data-colouring="${colouring}"]`);
            await page.evaluate(() => window.lattisimPage.view.Update());
            await Drawn(page);
            for (const c of await page.evaluate(CompareCells, cells)) {
                const what = `cell ${c.cell} showing ${JSON.stringify(c.texts)}`;
                assert.equal(c.common, c.fill, `${what}: the fill`);
                assert.ok(c.inked > 0, `${what}: no text drawn`);
                assert.equal(c.offInk, 0, `${what}: pixels neither fill nor ink`);
                assert.ok(c.worst <= 2, `${what}: differs from its texts set by the rules by ${c.worst}`);
            }
            // Nothing changed since: a repaint draws nothing.
            assert.equal(await page.evaluate(() => {
                window.lattisimPage.view.Draw();
                return window.lattisimPage.view.drawnCells;
            }), 0);
        });
    await page.close();
    assert.deepEqual(errors, []);
});

// A number beyond the largest unit (only a damaged file holds one) is wider than its cell; its
// text is cut at the cell's edge, so a cell repainted alone leaves its neighbour's outline be.
test('a text too wide for its cell stays inside it', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    await page.select('#examples', 'pile.mnt');
    await Drawn(page);
    const column = await page.evaluate(() => {
        const p = window.lattisimPage;
        const bytes = Base64Bytes(LattisimData.examples['pile.mnt']);
        const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const cols = data.getInt32(8, true);
        // The fast count of cell (2, 2): cells of 88 bytes after a 12-byte head, the count at 48.
        data.setFloat64(12 + (2 * cols + 2) * 88 + 48, 1e300, true);
        p.sim.loadLayout(bytes, 'huge.mnt');
        p.view.Invalidate();
        p.view.Draw();
        // Only cell (2, 2) changes: painted with another material, its counts kept.
        p.sim.choosePaintKind(1);
        p.sim.beginGesture();
        p.sim.paintCell(2, 2);
        p.sim.endGesture();
        p.view.Draw();
        const cell = p.sim.cellPicture(2, 2);
        const neighbour = p.sim.cellPicture(2, 3);
        const g = p.view.canvas.getContext('2d');
        const scale = p.view.canvas.width / p.sim.width();
        const x = Math.round(neighbour.left * scale);
        const pixels = g.getImageData(x, Math.round((neighbour.top + 1) * scale), 1,
            Math.round((neighbour.size - 1) * scale)).data;
        const border = [neighbour.border & 255, (neighbour.border >> 8) & 255,
            (neighbour.border >> 16) & 255];
        const off = [];
        for (let i = 0; i < pixels.length; i += 4)
            if (pixels[i] !== border[0] || pixels[i + 1] !== border[1] || pixels[i + 2] !== border[2])
                off.push(i / 4);
        return { text: cell.lines[0].text, off };
    });
    assert.equal(column.text, '>999E');
    assert.deepEqual(column.off, [], 'the neighbour\'s outline is painted over');
    await page.close();
    assert.deepEqual(errors, []);
});

test('the plot\'s axes are the model\'s: a short run spans 0 to 40 ms in steps of 5', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=3', errors);
    await page.select('#examples', 'pile.mnt');
    // Three history points: the time axis still shows the least span, ten points of 4 ms.
    const labels = await page.evaluate(() => {
        const p = window.lattisimPage;
        for (let i = 0; i < 60; ++i) p.OneStep();
        const g = p.plot.canvas.getContext('2d');
        const drawn = [];
        g.fillText = function (text, x, y) {
            drawn.push(text);
            return CanvasRenderingContext2D.prototype.fillText.call(this, text, x, y);
        };
        p.plot.Draw();
        return drawn;
    });
    const time = ['0', '5', '10', '15', '20', '25', '30', '35', '40'];
    const at = labels.indexOf('0', labels.indexOf('0') + 1); // the vertical axis starts at 0 too
    assert.deepEqual(labels.slice(at, at + time.length), time, labels.join(' '));
    await page.close();
    assert.deepEqual(errors, []);
});

// The plot as drawn frame by frame against the same plot drawn whole at once: the number of its
// pixels that differ by more than a shade.
async function PlotAgainstWhole(page) {
    return page.evaluate(() => {
        const plot = window.lattisimPage.plot;
        const g = plot.canvas.getContext('2d');
        const pixels = () => g.getImageData(0, 0, plot.canvas.width, plot.canvas.height).data;
        const shown = pixels();
        plot.drawn = null;
        plot.Draw();
        const whole = pixels();
        let differing = 0;
        for (let i = 0; i < shown.length; i += 4)
            if (Math.max(Math.abs(shown[i] - whole[i]), Math.abs(shown[i + 1] - whole[i + 1]),
                Math.abs(shown[i + 2] - whole[i + 2])) > 96) ++differing;
        return differing;
    });
}

test('the plot adds a run\'s new points to what it shows, starts again with a new run, ' +
    'and waits while out of sight', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=3', errors);
    await page.select('#examples', 'pile.mnt');
    // Batches of a run, each drawn as its frame would draw it, or only the last one; before
    // them, within the same frame, a Start on other random numbers if asked.
    const run = (batches, eachDrawn, restart) => page.evaluate((batches, eachDrawn, restart) => {
        const p = window.lattisimPage;
        if (restart) {
            p.sim.setSeed(11);
            p.sim.start();
        }
        let draws = 0;
        for (let i = 0; i < batches; ++i) {
            p.RunBatch(20);
            if (p.plot.frameRequested) ++draws;
            if (eachDrawn || i === batches - 1) p.plot.Current(); // the frame's drawing, now
        }
        p.sim.endRun();
        return draws;
    }, batches, eachDrawn, restart);
    assert.ok(await run(90, true, false) > 80, 'the plot follows the run');
    assert.equal(await PlotAgainstWhole(page), 0, 'the lines added frame by frame are the whole');

    // Started again and run further on other random numbers before the next frame: the same
    // axes come, the lines must not.
    const axes = () => page.evaluate(() => {
        const { x, y } = window.lattisimPage.sim.timePlot(0);
        return [x.min, x.max, y.min, y.max];
    });
    const firstAxes = await axes();
    await run(100, false, true);
    assert.deepEqual(await axes(), firstAxes);
    assert.equal(await PlotAgainstWhole(page), 0, 'no line of the run before is left');

    // On a phone the plot is far below the lattice: it is drawn when it comes into sight.
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1 });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForFunction(() => !window.lattisimPage.plot.inSight);
    const waited = await page.evaluate(() => {
        const p = window.lattisimPage;
        p.RunBatch(200);
        p.sim.endRun();
        return { waiting: p.plot.waiting, asked: p.plot.frameRequested };
    });
    assert.deepEqual(waited, { waiting: true, asked: false });
    await page.evaluate(() => document.getElementById('plot').scrollIntoView());
    await page.waitForFunction(() => !window.lattisimPage.plot.waiting &&
        !window.lattisimPage.plot.frameRequested);
    assert.equal(await PlotAgainstWhole(page), 0, 'the plot in sight shows the whole run');
    await page.close();
    assert.deepEqual(errors, []);
});

for (const touch of [false, true])
    test(`painting a block of uranium and moderator with ${touch ? 'a finger' : 'the mouse'} ` +
        'changes the cells', async () => {
        const { page } = await OpenPage(browser, site.url, errors, touch);
        const uranium = [[3, 3], [3, 4], [3, 5], [4, 5], [4, 4], [4, 3]];
        const moderator = [[5, 3], [5, 4], [5, 5], [6, 5]];
        const before = await CellProbe(page, 3, 3);
        await ChooseMaterial(page, 1);
        await Drag(page, uranium, touch);
        await ChooseMaterial(page, 2);
        await Drag(page, moderator, touch);
        await page.waitForFunction(() => !window.lattisimPage.view.frameRequested);
        for (const [cells, kind] of [[uranium, 1], [moderator, 2]])
            for (const cell of cells) {
                const probe = await CellProbe(page, ...cell);
                assert.equal(probe.kind, kind, `cell ${cell} in the model`);
                assert.deepEqual(probe.pixel, probe.fill, `cell ${cell} on the canvas`);
            }
        const untouched = await CellProbe(page, 8, 8);
        assert.equal(untouched.kind, 0);
        assert.notDeepEqual((await CellProbe(page, 3, 3)).pixel, before.pixel);
        await page.close();
        assert.deepEqual(errors, []);
    });

test('Start runs the clock, Stop halts it and offers Continue and Restart', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    await page.select('#examples', 'pile.mnt');
    await page.click('#start');
    assert.equal(await page.$eval('#start', (b) => b.hidden), true);
    await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 8);
    await page.click('#stop');
    const stopped = await page.$eval('#time', (t) => t.textContent);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.$eval('#time', (t) => t.textContent), stopped);
    assert.deepEqual(await page.$$eval('#toolbar button[id]', (buttons) =>
        buttons.filter((b) => !b.hidden).map((b) => b.textContent).slice(0, 3)),
    ['Restart', 'Continue', 'One step']);
    await page.close();
    assert.deepEqual(errors, []);
});

// The strip describes the lattice that is drawn: after a step its clock is the runner's (no
// longer the 0.0 ms the step started from), and a newly chosen layout starts afresh (clock 0,
// no ratio until measured, an empty plot) however long the run before it went.
test('the displays belong to the lattice shown, and a loaded layout starts afresh', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=2', errors);
    await page.select('#examples', 'pile.mnt');
    const strip = () => page.evaluate(() => ({
        time: document.getElementById('time').textContent.trim(),
        ratio: document.getElementById('ratio').textContent.trim(),
        records: window.lattisimPage.sim.historyCount(),
    }));
    await page.click('#one-step');
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    assert.equal((await strip()).time, '0.2 ms');
    await page.click('#start');
    await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 8);
    await page.click('#stop');
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    const ran = await strip();
    assert.ok(ran.records > 0 && ran.ratio !== '', JSON.stringify(ran));
    await page.select('#examples', 'subcritical.mnt');
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    assert.deepEqual(await strip(), { time: '0.0 ms', ratio: '', records: 0 });
    await page.close();
    assert.deepEqual(errors, []);
});

test('a failure stops the run and names the cell the runner names', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=99', errors);
    await page.select('#examples', 'boil-dry.mnt');
    await page.select('#speed', '4');
    await page.click('#start');
    await page.waitForFunction(() => document.getElementById('failure').open);
    const shown = await page.evaluate(() => ['failure-text', 'failure-row', 'failure-col',
        'failure-time'].map((id) => document.getElementById(id).textContent));
    const [, row, col, time] = RunnerFailure('boil-dry.mnt', 99);
    assert.deepEqual(shown.slice(1), [row, col, time + ' ms']);
    assert.match(shown[0], /^The moderator boiled away:\na moderator cell turned completely/);
    assert.equal(await page.$eval('#stop', (b) => b.hidden), true, 'the run stopped');
    await page.click('#failure button[value="ok"]');
    assert.equal(await page.$eval('#failure', (d) => d.open), false);
    await page.close();
    assert.deepEqual(errors, []);
});

test('layouts saved from the page are the runner\'s, byte for byte', async (t) => {
    await t.test('an example painted over', async () => {
        const { page } = await OpenPage(browser, site.url, errors);
        await page.select('#examples', 'subcritical.mnt');
        await ChooseMaterial(page, 1);
        await Drag(page, [[2, 2], [2, 3], [3, 3]]);
        const saved = await SaveFromPage(page, 'subcritical.mnt');
        await page.close();
        const file = path.join(downloads, 'painted.mnt');
        fs.writeFileSync(file, saved);
        assert.ok(saved.equals(RunnerSaves(['--layout', file, '--generations', '0'])));
        assert.ok(!saved.equals(fs.readFileSync(path.join(paths.examples, 'subcritical.mnt'))),
            'the painting is in the file');
    });
    await t.test('forty single steps of a seeded run', async () => {
        const { page } = await OpenPage(browser, site.url + '?seed=5', errors);
        await page.select('#examples', 'pile.mnt');
        for (let i = 0; i < 40; ++i) await page.click('#one-step');
        // The displays show the lattice as it stands after the forty, as the window's do.
        assert.equal((await page.$eval('#time', (e) => e.textContent)).trim(), '8.0 ms');
        const saved = await SaveFromPage(page, 'pile.mnt');
        await page.close();
        assert.ok(saved.equals(RunnerSaves(['--layout', path.join(paths.examples, 'pile.mnt'),
            '--seed', '5', '--generations', '40'])));
    });
    assert.deepEqual(errors, []);
});

test('the language follows the switch, and the screenshot is kept', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    await page.select('#language', 'hu');
    assert.equal(await page.$eval('#start', (b) => b.textContent), 'Indítás');
    await page.select('#language', 'en');
    assert.equal(await page.$eval('#start', (b) => b.textContent), 'Start');
    const shot = process.env.LATTISIM_SCREENSHOT;
    if (shot) {
        // The pile with its rod pulled out warms up within a few hundred generations.
        await page.select('#examples', 'pile.mnt');
        await page.$eval('#rod-number', (field) => {
            field.value = '0';
            field.dispatchEvent(new Event('change'));
        });
        await page.select('#speed', '3');
        await page.click('#start');
        await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 150);
        await page.click('#stop');
        await page.click('#colouring-tabs button[data-colouring="1"]');
        await new Promise((resolve) => setTimeout(resolve, 300));
        await page.screenshot({ path: shot, fullPage: true });
    }
    await page.close();
    assert.deepEqual(errors, []);
});

// Hungarian writes the decimal comma: the clock, the ratio, the undo button's run, the plot's
// labels and the cells' compact numbers take it; English keeps the point, and so do the files
// either language hands out.
test('numbers take the language\'s decimal mark, files keep the point', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=4', errors);
    await page.evaluate(() => {
        // The pile, with a fast count too wide for its cell: the compact form has a fraction.
        const bytes = Base64Bytes(LattisimData.examples['pile.mnt']);
        const data = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        const cols = data.getInt32(8, true);
        data.setFloat64(12 + (2 * cols + 2) * 88 + 48, 12345, true);
        window.lattisimPage.LoadLayout(bytes, 'pile.mnt');
    });
    const cellText = async (language) => {
        await page.select('#language', language);
        await Drawn(page);
        return page.evaluate(() => window.lattisimPage.sim.cellPicture(2, 2).lines[0].text);
    };
    assert.equal(await cellText('hu'), '12,3k');
    assert.equal(await cellText('en'), '12.3k');
    // Sixty single steps: three records of the history, every statistic plotted.
    await page.evaluate(() => {
        for (let i = 0; i < 59; ++i) window.lattisimPage.OneStep();
    });
    await page.click('#one-step');
    const shown = async (language) => {
        await page.select('#language', language);
        await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
        await Drawn(page);
        return page.evaluate(() => {
            const p = window.lattisimPage;
            const text = (id) => document.getElementById(id).textContent.trim();
            const labels = [];
            for (let quantity = 0; quantity < 5; ++quantity) {
                const plot = p.sim.timePlot(quantity);
                labels.push(...plot.x.labels, ...plot.y.labels);
            }
            // The texts the plot draws, on each statistics page.
            const drawn = [];
            const g = p.plot.canvas.getContext('2d');
            g.fillText = function (label, x, y) {
                drawn.push(label);
                return CanvasRenderingContext2D.prototype.fillText.call(this, label, x, y);
            };
            const shownPage = p.plot.page;
            for (let quantity = 0; quantity < 5; ++quantity) {
                p.plot.page = quantity;
                p.plot.Draw();
            }
            p.plot.page = shownPage;
            delete g.fillText;
            return {
                time: text('time'), ratio: text('ratio'), undo: document.getElementById('undo').title,
                labels, drawn, csv: p.sim.historyCsvText(), summary: p.sim.summary(60),
                layout: Array.from(p.sim.layoutBytes()),
            };
        });
    };
    const hu = await shown('hu');
    const en = await shown('en');
    assert.equal(en.time, '12.0 ms');
    assert.equal(hu.time, '12,0 ms');
    assert.match(en.ratio, /^\d+\.\d{7}$/);
    assert.equal(hu.ratio, en.ratio.replace('.', ','));
    assert.match(en.undo, /12\.0 ms/);
    assert.match(hu.undo, /12,0 ms/);
    const fractions = en.labels.filter((label) => label.includes('.'));
    assert.ok(fractions.length > 0, en.labels.join(' '));
    assert.deepEqual(hu.labels, en.labels.map((label) => label.replace('.', ',')));
    assert.ok(hu.drawn.some((label) => /\d,\d/.test(label)), hu.drawn.join(' '));
    assert.ok(!en.drawn.some((label) => /\d,\d/.test(label)), en.drawn.join(' '));
    // The files are the same bytes in both languages.
    assert.equal(hu.csv, en.csv);
    assert.match(en.csv, /\d\.\d/);
    assert.equal(hu.summary, en.summary);
    assert.deepEqual(hu.layout, en.layout);
    await page.close();
    assert.deepEqual(errors, []);
});

// The rod's field is read by the model: a point in every language, a comma where the language
// writes one, rounded to a whole percent; a text that is no number moves nothing and is told.
test('the rod\'s field takes the language\'s decimal mark and tells what is no number',
    async (t) => {
        const { page } = await OpenPage(browser, site.url, errors);
        const type = async (text) => {
            await page.click('#rod-number', { clickCount: 3 });
            await page.keyboard.press('Backspace');
            await page.type('#rod-number', text);
            await page.keyboard.press('Enter');
            return page.evaluate(() => {
                const message = document.getElementById('message');
                const told = message.open ? document.getElementById('message-text').textContent
                    : '';
                if (message.open) message.close();
                return { rod: window.lattisimPage.sim.rodPosition(), told,
                    field: document.getElementById('rod-number').value };
            });
        };
        const cases = [
            { language: 'hu', text: '40,4', rod: 40 },
            { language: 'hu', text: '12.6', rod: 13 },
            { language: 'hu', text: '150', rod: 100 },
            { language: 'hu', text: '1,2,3', rod: 100, told: /^'1,2,3' nem érvényes rúdhelyzet/ },
            { language: 'en', text: '30.5', rod: 31 },
            { language: 'en', text: '18,5', rod: 31, told: /^'18,5' is not a rod position/ },
            { language: 'en', text: 'abc', rod: 31, told: /^'abc' is not a rod position/ },
        ];
        for (const c of cases)
            await t.test(`${c.language}: ${c.text}`, async () => {
                await page.select('#language', c.language);
                const result = await type(c.text);
                assert.equal(result.rod, c.rod);
                assert.equal(result.field, String(c.rod));
                if (c.told) assert.match(result.told, c.told);
                else assert.equal(result.told, '');
            });
        await page.close();
        assert.deepEqual(errors, []);
    });

test('painted changes are asked about before an example, a file or Clear replaces them',
    async (t) => {
        const replacements = [
            { name: 'an example', replace: (page) => page.select('#examples', 'pile.mnt') },
            {
                name: 'a layout file',
                replace: (page) => ChooseFile(page, path.join(paths.examples, 'pile.mnt')),
            },
            { name: 'Clear', replace: (page) => page.click('#clear'), clears: true },
        ];
        for (const c of replacements)
            await t.test(c.name, async () => {
                const { page } = await OpenPage(browser, site.url, errors);
                await ChooseMaterial(page, 1);
                await Drag(page, [[3, 3], [3, 4], [4, 4]]);
                const painted = await CellKinds(page);
                const replaced = c.clears ? painted.map(() => 0) : await CellKinds(page, 'pile.mnt');
                assert.notDeepEqual(replaced, painted);

                const dismissed = AnswerQuestion(page, false);
                await c.replace(page);
                assert.equal(await dismissed, 'Discard the changes to the layout?');
                assert.deepEqual(await CellKinds(page), painted, 'Cancel keeps the painting');
                assert.equal(await page.$eval('#examples', (list) => list.value), '');

                const accepted = AnswerQuestion(page, true);
                await c.replace(page);
                await accepted;
                await WaitForKinds(page, replaced);
                // A load leaves nothing to ask about; a Clear is an edit of its own.
                assert.equal(await page.evaluate(() => window.lattisimPage.sim.edited()),
                    Boolean(c.clears));
                await page.close();
            });
        assert.deepEqual(errors, []);
    });

test('leaving the page asks only while the layout holds edits', async (t) => {
    const paint = async (page) => {
        await ChooseMaterial(page, 2);
        await Drag(page, [[2, 2], [2, 3]]);
    };
    const cases = [
        { name: 'painted', asks: true, steps: paint },
        {
            name: 'painted and saved', asks: false,
            steps: async (page) => {
                await paint(page);
                await SaveFromPage(page, 'layout.mnt');
            },
        },
        {
            name: 'an example run for a few steps', asks: false,
            steps: async (page) => {
                await page.select('#examples', 'pile.mnt');
                for (let i = 0; i < 5; ++i) await page.click('#one-step');
            },
        },
    ];
    for (const c of cases)
        await t.test(c.name, async () => {
            const { page } = await OpenPage(browser, site.url, errors);
            await c.steps(page);
            const questions = [];
            page.on('dialog', async (dialog) => {
                questions.push(dialog.type());
                await dialog.accept();
            });
            const closed = new Promise((resolve) => page.once('close', resolve));
            await page.close({ runBeforeUnload: true });
            await closed;
            assert.deepEqual(questions, c.asks ? ['beforeunload'] : []);
        });
    assert.deepEqual(errors, []);
});

test('a file larger than any layout is refused unread, as a damaged one is', async (t) => {
    // The largest lattice: 26 x 41 cells of 88 bytes, and 671 bytes around them.
    const largest = 671 + 88 * 26 * 41;
    for (const size of [largest + 1, 1.5 * 2 ** 30])
        await t.test(`${size} bytes`, async () => {
            const { page } = await OpenPage(browser, site.url, errors);
            await ChooseMaterial(page, 1);
            await Drag(page, [[3, 3], [3, 4]]);
            const painted = await CellKinds(page);
            const file = path.join(downloads, 'huge.mnt');
            fs.closeSync(fs.openSync(file, 'w'));
            fs.truncateSync(file, size); // sparse: nothing is written
            const questions = [];
            page.on('dialog', async (dialog) => {
                questions.push(dialog.message());
                await dialog.dismiss();
            });
            // Counts the page's reads of the file's contents.
            await page.evaluate(() => {
                window.fileReads = 0;
                const read = Blob.prototype.arrayBuffer;
                Blob.prototype.arrayBuffer = function (...args) {
                    ++window.fileReads;
                    return read.apply(this, args);
                };
            });
            await ChooseFile(page, file);
            await page.waitForFunction(() => document.getElementById('message').open,
                { timeout: 10000 });
            assert.equal(await page.evaluate(() => window.fileReads), 0, 'the file was read');
            assert.match(await page.$eval('#message-text', (text) => text.textContent),
                /^The layout could not be loaded\.\nhuge\.mnt: the file is too large/);
            assert.deepEqual(questions, [], 'nothing is asked: the painting stays');
            assert.deepEqual(await CellKinds(page), painted);
            fs.rmSync(file);
            await page.close();
        });
    assert.deepEqual(errors, []);
});
