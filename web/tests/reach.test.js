// The page for every screen and every hand, in headless Chromium: it fits a phone, a tablet and
// a projector (no sideways scrolling, no control under 24 pixels, cell numbers readable or
// letters alone said so); the fill tool fills with a finger; the keyboard alone paints and runs;
// axe-core finds nothing on the page idle, running, with the failure report open, and on the
// description; undo and redo walk edits and runs back and forth through the model's steps; the
// captions stand in the page before the module starts.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { ServeSite, LaunchChromium, CloseChromium, OpenPage } = require('./browser');

let site;
let chromium;
let browser;
const errors = [];
// The screenshots are for people to look at; the tests do not read them back.
const shots = process.env.LATTISIM_SHOTS || '/tmp/shots-page';

test.before(async () => {
    site = await ServeSite();
    chromium = await LaunchChromium();
    browser = chromium.browser;
    fs.mkdirSync(shots, { recursive: true });
});
test.after(async () => {
    await CloseChromium(chromium);
    site.server.close();
});

async function Drawn(page) {
    await page.waitForFunction(() => !window.lattisimPage.view.frameRequested);
}

// Where a cell's middle is on the page.
function CellPoint(page, row, col) {
    return page.evaluate((row, col) => {
        const { sim, view } = window.lattisimPage;
        const cell = sim.cellPicture(row, col);
        const box = view.canvas.getBoundingClientRect();
        const zoom = box.width / sim.width();
        return { x: box.left + (cell.left + cell.size / 2) * zoom,
            y: box.top + (cell.top + cell.size / 2) * zoom };
    }, row, col);
}

function Kinds(page) {
    return page.evaluate(() => Array.from(window.lattisimPage.sim.cellKinds()));
}

function ColCount(page) {
    return page.evaluate(() => window.lattisimPage.sim.colCount());
}

function SavedBytes(page) {
    return page.evaluate(() => Array.from(window.lattisimPage.sim.saveLayout()));
}

// What a screen shows: whether the page scrolls sideways, the visible controls smaller than
// 24 x 24 pixels, and what the lattice shows at which size.
function Measure() {
    const { sim, view } = window.lattisimPage;
    const small = [];
    for (const control of document.querySelectorAll(
        'button, select, input, a[href], [role="tab"], [tabindex]')) {
        const box = control.getBoundingClientRect();
        if (box.width === 0 && box.height === 0) continue; // not shown
        if (control.closest('dialog:not([open])') || control.closest('.unseen')) continue;
        if (box.width < 24 || box.height < 24)
            small.push(`${control.id || control.outerHTML.slice(0, 60)}: ${box.width} x ${box.height}`);
    }
    const lattice = view.canvas.getBoundingClientRect();
    const zoom = lattice.width / sim.width();
    // The smallest text of a cell that shows a number, on the page.
    let smallestNumber = Infinity;
    for (let row = 0; row < sim.rowCount(); ++row)
        for (let col = 0; col < sim.colCount(); ++col)
            for (const line of sim.cellPicture(row, col).lines)
                if (/\d/.test(line.text))
                    smallestNumber = Math.min(smallestNumber, line.pixelSize * zoom);
    const key = document.getElementById('colour-key').getBoundingClientRect();
    const plot = document.getElementById('plot').getBoundingClientRect();
    const note = document.getElementById('letters-note');
    return {
        sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        small, zoom, lettersOnly: sim.lettersOnly(),
        smallestNumber: Number.isFinite(smallestNumber) ? smallestNumber : null,
        noteShown: note.getBoundingClientRect().height > 0 && note.textContent.length > 0,
        latticeRight: lattice.right, keyRight: key.right, keyShown: key.width > 0,
        plotRight: plot.right, viewport: window.innerWidth,
        sharp: view.canvas.width === Math.floor(lattice.width * devicePixelRatio + 1e-6) ||
            view.canvas.width === Math.round(lattice.width * devicePixelRatio),
    };
}

test('the page fits every screen from a phone to a projector', async (t) => {
    const screens = [
        { name: 'phone', width: 360, height: 640, deviceScaleFactor: 2 },
        { name: 'phone-landscape', width: 640, height: 360, deviceScaleFactor: 2 },
        { name: 'tablet', width: 768, height: 1024 },
        { name: 'projector', width: 1920, height: 1080 },
    ];
    const zooms = {};
    for (const screen of screens)
        await t.test(`${screen.name} ${screen.width} x ${screen.height}`, async () => {
            const { page } = await OpenPage(browser, site.url + '?seed=4', errors, false, screen);
            await page.select('#examples', 'pile.mnt');
            await page.evaluate(() => {
                for (let i = 0; i < 100; ++i) window.lattisimPage.OneStep();
            });
            for (const colouring of ['0', '1']) {
                await page.click(`#colouring-${colouring}`);
                await Drawn(page);
                const m = await page.evaluate(Measure);
                const what = `${screen.name}, colouring ${colouring}`;
                assert.ok(m.sideways <= 0, `${what}: the page scrolls ${m.sideways} px sideways`);
                assert.deepEqual(m.small, [], `${what}: controls under 24 px`);
                assert.ok(m.sharp, `${what}: the canvas has the screen's pixels`);
                if (m.lettersOnly) {
                    assert.equal(m.smallestNumber, null, `${what}: numbers shown too small`);
                    assert.ok(m.noteShown, `${what}: letters alone, and the page does not say so`);
                } else {
                    assert.ok(m.smallestNumber >= 9, `${what}: numbers at ${m.smallestNumber} px`);
                    assert.ok(!m.noteShown, `${what}: the note shows with the numbers`);
                }
                if (colouring === '1') {
                    assert.ok(m.keyShown && m.keyRight <= m.viewport, `${what}: the colour key`);
                    await page.screenshot({ path: path.join(shots, `${screen.name}.png`),
                        fullPage: true });
                }
                assert.ok(m.plotRight <= m.viewport, `${what}: the plot`);
                zooms[screen.name] = m;
            }
            await page.close();
        });
    // A phone shows letters and says so; the projector draws the lattice far above its own
    // size, with numbers.
    assert.ok(zooms.phone.lettersOnly);
    assert.ok(!zooms.projector.lettersOnly && zooms.projector.zoom > 1.5, JSON.stringify(zooms.projector));
    assert.ok(zooms.tablet.zoom > zooms.phone.zoom);
    assert.deepEqual(errors, []);
});

test('the fill tool fills a rectangle with a finger, and Shift fills with the mouse', async (t) => {
    for (const touch of [true, false])
        await t.test(touch ? 'a finger on the fill tool' : 'the mouse with Shift', async () => {
            const { page } = await OpenPage(browser, site.url, errors, touch,
                touch ? { width: 768, height: 1024 } : {});
            const pointers = [];
            await page.evaluate(() => {
                window.pointerTypes = [];
                document.getElementById('lattice').addEventListener('pointerdown',
                    (event) => window.pointerTypes.push(event.pointerType));
            });
            await page.click('#material-1');
            const from = await CellPoint(page, 2, 2);
            const to = await CellPoint(page, 4, 5);
            if (touch) {
                await page.tap('#tool-fill');
                await page.touchscreen.touchStart(from.x, from.y);
                await page.touchscreen.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
                await page.touchscreen.touchMove(to.x, to.y);
                await page.touchscreen.touchEnd();
            } else {
                await page.keyboard.down('Shift');
                await page.mouse.move(from.x, from.y);
                await page.mouse.down();
                await page.mouse.move(to.x, to.y, { steps: 4 });
                await page.mouse.up();
                await page.keyboard.up('Shift');
            }
            pointers.push(...await page.evaluate(() => window.pointerTypes));
            assert.deepEqual(pointers, [touch ? 'touch' : 'mouse']);
            const kinds = await Kinds(page);
            const cols = await ColCount(page);
            for (let row = 0; row < 8; ++row)
                for (let col = 0; col < 8; ++col) {
                    const inside = row >= 2 && row <= 4 && col >= 2 && col <= 5;
                    assert.equal(kinds[row * cols + col], inside ? 1 : 0, `cell ${row}, ${col}`);
                }
            await page.close();
        });
    assert.deepEqual(errors, []);
});

test('the keyboard alone paints the lattice and runs it', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=6', errors);
    const time = () => page.$eval('#time', (e) => e.textContent.trim());
    // Into the lattice with Tab.
    for (let i = 0; i < 40 && !(await page.evaluate(() => document.activeElement.id === 'lattice')); ++i)
        await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'lattice');
    await page.keyboard.press('2'); // uranium
    assert.equal(await page.$eval('#material-1', (r) => r.checked), true);
    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowDown', 'ArrowDown'])
        await page.keyboard.press(key);
    assert.equal(await page.$eval('#cell-position', (e) => e.textContent.replace(/\s+/g, ' ').trim()),
        'Row: 02 Column: 03');
    assert.equal(await page.$eval('#cursor-cell', (e) => e.textContent), 'Row 02, column 03: Empty');
    await page.keyboard.press('Space');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('3'); // moderator
    await page.keyboard.press('Enter');
    const cols = await ColCount(page);
    let kinds = await Kinds(page);
    assert.equal(kinds[2 * cols + 3], 1);
    assert.equal(kinds[3 * cols + 3], 2);
    assert.equal(await page.$eval('#cursor-cell', (e) => e.textContent), 'Row 03, column 03: Moderator');
    // Space painted: the run did not start.
    assert.equal(await time(), '0.0 ms');
    assert.equal(await page.$eval('#start', (b) => b.hidden), false);
    // The cursor is drawn: the model's outline of the cell.
    const outline = await page.evaluate(() => {
        const { sim, view } = window.lattisimPage;
        const cell = sim.cellPicture(3, 3);
        const g = view.canvas.getContext('2d');
        const scale = view.canvas.width / sim.width();
        const at = g.getImageData(Math.floor((cell.left + cell.size / 2) * scale),
            Math.floor(cell.top * scale + 0.5), 1, 1).data;
        return [at[0], at[1], at[2]];
    });
    assert.deepEqual(outline, [255, 0, 0]);

    // The fill tool from the keyboard: a corner, then the opposite one.
    await page.evaluate(() => document.getElementById('tool-fill').focus());
    await page.keyboard.press('Space');
    assert.equal(await page.$eval('#tool-fill', (r) => r.checked), true);
    await page.focus('#lattice');
    await page.keyboard.press('4'); // absorber
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Space');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    kinds = await Kinds(page);
    for (const [row, col] of [[4, 3], [4, 4], [5, 3], [5, 4]])
        assert.equal(kinds[row * cols + col], 3, `filled cell ${row}, ${col}`);

    // Running: to the Start button with Tab, Enter starts; Space on the page stops, Space
    // continues, Space stops; Right takes one step.
    for (let i = 0; i < 40 && !(await page.evaluate(() => document.activeElement.id === 'start')); ++i)
        await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 2);
    assert.equal(await page.evaluate(() => window.lattisimPage.running), true);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => window.lattisimPage.running), false);
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => window.lattisimPage.running), true);
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => window.lattisimPage.running), false);
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    const stopped = parseFloat(await time());
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('.');
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    assert.equal(parseFloat(await time()), Math.round((stopped + 0.4) * 10) / 10);
    await page.close();
    assert.deepEqual(errors, []);
});

// axe-core from the tests' own packages, put into the page: nothing is fetched.
const AxeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

async function AxeViolations(page) {
    await page.evaluate(AxeSource);
    return page.evaluate(async () => {
        const result = await axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => `${v.impact} ${v.id}: ` +
            v.nodes.map((n) => n.target.join(' ')).join(', '));
    });
}

test('axe-core finds no violation: idle, running, the failure report, the description',
    async (t) => {
        await t.test('idle', async () => {
            const { page } = await OpenPage(browser, site.url, errors);
            assert.deepEqual(await AxeViolations(page), []);
            await page.close();
        });
        await t.test('running, with the temperatures and the colour key', async () => {
            const { page } = await OpenPage(browser, site.url, errors);
            await page.select('#examples', 'pile.mnt');
            await page.click('#colouring-1');
            await page.click('#start');
            await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 2);
            assert.deepEqual(await AxeViolations(page), []);
            assert.match(await page.$eval('#run-state', (e) => e.textContent),
                /^Running\. Time: [\d.]+ ms, fast neutrons: \d+, slow neutrons: \d+\.$/);
            await page.click('#stop');
            assert.match(await page.$eval('#run-state', (e) => e.textContent), /^Stopped\. /);
            await page.close();
        });
        await t.test('the failure report open', async () => {
            const { page } = await OpenPage(browser, site.url + '?seed=99', errors);
            await page.select('#examples', 'boil-dry.mnt');
            await page.select('#speed', '4');
            await page.click('#start');
            await page.waitForFunction(() => document.getElementById('failure').open,
                { timeout: 60000 });
            assert.deepEqual(await AxeViolations(page), []);
            assert.match(await page.$eval('#run-state', (e) => e.textContent),
                /^The simulation stopped because of this failure: The moderator boiled away/);
            await page.close();
        });
        for (const language of ['en', 'hu'])
            await t.test(`the description (${language})`, async () => {
                const page = await browser.newPage();
                await page.goto(site.url + `description-${language}.html`);
                assert.deepEqual(await AxeViolations(page), []);
                const shape = await page.evaluate(() => ({
                    main: document.querySelectorAll('main').length,
                    h1: document.querySelectorAll('h1').length,
                    back: document.querySelector('header a[href="index.html"]') !== null,
                    // characters of the longest line a paragraph can have
                    measure: document.querySelector('main').getBoundingClientRect().width /
                        parseFloat(getComputedStyle(document.querySelector('main')).fontSize),
                }));
                assert.deepEqual({ ...shape, measure: undefined },
                    { main: 1, h1: 1, back: true, measure: undefined });
                assert.ok(shape.measure <= 45, `lines of ${shape.measure} em`);
                await page.close();
            });
        assert.deepEqual(errors, []);
    });

test('the run\'s state is told at most every few seconds', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    await page.select('#examples', 'pile.mnt');
    await page.evaluate(() => {
        window.stateChanges = [];
        new MutationObserver(() => window.stateChanges.push(performance.now()))
            .observe(document.getElementById('run-state'), { childList: true, characterData: true, subtree: true });
    });
    await page.select('#speed', '3');
    await page.click('#start');
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const changes = await page.evaluate(() => window.stateChanges);
    assert.equal(changes.length, 1, 'told when the run started, and not again within 3 s');
    await page.click('#stop');
    await page.close();
    assert.deepEqual(errors, []);
});

test('the tab lists are tab lists: one selected, arrow keys choose', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    const state = () => page.evaluate(() => ({
        selected: [...document.querySelectorAll('#statistics-tabs [role="tab"]')]
            .map((tab) => tab.getAttribute('aria-selected')),
        focused: document.activeElement.id,
        panel: document.getElementById('statistics-panel').getAttribute('aria-labelledby'),
        label: document.getElementById('display-label-0').textContent,
    }));
    assert.deepEqual((await state()).selected, ['true', 'false', 'false', 'false', 'false']);
    await page.focus('#statistics-0');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await state(), { selected: ['false', 'true', 'false', 'false', 'false'],
        focused: 'statistics-1', panel: 'statistics-1', label: 'Produced power' });
    await page.keyboard.press('End');
    assert.equal((await state()).focused, 'statistics-4');
    await page.keyboard.press('ArrowRight'); // round to the first
    assert.equal((await state()).focused, 'statistics-0');
    await page.close();
    assert.deepEqual(errors, []);
});

test('undo and redo walk the edits and the runs back and forth, as far as 100 steps',
    async (t) => {
        const { page } = await OpenPage(browser, site.url + '?seed=8', errors);
        await page.select('#examples', 'pile.mnt');
        // The red outline follows the pointer, and the material is the user's tool, not an
        // edit: both stand as the stroke leaves them.
        await page.click('#material-3');
        const end = await CellPoint(page, 1, 4);
        await page.mouse.move(end.x, end.y);
        const loaded = await SavedBytes(page);
        const disabled = () => page.evaluate(() => [document.getElementById('undo').disabled,
            document.getElementById('redo').disabled]);

        await t.test('a painted stroke', async () => {
            const from = await CellPoint(page, 1, 1);
            const to = await CellPoint(page, 1, 4);
            await page.mouse.move(from.x, from.y);
            await page.mouse.down();
            await page.mouse.move(to.x, to.y, { steps: 5 });
            await page.mouse.up();
            const painted = await SavedBytes(page);
            assert.notDeepEqual(painted, loaded);
            await page.click('#undo');
            assert.deepEqual(await SavedBytes(page), loaded);
            assert.deepEqual(await disabled(), [false, false]); // the load can be undone too
            await page.keyboard.down('Control');
            await page.keyboard.press('y');
            await page.keyboard.up('Control');
            assert.deepEqual(await SavedBytes(page), painted);
        });

        await t.test('a run, with its clock and plot', async () => {
            const before = await SavedBytes(page);
            const strip = () => page.evaluate(() => ({
                time: document.getElementById('time').textContent.trim(),
                records: window.lattisimPage.sim.historyCount(),
            }));
            const idle = await strip();
            await page.click('#start');
            await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 6);
            assert.deepEqual(await disabled(), [true, true], 'no undo while running');
            await page.click('#stop');
            const ran = await SavedBytes(page);
            const after = await strip();
            assert.ok(after.records > 0);
            assert.match(await page.$eval('#undo', (b) => b.title), /^Undo Run to [\d.]+ ms$/);
            await page.keyboard.down('Control');
            await page.keyboard.press('z');
            await page.keyboard.up('Control');
            assert.deepEqual(await SavedBytes(page), before);
            await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
            assert.deepEqual(await strip(), idle);
            await page.click('#redo');
            assert.deepEqual(await SavedBytes(page), ran);
            await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
            assert.deepEqual(await strip(), after);
        });

        await t.test('the limit of 100 steps', async () => {
            const walked = await page.evaluate(() => {
                const p = window.lattisimPage;
                for (let i = 0; i < 110; ++i) {
                    p.sim.choosePaintKind(i % 2 ? 1 : 2);
                    p.sim.paintCell(5, 5);
                }
                let steps = 0;
                while (p.sim.undo()) ++steps;
                return steps;
            });
            assert.equal(walked, 100);
        });
        await page.close();
        assert.deepEqual(errors, []);
    });

test('the row and column under the pointer', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    const point = await CellPoint(page, 4, 11);
    await page.mouse.move(point.x, point.y);
    assert.equal(await page.$eval('#cell-position', (e) => e.textContent.replace(/\s+/g, ' ').trim()),
        'Row: 04 Column: 11');
    await page.select('#language', 'hu');
    assert.equal(await page.$eval('#cell-position', (e) => e.textContent.replace(/\s+/g, ' ').trim()),
        'Sor: 04 Oszlop: 11');
    await page.select('#language', 'en');
    await page.close();
    assert.deepEqual(errors, []);
});

test('the page holds its captions before the module starts', async () => {
    const html = fs.readFileSync(path.join(require('./paths').site, 'index.html'), 'utf8');
    const empty = [];
    for (const found of html.matchAll(/<(\w+)\b[^>]*\bdata-text="(\w+)"[^>]*>([^<]*)<\/\1>/g))
        if (found[3].trim() === '') empty.push(found[2]);
    assert.deepEqual(empty, []);
    assert.match(html, /<button id="start"[^>]*>Start<\/button>/);
    assert.match(html, /<legend data-text="PaletteTitle">Materials<\/legend>/);
    // Before the module: the scripts are held back, the captions show all the same.
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.goto(site.url);
    assert.equal(await page.$eval('#start', (b) => b.textContent), 'Start');
    assert.equal(await page.$eval('#one-step', (b) => b.textContent), 'One step');
    await page.close();
});
