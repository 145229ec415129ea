// The page's lessons and data out, in headless Chromium: a shared link carries the layout byte
// for byte, and a damaged, foreign or oversized one is refused with a clear message and changes
// nothing; the examples come from the site's examples/index.json, a teacher's lesson with them;
// the history downloads as the runner's CSV and the lattice and plot as PNG pictures; and after
// the first visit the page works with the server gone, its copy replaced by a new build's.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const paths = require('./paths');
const { ServeSite, LaunchChromium, CloseChromium, OpenPage, Download } = require('./browser');

let site;
let chromium;
let browser;
const errors = [];
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'lattisim-lessons-'));
// The largest lattice: 26 x 41 cells of 88 bytes, and 671 bytes around them.
const LargestLayout = 671 + 88 * 26 * 41;

test.before(async () => {
    site = await ServeSite();
    chromium = await LaunchChromium();
    browser = chromium.browser;
});
test.after(async () => {
    await CloseChromium(chromium);
    site.server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
});

// A copy of the built site, to change (a teacher's lesson, a new build) and serve apart.
function CopySite() {
    const folder = fs.mkdtempSync(path.join(scratch, 'site-'));
    fs.cpSync(paths.site, folder, { recursive: true });
    return folder;
}

// Paints cells with a material through the model's edit calls, as a drag does.
async function Paint(page, cells, kind) {
    await page.evaluate((cells, kind) => {
        const p = window.lattisimPage;
        p.sim.choosePaintKind(kind);
        p.sim.beginGesture();
        for (const [row, col] of cells) p.sim.paintCell(row, col);
        p.sim.endGesture();
        p.GuardEdits();
        p.view.Update();
    }, cells, kind);
}

function Kinds(page) {
    return page.evaluate(() => Array.from(window.lattisimPage.sim.cellKinds()));
}

const Packed = (bytes) => zlib.deflateRawSync(bytes, { level: 9 }).toString('base64url');
const Example = (name) => fs.readFileSync(path.join(paths.examples, name));

test('a shared link carries the layout byte for byte, with its name', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=3', errors);
    await page.select('#examples', 'pile.mnt');
    // A run leaves populations and temperatures in the cells: every byte of them must travel.
    for (let i = 0; i < 30; ++i) await page.click('#one-step');
    await Paint(page, [[2, 2], [2, 3], [5, 7]], 3);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-dialog').open);
    const link = await page.$eval('#share-link', (field) => field.value);
    assert.ok(link.startsWith(site.url + '?seed=3#name=pile.mnt&layout='), link);
    assert.equal(await page.evaluate(() => window.lattisimPage.sim.edited()), true,
        'sharing is not saving: leaving the page still asks');
    await browser.defaultBrowserContext().overridePermissions(site.url,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('share-status').textContent !== '');
    assert.equal(await page.$eval('#share-status', (s) => s.textContent), 'The link is on the clipboard.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    await page.click('#share-dialog form button:not(#copy-link)');
    const original = await Download(page, '#save', 'pile.mnt', scratch);
    await page.close();
    // The fragment is plain deflate in base64url, which any tool can unpack.
    const packed = new URL(link).hash.replace(/^.*layout=/, '');
    assert.ok(zlib.inflateRawSync(Buffer.from(packed, 'base64url')).equals(original));

    const { page: opened } = await OpenPage(browser, link, errors);
    await opened.evaluate(() => window.lattisimPage.links.opening);
    assert.deepEqual(await Kinds(opened), await opened.evaluate((bytes) => {
        const sim = new window.lattisimPage.module.WebSimulation();
        sim.loadLayout(Uint8Array.from(bytes), 'x.mnt');
        const kinds = Array.from(sim.cellKinds());
        sim.delete();
        return kinds;
    }, [...original]));
    const saved = await Download(opened, '#save', 'pile.mnt', scratch);
    assert.ok(saved.equals(original), 'saved after opening the link: the same bytes');
    await opened.close();
    assert.deepEqual(errors, []);
});

// Counts the bytes every decompression in the page is fed and puts out, as they pass.
function CountInflatedBytes() {
    const Native = window.DecompressionStream;
    window.inflatedBytes = 0;
    window.fedBytes = 0;
    window.DecompressionStream = class {
        constructor(format) {
            const inner = new Native(format);
            const feed = new TransformStream({
                transform(chunk, out) {
                    window.fedBytes += chunk.byteLength;
                    out.enqueue(chunk);
                },
            });
            feed.readable.pipeTo(inner.writable).catch(() => {});
            this.writable = feed.writable;
            this.readable = inner.readable.pipeThrough(new TransformStream({
                transform(chunk, out) {
                    window.inflatedBytes += chunk.byteLength;
                    out.enqueue(chunk);
                },
            }));
        }
    };
}

test('a link opened over painted changes asks first, and Cancel keeps them', async () => {
    const { page } = await OpenPage(browser, site.url, errors);
    await Paint(page, [[4, 4], [4, 5]], 2);
    const painted = await Kinds(page);
    const link = '#name=runaway.mnt&layout=' + Packed(Example('runaway.mnt'));
    for (const accept of [false, true]) {
        const asked = new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error('the page asked nothing')), 10000);
            page.once('dialog', async (dialog) => {
                clearTimeout(timer);
                await (accept ? dialog.accept() : dialog.dismiss());
                resolve(dialog.message());
            });
        });
        // The same link again makes no change of the fragment: it is cleared in between.
        await page.evaluate((hash) => {
            location.hash = hash;
        }, link);
        assert.equal(await asked, 'Discard the changes to the layout?');
        await page.evaluate(() => window.lattisimPage.links.opening);
        if (!accept) {
            assert.deepEqual(await Kinds(page), painted);
            await page.evaluate(() => {
                location.hash = '';
            });
        }
    }
    assert.equal(await page.evaluate(() => window.lattisimPage.layoutName), 'runaway.mnt');
    assert.ok((await Download(page, '#save', 'runaway.mnt', scratch)).equals(Example('runaway.mnt')));
    await page.close();
    assert.deepEqual(errors, []);
});

test('a damaged, foreign or oversized link is refused and changes nothing', async (t) => {
    const layout = Example('pile.mnt');
    const refused = /^The layout of the link could not be loaded\.\n/;
    const cases = [
        { name: 'damaged: cut short', layout: Packed(layout).slice(0, 200), says: /damaged or incomplete/ },
        { name: 'damaged: not base64', layout: 'bm90IGEgbGF5b3V0*!', says: /damaged or incomplete/ },
        {
            name: 'damaged: another compression (gzip)',
            layout: zlib.gzipSync(layout).toString('base64url'), says: /damaged or incomplete/,
        },
        {
            name: 'foreign: a letter, packed',
            layout: Packed(Buffer.from('Dear class, tomorrow we look at the control rod.')),
            says: /\nlink: the file is too short to be a layout \(48 bytes\)$/,
        },
        {
            name: 'foreign: other bytes of a layout\'s size, named',
            layout: Packed(Buffer.alloc(layout.length, 0x7f)), fileName: 'lesson.mnt',
            says: /\nlesson\.mnt: not a layout file \(it claims/,
        },
        {
            // A 90 MB run of zeros packs into some 90 KB: shorter than a layout's longest link.
            name: 'oversized: a decompression bomb', layout: Packed(Buffer.alloc(90e6)),
            says: /holds more than the largest layout \(94.?479 bytes\)/, streamed: true,
        },
        {
            name: 'oversized: longer than any layout\'s link', layout: 'A'.repeat(400000),
            says: /holds more than the largest layout/, streamed: false,
        },
    ];
    for (const c of cases)
        await t.test(c.name, async () => {
            const { page } = await OpenPage(browser, site.url, errors);
            await page.select('#examples', 'subcritical.mnt');
            await Paint(page, [[3, 3], [3, 4]], 1);
            const before = await Kinds(page);
            const questions = [];
            page.on('dialog', async (dialog) => {
                questions.push(dialog.message());
                await dialog.dismiss();
            });
            await page.evaluate(CountInflatedBytes);
            const fields = new URLSearchParams(c.fileName ? { name: c.fileName } : {});
            fields.set('layout', c.layout);
            await page.evaluate((hash) => {
                location.hash = hash;
            }, fields.toString());
            await page.waitForFunction(() => document.getElementById('message').open,
                { timeout: 20000 });
            const message = await page.$eval('#message-text', (text) => text.textContent);
            assert.match(message, refused);
            assert.match(message, c.says);
            assert.deepEqual(questions, [], 'nothing is asked: the painting stays');
            assert.deepEqual(await Kinds(page), before);
            assert.equal(await page.evaluate(() => window.lattisimPage.sim.edited()), true);
            if (c.streamed !== undefined) {
                const [fed, inflated] = await page.evaluate(() =>
                    [window.fedBytes, window.inflatedBytes]);
                if (c.streamed) {
                    // Given up at the largest layout, having fed the inflater a few pieces only
                    // of the packed 90 KB: the rest is never unpacked, held or read.
                    assert.ok(inflated > LargestLayout && inflated < LargestLayout + 2 ** 20,
                        `unpacked ${inflated} bytes before giving up`);
                    assert.ok(fed < 8192, `fed ${fed} packed bytes to the inflater`);
                } else assert.equal(fed + inflated, 0, 'refused before unpacking');
            }
            await page.close();
        });
    await t.test('opening the page with a damaged link leaves the starting lattice', async () => {
        const { page: fresh } = await OpenPage(browser, site.url, errors);
        const starting = await Kinds(fresh);
        await fresh.close();
        const { page } = await OpenPage(browser, site.url + '#layout=' + cases[0].layout, errors);
        await page.waitForFunction(() => document.getElementById('message').open);
        assert.match(await page.$eval('#message-text', (text) => text.textContent), refused);
        assert.deepEqual(await Kinds(page), starting);
        await page.close();
    });
    assert.deepEqual(errors, []);
});

test('the examples are read from examples/index.json, a teacher\'s lesson with them',
    async (t) => {
        const folder = CopySite();
        const examples = path.join(folder, 'examples');
        const indexFile = path.join(examples, 'index.json');
        const shipped = JSON.parse(fs.readFileSync(indexFile, 'utf8'));
        assert.deepEqual(shipped.map((e) => e.file),
            ['subcritical.mnt', 'source-only.mnt', 'pile.mnt', 'runaway.mnt', 'boil-dry.mnt']);
        // The lesson: a layout and a line of the index. Beside it, lines a careless or hostile
        // edit may leave, each of which is to be left out.
        fs.copyFileSync(path.join(paths.examples, 'runaway.mnt'), path.join(examples, 'óra 1.mnt'));
        fs.copyFileSync(path.join(paths.examples, 'pile.mnt'), path.join(folder, 'secret.mnt'));
        const index = [...shipped,
            { file: 'óra 1.mnt', en: 'Our first lesson', hu: 'Az első óránk' },
            { file: '../secret.mnt', en: 'climbs out of the folder' },
            { file: '%2e%2e/secret.mnt', en: 'climbs out, escaped' },
            { file: 'sub/secret.mnt', en: 'a folder part' },
            { file: 'secret.exe', en: 'not a layout' },
            { file: 'missing.mnt', en: 'not in the folder' },
            { file: 'pile.mnt', en: 'named twice' },
            { file: 'odd.mnt', en: 5 },
            'pile.mnt',
        ];
        fs.writeFileSync(indexFile, JSON.stringify(index));
        const served = await ServeSite(folder);
        const seen = [];
        const { page } = await OpenPage(browser, served.url, seen);
        const options = () => page.$$eval('#examples option',
            (list) => list.slice(1).map((o) => [o.value, o.textContent]));
        const offered = await options();
        assert.deepEqual(offered.map((o) => o[0]), [...shipped.map((e) => e.file), 'óra 1.mnt']);
        assert.match(offered.at(-1)[1], /^óra 1 \S Our first lesson$/);
        await page.select('#language', 'hu');
        assert.match((await options()).at(-1)[1], /Az első óránk/);
        await page.select('#language', 'en');
        await page.select('#examples', 'óra 1.mnt');
        assert.ok((await Download(page, '#save', 'óra 1.mnt', scratch)).equals(Example('runaway.mnt')));
        // Only the folder's own files were asked for; the missing one is the only failure.
        const layouts = served.server.requests.filter((r) => r.endsWith('.mnt'));
        assert.ok(layouts.every((r) => r.startsWith('/examples/')), String(layouts));
        assert.ok(layouts.includes('/examples/óra 1.mnt'));
        assert.ok(seen.every((e) => /404/.test(e)) && seen.length === 1, String(seen));

        await t.test('a damaged index: the built-in examples', async () => {
            fs.writeFileSync(indexFile, '[{"file": "pile.mnt",');
            await page.reload();
            await page.waitForFunction(() => window.lattisimPage !== undefined);
            assert.deepEqual((await options()).map((o) => o[0]), shipped.map((e) => e.file));
        });
        await page.close();
        served.server.close();
    });

test('opened from a folder: the built-in examples, no service worker, no errors', async () => {
    const { page } = await OpenPage(browser, 'file://' + path.join(paths.site, 'index.html'), errors);
    const offered = await page.$$eval('#examples option', (list) => list.slice(1).map((o) => o.value));
    assert.deepEqual(offered, ['subcritical.mnt', 'source-only.mnt', 'pile.mnt', 'runaway.mnt',
        'boil-dry.mnt']);
    await page.select('#examples', 'pile.mnt');
    assert.equal(await page.evaluate(() => window.lattisimPage.layoutName), 'pile.mnt');
    assert.equal(await page.$('link[rel="manifest"]'), null);
    await page.close();
    assert.deepEqual(errors, []);
});

test('the history downloads as the runner\'s CSV of the same run', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=11', errors);
    await page.select('#examples', 'pile.mnt');
    await page.select('#speed', '3');
    await page.click('#start');
    await page.waitForFunction(() => parseFloat(document.getElementById('time').textContent) >= 60);
    await page.click('#stop');
    // The displays follow the last batch at the next frame.
    await page.waitForFunction(() => !window.lattisimPage.displaysRequested);
    const time = parseFloat(await page.$eval('#time', (e) => e.textContent));
    const csv = await Download(page, '#download-csv', 'pile.csv', scratch);
    await page.close();
    const out = path.join(scratch, 'runner.csv');
    execFileSync(paths.cli, ['run', '--layout', path.join(paths.examples, 'pile.mnt'), '--seed', '11',
        '--generations', String(Math.round(time / 0.2)), '--start', '--csv', out]);
    assert.ok(csv.toString().split('\n').length > 10, 'the run left records');
    assert.equal(csv.toString(), fs.readFileSync(out, 'utf8'));
    assert.ok(csv.equals(fs.readFileSync(out)));
    assert.deepEqual(errors, []);
});

// The chunks of a PNG file, each checked against its CRC.
function PngChunks(bytes) {
    assert.ok(bytes.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])),
        'the PNG signature');
    const chunks = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        assert.equal(bytes.readUInt32BE(at + 8 + length), zlib.crc32(bytes.subarray(at + 4, at + 8 + length)),
            `the CRC of ${type}`);
        chunks.push({ type, data });
        at += 12 + length;
    }
    return chunks;
}

test('the lattice and the plot download as PNG pictures of the canvases', async () => {
    const { page } = await OpenPage(browser, site.url + '?seed=2', errors);
    await page.select('#examples', 'pile.mnt');
    for (let i = 0; i < 60; ++i) await page.click('#one-step');
    for (const [button, name, canvas] of [['#download-lattice', 'pile-lattice.png', 'lattice'],
        ['#download-plot', 'pile-plot.png', 'plot']]) {
        const size = await page.evaluate((id) => {
            const c = document.getElementById(id);
            return [c.width, c.height];
        }, canvas);
        const chunks = PngChunks(await Download(page, button, name, scratch));
        assert.equal(chunks[0].type, 'IHDR');
        assert.equal(chunks.at(-1).type, 'IEND');
        const header = chunks[0].data;
        assert.deepEqual([header.readUInt32BE(0), header.readUInt32BE(4)], size, name);
        const channels = { 2: 3, 6: 4 }[header[9]];
        assert.ok(header[8] === 8 && channels, `8-bit RGB or RGBA in ${name}`);
        // The image data unpacks to every row of the picture.
        const pixels = zlib.inflateSync(Buffer.concat(
            chunks.filter((c) => c.type === 'IDAT').map((c) => c.data)));
        assert.equal(pixels.length, size[1] * (1 + size[0] * channels));
    }
    await page.close();
    assert.deepEqual(errors, []);
});

test('after the first visit the page works offline; a new build replaces its copy', async (t) => {
    const folder = CopySite();
    // A lesson added after the build: the copy keeps it too.
    fs.copyFileSync(path.join(paths.examples, 'runaway.mnt'), path.join(folder, 'examples', 'lesson.mnt'));
    const indexFile = path.join(folder, 'examples', 'index.json');
    fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace(/\n\]\n$/,
        ',\n{"file": "lesson.mnt", "en": "Added by the teacher"}\n]\n'));
    const served = await ServeSite(folder);
    const port = served.server.address().port;
    const { page } = await OpenPage(browser, served.url + '?seed=4', errors);
    const caches = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
            await new Promise((resolve) => navigator.serviceWorker.addEventListener(
                'controllerchange', resolve, { once: true }));
        return caches.keys();
    });
    assert.equal(caches.length, 1);
    const version = (text) => /"version": "([0-9a-f]+)"/.exec(text)[1];
    const firstVersion = version(fs.readFileSync(path.join(folder, 'site-version.js'), 'utf8'));
    assert.ok(caches[0].endsWith(' ' + firstVersion), caches[0]);
    const offered = () => page.$$eval('#examples option', (list) => list.slice(1).map((o) => o.value));

    await t.test('a reload with the server gone', async () => {
        served.server.close();
        served.server.closeAllConnections();
        await assert.rejects(fetch(served.url), 'the server is gone');
        await page.reload();
        await page.waitForFunction(() => window.lattisimPage !== undefined);
        assert.ok((await offered()).includes('lesson.mnt'));
        await page.select('#examples', 'lesson.mnt');
        for (let i = 0; i < 5; ++i) await page.click('#one-step');
        assert.equal((await page.$eval('#time', (e) => e.textContent)).trim(), '1.0 ms');
        const description = await page.evaluate(async () =>
            (await fetch('description-en.html')).ok);
        assert.ok(description, 'the description is kept too');
    });

    await t.test('a new build: its copy replaces the old one', async () => {
        await new Promise((resolve) => served.server.listen(port, '127.0.0.1', resolve));
        fs.appendFileSync(path.join(folder, 'share.css'), '/* a new build */\n');
        execFileSync('node', [path.join(paths.root, 'web', 'tools', 'site-version.js'), folder]);
        const secondVersion = version(fs.readFileSync(path.join(folder, 'site-version.js'), 'utf8'));
        assert.notEqual(secondVersion, firstVersion);
        const prefix = caches[0].slice(0, -firstVersion.length);
        const kept = await page.evaluate(async (prefix) => {
            await (await caches.open(prefix + 'stale')).put('stale', new Response('old'));
            await (await caches.open('another program')).put('theirs', new Response('kept'));
            const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener(
                'controllerchange', resolve, { once: true }));
            await (await navigator.serviceWorker.getRegistration()).update();
            await changed;
            // The old copies go once the new worker has taken over.
            for (let i = 0; i < 100 && (await caches.keys()).length > 2; ++i)
                await new Promise((resolve) => setTimeout(resolve, 50));
            return (await caches.keys()).sort();
        }, prefix);
        assert.deepEqual(kept, ['another program', prefix + secondVersion].sort());
    });
    await page.close();
    served.server.close();
    served.server.closeAllConnections();
    assert.deepEqual(errors, []);
});
