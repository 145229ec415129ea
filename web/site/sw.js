// The site's service worker: it keeps a copy of every file of the site, so that the page opens
// and runs without a network after the first visit. The build lists the files and a version
// made from their contents in site-version.js; a new build is a new version, whose copy
// replaces the old one (the old copy is removed once the new worker takes over).
//
// Files are served from the copy first. The examples folder is the exception: a teacher adds
// lessons to it without a new build, so its files are asked of the server first, and the copy
// (refreshed by every answer) stands in when the server cannot be reached.
'use strict';

importScripts('site-version.js', 'share.js');

const Scope = self.registration.scope;
const CachePrefix = 'lattisim ' + Scope + ' ';
const CacheName = CachePrefix + self.LattisimSite.version;
const TeacherFolder = new URL('examples/', Scope).href;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CacheName);
        // Past the browser's own cache: the copy is of this build's files.
        await cache.addAll(self.LattisimSite.files.map((file) =>
            new Request(new URL(file, Scope), { cache: 'reload' })));
        await KeepTeachersLessons(cache);
        await self.skipWaiting();
    })());
});

// The layouts the examples' index names besides the build's (a teacher's lessons): the page
// asked for them before this worker was there to keep them.
async function KeepTeachersLessons(cache) {
    let index = [];
    try {
        index = await (await cache.match(new URL('index.json', TeacherFolder))).json();
    } catch (error) {
        return; // the page offers the built-in examples then
    }
    if (!Array.isArray(index)) return;
    for (const item of index) {
        const file = LayoutLinks.PlainLayoutName(item && item.file);
        if (!file) continue;
        const url = new URL(encodeURIComponent(file), TeacherFolder);
        if (!(await cache.match(url)))
            await cache.add(new Request(url, { cache: 'reload' })).catch(() => {});
    }
}

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
        await self.clients.claim();
    })());
});

async function FromCopyFirst(request) {
    const cache = await caches.open(CacheName);
    // The page's own address may carry a query (?seed=); its copy is the same page.
    const copy = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    return copy || fetch(request);
}

async function FromServerFirst(request) {
    const cache = await caches.open(CacheName);
    try {
        const response = await fetch(request);
        if (response.ok) await cache.put(request, response.clone());
        return response;
    } catch (error) {
        const copy = await cache.match(request);
        if (copy) return copy;
        throw error;
    }
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || !request.url.startsWith(Scope)) return;
    event.respondWith(request.url.startsWith(TeacherFolder)
        ? FromServerFirst(request) : FromCopyFirst(request));
});
