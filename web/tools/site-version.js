// Build step of the site, run once every file is in place: lists the site's files for the
// service worker to keep a copy of, with a version made from their names and contents, in
// site-version.js. A build that changes any file changes the version, and the browsers that
// keep the site replace their copy.
//   node site-version.js SITE_FOLDER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const site = path.resolve(process.argv[2]);
// The worker and this list are fetched by the browser itself, never from the copy.
const Left = new Set(['sw.js', 'site-version.js']);

function Files(folder, prefix = '') {
    const found = [];
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
        const name = prefix + entry.name;
        if (entry.isDirectory()) found.push(...Files(path.join(folder, entry.name), name + '/'));
        else if (entry.isFile() && !Left.has(name)) found.push(name);
    }
    return found;
}

const files = Files(site).sort();
const hash = crypto.createHash('sha256');
for (const file of files) {
    hash.update(file + '\0');
    hash.update(fs.readFileSync(path.join(site, file)));
}
// The page's own address ("./") is kept as well as index.html.
const list = { version: hash.digest('hex').slice(0, 16), files: ['./', ...files] };
const text = '// Written by the build: the files the service worker keeps, and their version.\n' +
    'self.LattisimSite = ' + JSON.stringify(list, null, 1) + ';\n';
const out = path.join(site, 'site-version.js');
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== text) fs.writeFileSync(out, text);
