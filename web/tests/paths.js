// Where the tests find what the builds made: the site (LATTISIM_SITE, else build-web/site)
// and the headless runner (LATTISIM_CLI, else build/bin/lattisim-cli), both from the root of
// the repository.
'use strict';
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
module.exports = {
    root,
    site: path.resolve(process.env.LATTISIM_SITE || path.join(root, 'build-web', 'site')),
    cli: path.resolve(process.env.LATTISIM_CLI || path.join(root, 'build', 'bin', 'lattisim-cli')),
    examples: path.join(root, 'examples'),
};
