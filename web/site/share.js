// Layout links. Share packs the layout file of the lattice (the same bytes Save gives) with the
// browser's own deflate and writes it into the address's fragment, which a browser never sends
// to a server; opening such an address loads exactly that layout. A link is outside input: it
// is unpacked piece by piece and given up as soon as it grows past the largest layout, and
// what it holds passes the same checks as a file before anything is replaced.
'use strict';

const LayoutLinks = (() => {
    const Format = 'deflate-raw';
    // The packed layout goes to the inflater in pieces this small. Deflate makes at most 1032
    // bytes of one, so a piece cannot make more than about a quarter of a megabyte before the
    // output is counted: a small link cannot swell into gigabytes in the page's memory.
    const InflatePiece = 256;

    // Why a link or a file was given up: 'damaged', 'too-large' or 'unsupported'.
    class Refusal extends Error {
        constructor(reason) {
            super(reason);
            this.reason = reason;
        }
    }

    // A layout's file name as a link or the examples' index may give it: a plain name in the
    // folder itself (no folder part, no "..", nothing before its first letter or digit), ending
    // in .mnt. Null for anything else.
    function PlainLayoutName(name) {
        if (typeof name !== 'string' || name.length > 100) return null;
        return /^[\p{L}\p{N}][\p{L}\p{N} ._()-]*\.mnt$/iu.test(name) && !name.includes('..')
            ? name : null;
    }

    // The bytes of a stream, given up (and the stream cancelled) as soon as they pass limit.
    async function ReadAtMost(readable, limit) {
        const reader = readable.getReader();
        const chunks = [];
        let total = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            total += value.byteLength;
            if (total > limit) {
                reader.cancel().catch(() => {});
                throw new Refusal('too-large');
            }
            chunks.push(value);
        }
        const bytes = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.byteLength;
        }
        return bytes;
    }

    async function Inflate(packed, limit) {
        const stream = new DecompressionStream(Format);
        const writer = stream.writable.getWriter();
        let stopped = false;
        // Each piece waits until the output of the one before has been read and counted.
        const feeding = (async () => {
            for (let at = 0; at < packed.length && !stopped; at += InflatePiece)
                await writer.write(packed.subarray(at, at + InflatePiece));
            if (!stopped) await writer.close();
        })();
        feeding.catch(() => {}); // a broken stream fails the reading as well
        try {
            return await ReadAtMost(stream.readable, limit);
        } catch (error) {
            stopped = true;
            writer.abort().catch(() => {});
            // The inflater fails on anything that is not whole deflate data.
            throw error instanceof Refusal ? error : new Refusal('damaged');
        }
    }

    function Base64Url(bytes) {
        let binary = '';
        for (let at = 0; at < bytes.length; at += 0x8000)
            binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    function FromBase64Url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Refusal('damaged');
        const padded = text.replace(/-/g, '+').replace(/_/g, '/') +
            '='.repeat((4 - (text.length % 4)) % 4);
        return Uint8Array.from(atob(padded), (c) => c.charCodeAt(0));
    }

    // The longest packed text a layout of limit bytes can give: deflate stores what it cannot
    // shrink, with five bytes for each block of it.
    function LongestPacked(limit) {
        const packed = limit + 5 * Math.ceil(limit / 1024) + 64;
        return Math.ceil((packed * 4) / 3);
    }

    // The fragment's text for the bytes of a layout.
    async function Pack(bytes) {
        if (typeof CompressionStream !== 'function') throw new Refusal('unsupported');
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream(Format));
        return Base64Url(new Uint8Array(await new Response(stream).arrayBuffer()));
    }

    // The bytes a fragment's text carries, at most limit of them; a Refusal otherwise.
    async function Unpack(text, limit) {
        if (typeof DecompressionStream !== 'function') throw new Refusal('unsupported');
        if (text.length > LongestPacked(limit)) throw new Refusal('too-large');
        return Inflate(FromBase64Url(text), limit);
    }

    // The Share button and its dialog, and the loading of the layout that the page's address
    // carries, when the page opens and whenever the fragment changes.
    class Controls {
        constructor(page) {
            this.page = page;
            this.limit = page.module.largestLayoutSize();
            this.$ = (id) => document.getElementById(id);
            this.$('share').addEventListener('click', () => {
                this.sharing = this.Share();
            });
            this.$('copy-link').addEventListener('click', () => this.Copy());
            window.addEventListener('hashchange', () => {
                this.opening = this.Open();
            });
            this.opening = this.Open();
        }

        Text(name) {
            return this.page.Text(name);
        }

        // The address of the page with the layout as it stands in its fragment.
        async Share() {
            const page = this.page;
            let packed;
            try {
                packed = await Pack(page.sim.layoutBytes().slice());
            } catch (error) {
                return page.Message(this.Text('LinkUnsupported'));
            }
            const fields = new URLSearchParams();
            // The name goes along when the other end will take it.
            const name = PlainLayoutName(page.layoutName);
            if (name && name !== 'layout.mnt') fields.set('name', name);
            fields.set('layout', packed);
            const address = new URL(location.href);
            address.hash = fields.toString();
            this.$('share-link').value = address.href;
            this.$('share-status').textContent = '';
            const dialog = this.$('share-dialog');
            if (!dialog.open) dialog.showModal();
            this.$('share-link').select();
        }

        async Copy() {
            const field = this.$('share-link');
            try {
                await navigator.clipboard.writeText(field.value);
                this.$('share-status').textContent = this.Text('LinkCopied');
            } catch (error) {
                // Without the clipboard the link stays selected, to be copied by hand.
                field.focus();
                field.select();
            }
        }

        // Loads the layout of the address's fragment, if it carries one. A link that does not
        // unpack to a sound layout is refused with the reason, before anything is asked or
        // replaced.
        async Open() {
            const fields = new URLSearchParams(location.hash.slice(1));
            const packed = fields.get('layout');
            if (packed === null) return;
            const page = this.page;
            const fileName = PlainLayoutName(fields.get('name'));
            let bytes;
            try {
                bytes = await Unpack(packed, this.limit);
            } catch (error) {
                const reason = error instanceof Refusal ? error.reason : 'damaged';
                return this.Refuse(reason === 'too-large'
                    ? this.Text('LinkTooLarge').replace('%1', page.module.integerText(this.limit))
                    : this.Text(reason === 'unsupported' ? 'LinkUnsupported' : 'LinkDamaged'));
            }
            const name = fileName || this.Text('LinkName');
            const scratch = new page.module.WebSimulation();
            const problem = scratch.loadLayout(bytes, name);
            scratch.delete();
            if (problem) return this.Refuse(problem);
            if (!page.MayDiscardEdits()) return;
            page.LoadLayout(bytes, fileName || 'layout.mnt', (reason) => this.Refuse(reason));
        }

        Refuse(reason) {
            this.page.Message(this.Text('LinkLoadFailed') + '\n' + reason);
        }
    }

    return { Controls, Pack, Unpack, ReadAtMost, PlainLayoutName, Refusal };
})();
