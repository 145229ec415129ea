// Paints the model's picture of the lattice on a canvas: the cells the model says changed, each
// a square of its fill with its outline and two texts, then the marks over them. What a cell
// shows, and in which colours, is the model's; this only puts the pixels where the picture says.
// The pixels are set in an image of the canvas, which goes to the canvas once per repaint.
'use strict';

const LatticeDrawing = (() => {
    // A model colour 0x00BBGGRR as red, green and blue.
    const Channels = (colour) => [colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff];
    const Css = ([r, g, b]) => `rgb(${r},${g},${b})`;

    // The CSS colours of the model colours a lattice shows, made once each.
    const cssColours = new Map();
    function CssOf(colour) {
        let css = cssColours.get(colour);
        if (css === undefined) {
            css = Css(Channels(colour));
            cssColours.set(colour, css);
        }
        return css;
    }

    // Images of glyphs, each made once for its character, pixel size, squeeze and ink at the
    // screen's scale with fillText, and kept as the coverage of its pixels: drawing a text is
    // then laying its glyphs' ink over the pixels below.
    class Glyphs {
        constructor(family, scale) {
            this.family = family;
            this.scale = scale;
            this.canvas = document.createElement('canvas');
            this.context = this.canvas.getContext('2d', { willReadFrequently: true });
            this.glyphs = new Map();
        }

        // The glyph of a character code: its coverage, and where its pen position is in it.
        Glyph(code, pixelSize, squeeze, ink) {
            const key = ((ink * 128 + squeeze) * 256 + pixelSize) * 256 + code;
            let glyph = this.glyphs.get(key);
            if (glyph === undefined) {
                glyph = this.Make(code, pixelSize, squeeze, ink);
                this.glyphs.set(key, glyph);
            }
            return glyph;
        }

        Make(code, pixelSize, squeeze, ink) {
            const g = this.context;
            const character = String.fromCharCode(code);
            const narrow = squeeze / 100;
            const font = `${pixelSize * this.scale}px "${this.family}"`;
            g.font = font;
            const box = g.measureText(character);
            if (box.actualBoundingBoxRight + box.actualBoundingBoxLeft <= 0)
                return { width: 0, height: 0, left: 0, ascent: 0, coverage: null };
            // A pixel of room on each side for the edges' smoothing.
            const left = Math.max(0, Math.ceil(box.actualBoundingBoxLeft * narrow)) + 1;
            const right = Math.max(0, Math.ceil(box.actualBoundingBoxRight * narrow)) + 1;
            const ascent = Math.max(0, Math.ceil(box.actualBoundingBoxAscent)) + 1;
            const descent = Math.max(0, Math.ceil(box.actualBoundingBoxDescent)) + 1;
            const width = left + right;
            const height = ascent + descent;
            this.canvas.width = width; // also clears it and forgets the font
            this.canvas.height = height;
            g.font = font;
            g.fillStyle = CssOf(ink);
            g.setTransform(narrow, 0, 0, 1, left, ascent);
            g.fillText(character, 0, 0);
            const pixels = g.getImageData(0, 0, width, height).data;
            const coverage = new Uint8Array(width * height);
            for (let i = 0; i < coverage.length; ++i) coverage[i] = pixels[4 * i + 3];
            return { width, height, left, ascent, coverage };
        }
    }

    // A model colour as a pixel of an ImageData read as 32-bit words (red in the lowest byte).
    const Opaque = (colour) => (0xff000000 | colour) >>> 0;

    class View {
        // font: the module's cell font (its family and the advances of its characters);
        // format: where the module's packed picture keeps each value.
        constructor(canvas, sim, font, format) {
            this.canvas = canvas;
            this.sim = sim;
            this.context = canvas.getContext('2d');
            this.family = font.family;
            this.advances = Int32Array.from(font.advances);
            this.emUnits = font.unitsPerEm;
            this.format = format;
            this.scale = 0; // the canvas's pixels per pixel of the lattice
            this.zoom = 1; // the lattice's size on the page over its own
            this.glyphs = null;
            this.width = -1;
            this.height = -1;
            // The canvas's pixels as drawn, and the part of them the repaint changed.
            this.image = null;
            this.pixels = null;
            this.stride = 0;
            this.rows = 0;
            this.dirty = [0, 0, 0, 0];
            this.cells = new Int32Array(0); // left, top and size of each cell, row by row
            this.cols = 0;
            this.frameRequested = false;
            this.drawnCells = 0; // cells the last repaint drew
            this.onDrawn = null;
        }

        // Asks for a repaint at the next animation frame; many requests make one repaint.
        Update() {
            if (this.frameRequested) return;
            this.frameRequested = true;
            requestAnimationFrame(() => {
                this.frameRequested = false;
                this.Draw();
            });
        }

        // Fits the canvas to the lattice drawn zoom times its size on the page, and its pixels
        // to the screen's, for sharp texts. The canvas is a whole number of pixels wide, and
        // the scale is exactly that number over the lattice's width.
        Fit(zoom = this.zoom) {
            this.zoom = zoom;
            const width = this.sim.width();
            const pixels = Math.max(1, Math.floor(width * zoom * (window.devicePixelRatio || 1)));
            const scale = width > 0 ? pixels / width : 1;
            if (scale !== this.scale) {
                this.scale = scale;
                this.glyphs = new Glyphs(this.family, scale);
            }
            this.Resize(width, this.sim.height());
            this.sim.invalidatePicture(); // a resized canvas is blank
        }

        Resize(width, height) {
            this.width = width;
            this.height = height;
            const ratio = window.devicePixelRatio || 1;
            this.canvas.style.width = (width * this.scale) / ratio + 'px';
            this.canvas.style.height = 'auto'; // keeps the shape where a narrow screen shrinks it
            this.canvas.width = Math.max(1, Math.round(width * this.scale));
            this.canvas.height = Math.max(1, Math.round(height * this.scale));
            this.image = this.context.createImageData(this.canvas.width, this.canvas.height);
            this.pixels = new Uint32Array(this.image.data.buffer);
            this.stride = this.canvas.width;
            this.rows = this.canvas.height;
        }

        // A position of the lattice in the canvas's pixels.
        Device(v) {
            return Math.floor(v * this.scale + 0.5);
        }

        // Fills [left, right) x [top, bottom) of the lattice's pixels with a pixel value. On a
        // lattice drawn smaller than its size a line keeps a pixel of the canvas.
        Rectangle(left, top, right, bottom, pixel) {
            const x0 = Math.max(0, this.Device(left));
            const x1 = Math.min(this.stride, Math.max(this.Device(right), right > left ? x0 + 1 : 0));
            const y0 = Math.max(0, this.Device(top));
            const y1 = Math.min(this.rows, Math.max(this.Device(bottom), bottom > top ? y0 + 1 : 0));
            if (x0 >= x1 || y0 >= y1) return;
            const pixels = this.pixels;
            const stride = this.stride;
            if (x1 - x0 > 64) {
                for (let at = y0 * stride; at < y1 * stride; at += stride)
                    pixels.fill(pixel, at + x0, at + x1);
            } else {
                // A cell's rows are short: setting them costs less than a call for each.
                for (let row = y0 * stride; row < y1 * stride; row += stride)
                    for (let at = row + x0, end = row + x1; at < end; ++at) pixels[at] = pixel;
            }
            this.Touch(x0, y0, x1, y1);
        }

        // Widens the changed part of the canvas to a rectangle of its pixels.
        Touch(x0, y0, x1, y1) {
            const d = this.dirty;
            if (x0 < d[0]) d[0] = x0;
            if (y0 < d[1]) d[1] = y0;
            if (x1 > d[2]) d[2] = x1;
            if (y1 > d[3]) d[3] = y1;
        }

        Draw() {
            if (!this.glyphs) this.Fit();
            const p = this.sim.picture();
            const H = this.format.Header;
            const whole = p[H.WholeChanged] !== 0;
            const count = p[H.CellCount];
            this.drawnCells = count;
            if (!whole && count === 0) return; // nothing changed, marks included
            this.dirty[0] = this.dirty[1] = Infinity;
            this.dirty[2] = this.dirty[3] = -Infinity;
            if (whole) {
                if (p[H.Width] !== this.width || p[H.Height] !== this.height)
                    this.Resize(p[H.Width], p[H.Height]);
                this.cols = p[H.Cols];
                if (this.cells.length !== 3 * p[H.Rows] * this.cols)
                    this.cells = new Int32Array(3 * p[H.Rows] * this.cols);
                this.pixels.fill(Opaque(p[H.Background]));
                this.Touch(0, 0, this.stride, this.rows);
            }
            const C = this.format.Cell;
            let at = H.Words;
            for (let k = 0; k < count; ++k, at += C.Words) this.DrawCell(p, at);
            const M = this.format.Mark;
            for (let k = 0; k < p[H.MarkCount]; ++k, at += M.Words) {
                const left = p[at + M.Left];
                const top = p[at + M.Top];
                const right = p[at + M.Right];
                const bottom = p[at + M.Bottom];
                const t = p[at + M.Thickness];
                const ink = Opaque(p[at + M.Ink]);
                this.Rectangle(left, top, right, top + t, ink);
                this.Rectangle(left, bottom - t, right, bottom, ink);
                this.Rectangle(left, top + t, left + t, bottom - t, ink);
                this.Rectangle(right - t, top + t, right, bottom - t, ink);
            }
            const d = this.dirty;
            if (d[0] < d[2] && d[1] < d[3])
                this.context.putImageData(this.image, 0, 0, d[0], d[1], d[2] - d[0], d[3] - d[1]);
            if (this.onDrawn) this.onDrawn(count);
        }

        DrawCell(p, at) {
            const C = this.format.Cell;
            const index = p[at + C.Index];
            const left = p[at + C.Left];
            const top = p[at + C.Top];
            const size = p[at + C.Size];
            this.cells[3 * index] = left;
            this.cells[3 * index + 1] = top;
            this.cells[3 * index + 2] = size;
            this.Rectangle(left, top, left + size, top + size, Opaque(p[at + C.Fill]));
            const border = Opaque(p[at + C.Border]);
            if (p[at + C.Dashed] === 0) {
                this.Rectangle(left, top, left + size, top + 1, border);
                this.Rectangle(left, top + 1, left + 1, top + size, border);
            } else {
                // Two pixels drawn, two left in the fill.
                for (let along = 0; along < size; along += 4) {
                    const end = Math.min(along + 2, size);
                    this.Rectangle(left + along, top, left + end, top + 1, border);
                    this.Rectangle(left, top + along, left + 1, top + end, border);
                }
            }
            // The texts stay inside the outline, as in the window.
            const inside = [Math.max(0, this.Device(left + 1)), Math.max(0, this.Device(top + 1)),
                Math.min(this.stride, this.Device(left + size)),
                Math.min(this.rows, this.Device(top + size))];
            const L = this.format.Line;
            for (let line = 0; line < 2; ++line)
                this.DrawText(p, at + C.Lines + line * L.Words, inside);
        }

        // A line glyph by glyph, each where the model's widths of the characters before it end,
        // cut at the clip rectangle [x0, y0, x1, y1] of the canvas's pixels.
        DrawText(p, at, clip) {
            const L = this.format.Line;
            const length = p[at + L.Length];
            if (length === 0) return;
            const pixelSize = p[at + L.PixelSize];
            const squeeze = p[at + L.Squeeze];
            const ink = p[at + L.Ink];
            const x = p[at + L.X];
            const baseline = this.Device(p[at + L.Baseline]);
            const perUnit = 100 * this.emUnits;
            let units = 0;
            for (let i = 0; i < length; ++i) {
                const code = (p[at + L.Chars + (i >> 2)] >>> ((i & 3) * 8)) & 0xff;
                const glyph = this.glyphs.Glyph(code, pixelSize, squeeze, ink);
                if (glyph.coverage) {
                    // As the model computes a text's width: units times size times squeeze.
                    const start = this.Device(x + (units * pixelSize * squeeze) / perUnit);
                    this.Lay(glyph, ink, start - glyph.left, baseline - glyph.ascent, clip);
                }
                units += this.advances[code];
            }
        }

        // Lays a glyph's ink over the pixels with its top left corner at (x0, y0), each pixel
        // of the clip rectangle taking the ink in the share the glyph covers it.
        Lay(glyph, ink, x0, y0, clip) {
            const r = ink & 0xff;
            const g = (ink >> 8) & 0xff;
            const b = (ink >> 16) & 0xff;
            const pixels = this.pixels;
            const coverage = glyph.coverage;
            const xs = Math.max(0, clip[0] - x0);
            const xe = Math.min(glyph.width, clip[2] - x0);
            const ys = Math.max(0, clip[1] - y0);
            const ye = Math.min(glyph.height, clip[3] - y0);
            for (let y = ys; y < ye; ++y) {
                const row = (y0 + y) * this.stride + x0;
                for (let x = xs, c = y * glyph.width + xs; x < xe; ++x, ++c) {
                    const a = coverage[c];
                    if (a === 0) continue;
                    const below = pixels[row + x];
                    const keep = 255 - a;
                    // (v + 128) * 257 >> 16 is v / 255 rounded, for v up to 255 * 255.
                    const red = ((r * a + (below & 0xff) * keep + 128) * 257) >>> 16;
                    const green = ((g * a + ((below >>> 8) & 0xff) * keep + 128) * 257) >>> 16;
                    const blue = ((b * a + ((below >>> 16) & 0xff) * keep + 128) * 257) >>> 16;
                    pixels[row + x] = (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0;
                }
            }
            if (xs < xe && ys < ye) this.Touch(x0 + xs, y0 + ys, x0 + xe, y0 + ye);
        }

        // Forgets what was drawn: the next repaint draws every cell.
        Invalidate() {
            this.sim.invalidatePicture();
            this.Update();
        }

        // The cell under a point of the canvas, in the lattice's pixels; null outside.
        CellAt(x, y) {
            if (x < 0 || y < 0 || x >= this.width || y >= this.height) return null;
            const cells = this.cells;
            for (let i = 0; i < cells.length; i += 3)
                if (x >= cells[i] && x < cells[i] + cells[i + 2] && y >= cells[i + 1] &&
                    y < cells[i + 1] + cells[i + 2]) {
                    const index = i / 3;
                    return [Math.floor(index / this.cols), index % this.cols];
                }
            return null;
        }
    }

    return { View, Channels, Css };
})();
