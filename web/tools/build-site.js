// Build step of the site: packs the catalogues, the example layouts and the cells' font into
// data.js (so that the page needs no request beside its scripts, and works opened from a folder
// too), writes the page with its captions in the default language (so that nothing is blank
// while the module starts), puts the example layouts with their index as JSON into the site's
// examples folder (where the page reads them when served, and a teacher adds more) and turns the
// descriptions into HTML pages with the model's own RTF reader.
'use strict';
const fs = require('fs');
const path = require('path');

const [root, site] = process.argv.slice(2);
const LattisimModule = require(path.join(site, 'lattisim.js'));

const languages = { en: 'data', hu: 'data/lang/hu' };

function packData(module) {
    const data = { catalogs: {}, examplesIndex: '', examples: {} };
    // Under the family name the model gives its widths for.
    data.cellFont = {
        family: module.cellFont().family,
        data: fs.readFileSync(path.join(root, 'data', 'fonts', 'LattisimCell.ttf'), 'base64'),
    };
    for (const [language, folder] of Object.entries(languages))
        data.catalogs[language] = fs.readFileSync(path.join(root, folder, 'Lattisim.ini'), 'base64');
    const examples = path.join(root, 'examples');
    data.examplesIndex = fs.readFileSync(path.join(examples, 'examples.ini'), 'utf8');
    for (const name of fs.readdirSync(examples).sort())
        if (name.endsWith('.mnt'))
            data.examples[name] = fs.readFileSync(path.join(examples, name), 'base64');
    fs.writeFileSync(path.join(site, 'data.js'),
        '// Written by the build: catalogues, example layouts and the cells\' font (base64).\n' +
        'var LattisimData = ' + JSON.stringify(data) + ';\n');
}

// The catalogue of a language: its texts by the page's names for them.
function catalogTexts(module, folder) {
    const entries = module.readCatalog(fs.readFileSync(path.join(root, folder, 'Lattisim.ini')));
    const numbers = { ...module.pageEntries(), ...module.lessonEntries() };
    return (name) => {
        const text = entries[numbers[name]];
        if (text === undefined) throw new Error(`${folder}/Lattisim.ini has no text for ${name}`);
        return text;
    };
}

function escapeHtml(text) {
    return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
        .replace(/"/g, '&quot;');
}

// The page with the captions (data-text) and accessible names (data-label) of the default
// language written in, and its languages in the switch; the page puts in the chosen one's.
function writePage(module) {
    const text = catalogTexts(module, languages.en);
    let page = fs.readFileSync(path.join(root, 'web', 'site', 'index.html'), 'utf8');
    page = page.replace(/(<(\w+)\b[^>]*\bdata-text="(\w+)"[^>]*>)<\/\2>/g,
        (all, open, tag, name) => `${open}${escapeHtml(text(name))}</${tag}>`);
    // The lattice's name counts the start-up lattice's rows and columns.
    const startup = new module.WebSimulation();
    const rows = module.integerText(startup.rowCount());
    const cols = module.integerText(startup.colCount());
    startup.delete();
    const label = (name) => text(name).replace('%1', rows).replace('%2', cols);
    page = page.replace(/\bdata-label="(\w+)"/g,
        (all, name) => `${all} aria-label="${escapeHtml(label(name))}"`);
    page = page.replace(/<title>[^<]*<\/title>/, `<title>${escapeHtml(text('MainCaption'))}</title>`);
    const options = Object.values(languages).map((folder, i) =>
        `<option value="${Object.keys(languages)[i]}">` +
        `${escapeHtml(catalogTexts(module, folder)('LanguageName'))}</option>`).join('');
    page = page.replace(/(<select id="language"[^>]*>)<\/select>/, `$1${options}</select>`);
    fs.writeFileSync(path.join(site, 'index.html'), page);
}

// examples/index.json: one line per example, in the order of examples.ini, so that a teacher
// adds one by copying a line.
function writeExamplesFolder(module) {
    const examples = path.join(root, 'examples');
    const folder = path.join(site, 'examples');
    fs.mkdirSync(folder, { recursive: true });
    const index = module.readExampleIndex(fs.readFileSync(path.join(examples, 'examples.ini'), 'utf8'));
    if (!index) throw new Error('examples/examples.ini cannot be read');
    const lines = [];
    for (const example of index) {
        if (!fs.existsSync(path.join(examples, example.file))) continue;
        fs.copyFileSync(path.join(examples, example.file), path.join(folder, example.file));
        lines.push(JSON.stringify({ file: example.file, ...example.descriptions }));
    }
    fs.writeFileSync(path.join(folder, 'index.json'), '[\n' + lines.join(',\n') + '\n]\n');
}

async function writeDescriptions(module) {
    for (const [language, folder] of Object.entries(languages)) {
        const rtf = fs.readFileSync(path.join(root, folder, 'Lattisim.rtf'));
        const catalog = fs.readFileSync(path.join(root, folder, 'Lattisim.ini'));
        const text = catalogTexts(module, folder);
        const body = module.descriptionHtml(rtf, catalog);
        // The reader writes a whole document; the page adds its language, encoding, title, a
        // readable line length, a heading and a way back to the simulation around it.
        const head = '<html lang="' + language + '"><head><meta charset="utf-8">' +
            '<meta name="viewport" content="width=device-width, initial-scale=1">' +
            `<title>${escapeHtml(text('DescriptionMenu'))} - Lattisim</title>` +
            '<style>body { font: 16px/1.5 "DejaVu Sans", Verdana, sans-serif; margin: 0 auto;' +
            ' padding: 0 12px; max-width: 44em; } img { max-width: 100%; }' +
            ' table { max-width: 100%; }' +
            ' header a { display: inline-flex; align-items: center; min-height: 28px; }</style>' +
            '</head>';
        const top = `<header><nav><a id="description-back" href="index.html">` +
            `${escapeHtml(text('BackToSimulation'))}</a></nav></header><main>` +
            `<h1>${escapeHtml(text('DescriptionMenu'))}</h1>`;
        const page = '<!DOCTYPE html>\n' +
                     body.replace(/^<html>/, head)
                         .replace(/<body[^>]*>/, (open) => open + top)
                         .replace(/<\/body>/, '</main></body>') +
                     '\n';
        fs.writeFileSync(path.join(site, 'description-' + language + '.html'), page);
    }
}

LattisimModule().then((module) => {
    packData(module);
    writePage(module);
    writeExamplesFolder(module);
    return writeDescriptions(module);
}).catch((error) => {
    console.error(error);
    process.exit(1);
});
