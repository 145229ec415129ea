// What the browser tests share: a static server for the site, and headless Chromium from
// Debian driven by puppeteer-core (no browser is downloaded).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const paths = require('./paths');

const Types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.png': 'image/png', '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml' };

// Serves a site folder (the build's, unless another is named) on a free port of this machine;
// resolves to the server and its address. The paths asked for are kept in server.requests.
function ServeSite(folder = paths.site) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        server.requests.push(name);
        const file = path.join(folder, name === '/' ? 'index.html' : name);
        if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404);
            return response.end();
        }
        response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(response);
    });
    server.requests = [];
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
        resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

async function LaunchChromium() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lattisim-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`, '--lang=en-GB'],
    });
    return { browser, profile };
}

// Opens the page and waits until the module has started it; collects the console's errors.
// With touch, the page sees a touch screen; screen gives another size (width, height and
// deviceScaleFactor).
async function OpenPage(browser, url, errors, touch = false, screen = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 900, ...screen, hasTouch: touch });
    page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
    const began = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.lattisimPage !== undefined);
    return { page, loadMs: Date.now() - began };
}

// Clicks what starts a download in the page and resolves to the downloaded file's bytes once the
// browser reports it complete (the file is whole then, however slow the machine).
async function Download(page, selector, name, folder) {
    const cdp = await page.createCDPSession();
    const into = fs.mkdtempSync(path.join(folder, 'download-'));
    const seconds = 30;
    const completed = new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(
            `the download of ${name} did not complete within ${seconds} s`)), seconds * 1000);
        cdp.on('Browser.downloadProgress', (event) => {
            if (event.state === 'completed') resolve(clearTimeout(timer));
            else if (event.state === 'canceled')
                reject(new Error(`the browser cancelled the download of ${name}`));
        });
    });
    await cdp.send('Browser.setDownloadBehavior',
        { behavior: 'allow', downloadPath: into, eventsEnabled: true });
    await page.click(selector);
    try {
        await completed;
    } finally {
        await cdp.detach();
    }
    const file = path.join(into, name);
    if (!fs.existsSync(file))
        throw new Error(`the download completed, but ${file} is missing: ${fs.readdirSync(into)}`);
    return fs.readFileSync(file);
}

// Closes the browser and removes its profile.
async function CloseChromium({ browser, profile }) {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
}

module.exports = { ServeSite, LaunchChromium, CloseChromium, OpenPage, Download };
