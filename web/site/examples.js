// The examples the page offers. Served from a web server, they are read when the page opens
// from examples/index.json beside it and the layouts it names in that folder, so that a teacher
// adds a lesson by copying a .mnt file and a line of the index there. Opened from a folder, or
// when the index cannot be read, the page offers the examples built into data.js.
//
// The index is a list of one object per layout, in the menu's order:
//   [
//   {"file": "pile.mnt", "en": "3% fuel in heavy water ...", "hu": "3%-os ..."},
//   {"file": "lesson.mnt", "en": "What the class is to find out."}
//   ]
// "file" is a plain file name in the folder; every other field is a description in the language
// of its code. An entry of any other form is left out, and so is a layout that cannot be read.
'use strict';

const ExampleShelf = (() => {
    const Folder = 'examples/';
    const IndexName = 'index.json';
    // An index is a few kilobytes; anything near this size is not one.
    const LargestIndex = 1 << 20;
    const MostExamples = 200;
    const LongestDescription = 2000;

    class Shelf {
        // list: {file, descriptions} in the menu's order; layouts: the bytes by file name.
        constructor(list, layouts) {
            this.list = list;
            this.layouts = layouts;
        }

        Bytes(file) {
            const bytes = this.layouts.get(file);
            return bytes ? bytes.slice() : null;
        }
    }

    // The examples packed into data.js, in the order of their index.
    function BuiltIn(module) {
        const list = (module.readExampleIndex(LattisimData.examplesIndex) || [])
            .filter((example) => example.file in LattisimData.examples);
        const layouts = new Map(list.map((example) => [example.file,
            Uint8Array.from(atob(LattisimData.examples[example.file]), (c) => c.charCodeAt(0))]));
        return new Shelf(list, layouts);
    }

    // An entry of the index as the menu takes it, or null when it has another form.
    function Entry(item) {
        if (typeof item !== 'object' || item === null || Array.isArray(item)) return null;
        const file = LayoutLinks.PlainLayoutName(item.file);
        if (!file) return null;
        const descriptions = {};
        for (const [key, text] of Object.entries(item)) {
            if (key === 'file') continue;
            if (!/^[a-z]{2,3}(-[a-z0-9]{1,8})*$/i.test(key) || typeof text !== 'string' ||
                text.length > LongestDescription) return null;
            descriptions[key.toLowerCase()] = text;
        }
        return { file, descriptions };
    }

    async function Fetch(url, limit) {
        const response = await fetch(url, { cache: 'no-cache' });
        if (!response.ok || !response.body) throw new Error(`${url}: ${response.status}`);
        return LayoutLinks.ReadAtMost(response.body, limit);
    }

    // The shelf of the site's examples folder; null when the page is not served or the index
    // cannot be read (the page then offers the built-in examples).
    async function Read(module) {
        if (!/^https?:$/.test(location.protocol)) return null;
        const folder = new URL(Folder, location.href);
        let items;
        try {
            const text = new TextDecoder('utf-8', { fatal: true })
                .decode(await Fetch(new URL(IndexName, folder), LargestIndex));
            items = JSON.parse(text.replace(/^\uFEFF/, ''));
            if (!Array.isArray(items)) throw new Error('not a list');
        } catch (error) {
            console.warn(`${Folder}${IndexName} cannot be read (${error.message}); ` +
                'the built-in examples are offered');
            return null;
        }
        const list = [];
        for (const item of items.slice(0, MostExamples)) {
            const entry = Entry(item);
            if (!entry) console.warn(`${Folder}${IndexName}: an entry is left out:`, item);
            else if (!list.some((other) => other.file === entry.file)) list.push(entry);
        }
        const limit = module.largestLayoutSize();
        const layouts = new Map();
        await Promise.all(list.map(async (entry) => {
            const url = new URL(encodeURIComponent(entry.file), folder);
            // The name is plain, so the address stays in the folder; checked all the same.
            if (url.origin !== folder.origin || !url.pathname.startsWith(folder.pathname)) return;
            try {
                layouts.set(entry.file, await Fetch(url, limit));
            } catch (error) {
                console.warn(`${Folder}${entry.file} cannot be read (${error.message})`);
            }
        }));
        return new Shelf(list.filter((entry) => layouts.has(entry.file)), layouts);
    }

    return { Read, BuiltIn };
})();
