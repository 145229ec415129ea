// Draws the lattice on a canvas as the desktop view does: each cell filled with its
// material's colour (or its temperature's), outlined, with two lines of text (fast and slow
// neutron, or the material's letter and the temperature) fitted to the cell and in colours
// that read on the fill. Only the cells whose values changed are drawn again.
'use strict';

const LatticeDrawing = (() => {
    // The fields of a cell in the binding's frame.
    const Field = { Left: 0, Top: 1, Right: 2, Bottom: 3, Fill: 4, Border: 5, BorderStyle: 6,
        Kind: 7, Fast: 8, Slow: 9, Temperature: 10, Count: 11 };
    const TextPixelSize = 9;
    const SmallestTextPixelSize = 7;
    const TextIndent = 2;
    const WholeDegreesUpTo = 9999;
    const FontFamily = '"DejaVu Sans", Verdana, sans-serif';
    // Letter of each material while temperatures are shown, and its preferred colour.
    const Letters = [[' ', [255, 255, 255]], ['U', [255, 208, 208]], ['M', [0, 255, 255]],
        ['A', [255, 255, 0]], ['N', [255, 0, 255]], ['D', [255, 255, 255]], ['G', [0, 0, 0]]];
    const NeutronColour = [0, 255, 0];
    const White = [255, 255, 255];
    const FailureMarkColour = 'rgb(255,140,0)';
    const FailureMarkWidth = 3;

    // A model colour 0x00BBGGRR as red, green and blue.
    const Channels = (colour) => [colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff];
    const Css = ([r, g, b]) => `rgb(${r},${g},${b})`;
    // Red, green and blue as a model colour.
    const ModelColour = ([r, g, b]) => r | (g << 8) | (b << 16);

    // "3.01k", "624k", "1.2M": the compact form with the given significant digits.
    function CompactNumber(value, significantDigits, wholeText) {
        const units = ['k', 'M', 'G', 'T', 'P', 'E'];
        let mantissa = Math.abs(value);
        let unit = -1;
        while (mantissa >= 1000 && unit + 1 < units.length) {
            mantissa /= 1000;
            ++unit;
        }
        if (unit < 0) return wholeText(value);
        for (;;) {
            let integerDigits = mantissa < 10 ? 1 : mantissa < 100 ? 2 : 3;
            if (integerDigits > significantDigits && unit + 1 < units.length) {
                mantissa /= 1000;
                ++unit;
                integerDigits = 0;
            }
            const text = mantissa.toFixed(Math.max(0, significantDigits - integerDigits));
            if (Number(text) >= 1000 && unit + 1 < units.length) {
                mantissa /= 1000;
                ++unit;
                continue;
            }
            return (value < 0 ? '-' : '') + text + units[unit];
        }
    }

    class View {
        constructor(canvas, sim, wholeText, readableColour) {
            this.canvas = canvas;
            this.sim = sim;
            this.wholeText = wholeText; // the model's whole-number text
            this.readableColour = readableColour; // the model's text colour on a fill
            this.readable = new Map(); // its CSS colours for the few pairs a lattice shows
            this.context = canvas.getContext('2d');
            this.drawn = null; // the frame as drawn, to find what changed
            this.drawnState = '';
            this.frameRequested = false;
            this.widths = new Map(); // measured text widths by size and text
            this.failureMark = null; // [row, col] of a failure not yet acknowledged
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

        // Fits the canvas to the lattice; its pixels follow the screen's for sharp texts.
        Fit() {
            const scale = window.devicePixelRatio || 1;
            const width = this.sim.width();
            const height = this.sim.height();
            this.canvas.style.width = width + 'px';
            this.canvas.style.height = 'auto'; // keeps the shape where a narrow screen shrinks it
            this.canvas.width = Math.round(width * scale);
            this.canvas.height = Math.round(height * scale);
            this.context.setTransform(scale, 0, 0, scale, 0, 0);
            this.fontSize = 0; // a resized canvas forgets its font
            this.drawn = null;
        }

        TextWidth(text, size) {
            const key = size + ' ' + text;
            let width = this.widths.get(key);
            if (width === undefined) {
                this.context.font = `${size}px ${FontFamily}`;
                this.fontSize = size;
                width = Math.ceil(this.context.measureText(text).width);
                if (this.widths.size > 8192) this.widths.clear();
                this.widths.set(key, width);
            }
            return width;
        }

        FittingSize(text, width) {
            for (let size = TextPixelSize; size >= SmallestTextPixelSize; --size)
                if (this.TextWidth(text, size) <= width) return size;
            return 0;
        }

        // A number fitted into width pixels: a smaller font first, then a compact form.
        FitNumber(value, temperature, width) {
            const whole = this.wholeText(value);
            let size = this.FittingSize(whole, width);
            if (size) return [whole, size];
            if (temperature && Math.abs(value) <= WholeDegreesUpTo)
                return [whole, SmallestTextPixelSize];
            for (const digits of [3, 2, 1]) {
                const compact = CompactNumber(value, digits, this.wholeText);
                size = this.FittingSize(compact, width);
                if (size) return [compact, size];
            }
            return [CompactNumber(value, 1, this.wholeText), SmallestTextPixelSize];
        }

        // The model's colour for text of the preferred colour on the fill, as a CSS colour.
        ReadableOn(fill, preferred) {
            const key = fill.join() + '/' + preferred.join();
            let colour = this.readable.get(key);
            if (colour === undefined) {
                const chosen = this.readableColour(ModelColour(fill), ModelColour(preferred));
                colour = Css(Channels(chosen));
                this.readable.set(key, colour);
            }
            return colour;
        }

        DrawCell(frame, i, showTemperatures) {
            const g = this.context;
            const at = i * Field.Count;
            const left = frame[at + Field.Left];
            const top = frame[at + Field.Top];
            const right = frame[at + Field.Right];
            const bottom = frame[at + Field.Bottom];
            const fill = Channels(frame[at + Field.Fill]);
            g.fillStyle = Css(fill);
            g.fillRect(left, top, right - left + 1, bottom - top + 1);
            g.strokeStyle = Css(Channels(frame[at + Field.Border]));
            g.lineWidth = 1;
            g.setLineDash(frame[at + Field.BorderStyle] === 0 ? [] : [3, 2]);
            g.strokeRect(left + 0.5, top + 0.5, right - left, bottom - top);
            g.setLineDash([]);

            const width = right - left - TextIndent;
            let first;
            let firstColour;
            let second;
            if (showTemperatures) {
                const [letter, colour] = Letters[frame[at + Field.Kind]];
                first = [letter, TextPixelSize];
                firstColour = colour;
                second = this.FitNumber(frame[at + Field.Temperature], true, width);
            } else {
                first = this.FitNumber(frame[at + Field.Fast], false, width);
                firstColour = NeutronColour;
                second = this.FitNumber(frame[at + Field.Slow], false, width);
            }
            g.textBaseline = 'alphabetic';
            const ascent = TextPixelSize; // the baselines of the standard font's lines
            const draw = ([text, size], colour, baseline) => {
                // Most texts keep the size of the one before; setting a font costs more than
                // drawing the text.
                if (this.fontSize !== size) {
                    g.font = `${size}px ${FontFamily}`;
                    this.fontSize = size;
                }
                g.fillStyle = this.ReadableOn(fill, colour);
                g.fillText(text, left + TextIndent, baseline);
            };
            if (first[0].trim() !== '') draw(first, firstColour, top + 1 + ascent);
            draw(second, White, bottom - 10 + ascent);
        }

        Draw() {
            const sim = this.sim;
            const frame = sim.cellFrame();
            const cells = frame.length / Field.Count;
            const showTemperatures = sim.showTemperatures();
            const state = [showTemperatures, cells, sim.width(), sim.height()].join();
            const g = this.context;
            let all = !this.drawn || this.drawn.length !== frame.length || state !== this.drawnState;
            if (all) {
                g.fillStyle = Css(Channels(sim.emptyColour()));
                g.fillRect(0, 0, sim.width(), sim.height());
            }
            let selected = -1;
            let changed = 0;
            for (let i = 0; i < cells; ++i) {
                const at = i * Field.Count;
                let same = !all;
                for (let f = 0; same && f < Field.Count; ++f)
                    same = Object.is(this.drawn[at + f], frame[at + f]);
                if (!same) {
                    this.DrawCell(frame, i, showTemperatures);
                    ++changed;
                }
                if (frame[at + Field.Border] !== 0) selected = i;
            }
            // The red outline comes last: the right and lower neighbours drew their own edges
            // over two of its sides.
            if (selected >= 0 && changed) {
                const at = selected * Field.Count;
                g.strokeStyle = Css(Channels(frame[at + Field.Border]));
                g.strokeRect(frame[at] + 0.5, frame[at + 1] + 0.5, frame[at + 2] - frame[at],
                    frame[at + 3] - frame[at + 1]);
            }
            if (this.failureMark) {
                const [row, col] = this.failureMark;
                const at = (row * sim.colCount() + col) * Field.Count;
                if (row >= 0 && col >= 0 && at < frame.length) {
                    g.strokeStyle = FailureMarkColour;
                    g.lineWidth = FailureMarkWidth;
                    g.strokeRect(frame[at] + 2.5, frame[at + 1] + 2.5,
                        frame[at + 2] - frame[at] - 4, frame[at + 3] - frame[at + 1] - 4);
                    g.lineWidth = 1;
                }
            }
            this.drawn = Float64Array.from(frame);
            this.drawnState = state;
            if (this.onDrawn) this.onDrawn(changed);
        }

        // Forgets what was drawn: the next repaint draws every cell.
        Invalidate() {
            this.drawn = null;
            this.Update();
        }

        // The cell under a point of the canvas, in the lattice's pixels; null outside.
        CellAt(x, y) {
            const frame = this.drawn || this.sim.cellFrame();
            const cols = this.sim.colCount();
            const rows = this.sim.rowCount();
            if (x < 0 || y < 0 || x >= this.sim.width() || y >= this.sim.height()) return null;
            for (let r = 0; r < rows; ++r)
                for (let c = 0; c < cols; ++c) {
                    const at = (r * cols + c) * Field.Count;
                    if (x >= frame[at] && x < frame[at + 2] && y >= frame[at + 1] && y < frame[at + 3])
                        return [r, c];
                }
            return null;
        }
    }

    return { View, Channels, Css, CompactNumber };
})();
