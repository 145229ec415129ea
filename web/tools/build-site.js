// Build step of the site: packs the catalogues, the example layouts and the cells' font into
// data.js (so that the page needs no request beside its scripts, and works opened from a folder
// too), puts the example layouts with their index as JSON into the site's examples folder (where
// the page reads them when served, and a teacher adds more) and turns the descriptions into HTML
// pages with the model's own RTF reader.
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
        const body = module.descriptionHtml(rtf, catalog);
        // The reader writes a whole document; the page adds its language, encoding and title.
        const head = '<html lang="' + language + '"><head><meta charset="utf-8">' +
            '<meta name="viewport" content="width=device-width"><title>Lattisim</title></head>';
        const page = '<!DOCTYPE html>\n' + body.replace(/^<html>/, head) + '\n';
        fs.writeFileSync(path.join(site, 'description-' + language + '.html'), page);
    }
}

LattisimModule().then((module) => {
    packData(module);
    writeExamplesFolder(module);
    return writeDescriptions(module);
}).catch((error) => {
    console.error(error);
    process.exit(1);
});
