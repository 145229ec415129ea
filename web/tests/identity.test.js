// The WebAssembly model against the headless runner: the same layout, seed and settings give
// the same summary, history, CSV export and saved layout, byte for byte. Also the module's own
// duties: refusing a file too large to be a layout, and the description's texts by language.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const paths = require('./paths');

const LattisimModule = require(path.join(paths.site, 'lattisim.js'));

// Each case runs long enough to pass many history points; the page's batches are uneven on
// purpose, since a run must not depend on how the ticks cut it.
const cases = [
    { name: 'pile from cold', layout: 'pile.mnt', seed: 20261213, generations: 400, start: true },
    { name: 'pile as saved', layout: 'pile.mnt', seed: 7, generations: 300, start: false },
    {
        name: 'runaway with rod and no feedback', layout: 'runaway.mnt', seed: 4242,
        generations: 400, start: true, rod: 30, feedback: false,
    },
    { name: 'boil-dry until it fails', layout: 'boil-dry.mnt', seed: 99, generations: 600, start: true },
    { name: 'source only', layout: 'source-only.mnt', seed: 1, generations: 260, start: true },
];

function runCli(c, folder) {
    const out = (name) => path.join(folder, name);
    const args = ['run', '--layout', path.join(paths.examples, c.layout), '--seed', String(c.seed),
        '--generations', String(c.generations), '--save', out('cli.mnt'),
        '--history', out('cli.hst'), '--csv', out('cli.csv')];
    if (c.start) args.push('--start');
    if (c.feedback !== undefined) args.push('--feedback', c.feedback ? 'on' : 'off');
    if (c.rod !== undefined) args.push('--rod', String(c.rod));
    let summary;
    try {
        summary = execFileSync(paths.cli, args, { encoding: 'utf8' });
    } catch (error) {
        // A run that ends in a failure of the core exits with its own status.
        if (typeof error.stdout !== 'string' || error.stdout === '') throw error;
        summary = error.stdout;
    }
    return {
        summary,
        layout: fs.readFileSync(out('cli.mnt')),
        history: fs.readFileSync(out('cli.hst')),
        csv: fs.readFileSync(out('cli.csv'), 'utf8'),
    };
}

function runWeb(module, c) {
    const sim = new module.WebSimulation();
    try {
        const error = sim.loadLayout(fs.readFileSync(path.join(paths.examples, c.layout)), c.layout);
        assert.equal(error, '');
        if (c.feedback !== undefined) sim.setFeedback(c.feedback);
        if (c.rod !== undefined) sim.setRodPosition(c.rod);
        sim.setSeed(c.seed);
        if (c.start) sim.start();
        let run = 0;
        const batches = [1, 7, 20, 33, 64];
        for (let i = 0; run < c.generations && !sim.failed(); ++i)
            run += sim.run(Math.min(batches[i % batches.length], c.generations - run));
        return {
            summary: sim.summary(run),
            layout: Buffer.from(sim.saveLayout()),
            history: Buffer.from(sim.historyFileBytes()),
            csv: sim.historyCsvText(),
        };
    } finally {
        sim.delete();
    }
}

test('the web model runs bit for bit as the runner', async (t) => {
    const module = await LattisimModule();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lattisim-identity-'));
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    let failures = 0;
    for (const c of cases)
        await t.test(c.name, () => {
            const cli = runCli(c, folder);
            const web = runWeb(module, c);
            assert.equal(web.summary, cli.summary);
            assert.ok(cli.history.length >= 10 * 88, 'the run passes many history points');
            assert.ok(web.history.equals(cli.history), 'history records differ');
            assert.equal(web.csv, cli.csv);
            assert.ok(web.layout.equals(cli.layout), 'saved layouts differ');
            if (/failure [1-3]/.test(cli.summary)) ++failures;
        });
    // The table covers a run that ends in a failure, whose report must match too.
    assert.ok(failures > 0, 'no case reached a failure of the core');
});

test('a layout larger than the largest lattice is refused before it is copied', async () => {
    const module = await LattisimModule();
    // 26 x 41 cells of 88 bytes, and 671 bytes around them.
    const largest = 671 + 88 * 26 * 41;
    assert.equal(module.layoutSizeProblem(largest, 'a.mnt'), '');
    assert.equal(module.layoutSizeProblem(largest + 1, 'a.mnt'),
        `a.mnt: the file is too large (more than ${largest} bytes)`);
    const sim = new module.WebSimulation();
    try {
        // A stand-in for 1.5 GB that cannot be copied: its size alone must refuse it.
        assert.match(sim.loadLayout({ length: 1.5 * 2 ** 30 }, 'huge.mnt'),
            /^huge\.mnt: the file is too large/);
    } finally {
        sim.delete();
    }
});

test('the description shows a picture it cannot draw in the catalogue\'s language', async () => {
    const module = await LattisimModule();
    const rtf = Buffer.from('{\\rtf1 Before {\\pict\\wmetafile8 0102} after.\\par}');
    for (const [folder, placeholder] of [['data', '[picture]'], ['data/lang/hu', '[kép]']]) {
        const catalog = fs.readFileSync(path.join(paths.root, folder, 'Lattisim.ini'));
        const html = module.descriptionHtml(rtf, catalog);
        assert.ok(html.includes(placeholder), `${folder}: ${html}`);
    }
});
