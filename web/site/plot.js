// The time-function plot: two quantities of the chosen statistics page against the simulated
// time, from the run's history points (every 20th generation), growing as the run goes. The
// model scales the axes and writes the tick labels, as it does for the plot window.
'use strict';

const TimePlot = (() => {
    // For each statistics page: the axis caption and the two lines' legends.
    const Pages = [
        { axis: 'PlotNeutronAxis', legends: ['PlotFastLegend', 'PlotSlowLegend'] },
        { axis: 'PlotPowerAxis', legends: ['PlotProducedLegend', 'PlotRemovedLegend'] },
        { axis: 'PlotUraniumAxis', legends: ['PlotHighestLegend', 'PlotLowestLegend'] },
        { axis: 'PlotModeratorAxis', legends: ['PlotModeratorTempLegend', 'PlotSteamLegend'] },
        { axis: 'PlotDetectorAxis', legends: ['PlotFastLegend', 'PlotSlowLegend'] },
    ];
    const Colours = ['#c00000', '#0000c0'];
    const Margin = { left: 64, right: 12, top: 24, bottom: 34 };

    // Adds the curve through the points from the first given on to the path. Where many points
    // fall in one pixel column (a long run), the column gets its first, lowest, highest and last
    // point only, in the order they came: the same pixels, from a path that stays as short as
    // the plot is wide.
    function TracePoints(g, count, value, x, y, from) {
        let column = NaN;
        let first = 0;
        let low = 0;
        let high = 0;
        const to = (k) => g.lineTo(x(k), y(value(k)));
        const flush = (last) => {
            to(first);
            to(Math.min(low, high));
            to(Math.max(low, high));
            to(last);
        };
        for (let k = from; k < count; ++k) {
            const at = Math.round(x(k));
            if (at !== column) {
                if (k === from) g.moveTo(x(k), y(value(k)));
                else flush(k - 1);
                column = at;
                first = low = high = k;
            } else {
                if (value(k) < value(low)) low = k;
                if (value(k) > value(high)) high = k;
            }
        }
        if (count > from) flush(count - 1);
    }

    class Plot {
        constructor(canvas, text) {
            this.canvas = canvas;
            this.text = text; // catalogue text by entry name
            this.page = 0;
            this.frameRequested = false;
            this.width = 720;
            this.height = 240;
            this.ratio = 1;
            // What the canvas shows: the axes, texts and size it was drawn with, and how many
            // points of which series; null when it is to be drawn whole.
            this.drawn = null;
            // A plot scrolled out of sight (below the lattice on a phone) waits to be drawn
            // until it comes into sight.
            this.inSight = true;
            this.waiting = false;
            if (typeof IntersectionObserver === 'function')
                new IntersectionObserver((entries) => {
                    this.inSight = entries[entries.length - 1].isIntersecting;
                    if (this.inSight && this.waiting) this.Update(this.sim);
                }).observe(canvas);
        }

        // The plot's size on the page; its pixels are the screen's, for sharp lines and labels.
        Fit(width, height) {
            this.width = Math.max(1, Math.floor(width));
            this.height = Math.max(1, Math.floor(height));
            this.ratio = window.devicePixelRatio || 1;
            this.canvas.style.width = this.width + 'px';
            this.canvas.style.height = this.height + 'px';
            this.canvas.width = Math.round(this.width * this.ratio);
            this.canvas.height = Math.round(this.height * this.ratio);
            this.drawn = null; // a canvas given a size is blank
            if (this.sim) this.Update(this.sim);
        }

        Update(sim) {
            this.sim = sim;
            if (!this.inSight) {
                this.waiting = true;
                return;
            }
            if (this.frameRequested) return;
            this.frameRequested = true;
            requestAnimationFrame(() => {
                this.frameRequested = false;
                this.Draw();
            });
        }

        // The canvas as the plot stands now, drawn at once if it waited (for a download).
        Current() {
            if (this.sim && (this.waiting || this.frameRequested)) this.Draw();
            return this.canvas;
        }

        // The points against the axes the model scales to them, as the plot window's: point k
        // of the run at k along the time axis, the ticks and their labels where the model puts
        // them. While the axes stand and the run only adds points, only the lines from the last
        // point drawn on are added: a long run costs no more a frame than a short one.
        Draw() {
            this.waiting = false;
            const g = this.canvas.getContext('2d');
            const width = this.width;
            const height = this.height;
            g.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
            const { points, x: along, y: up, series } = this.sim.timePlot(this.page);
            const page = Pages[this.page];
            const plotWidth = width - Margin.left - Margin.right;
            const plotHeight = height - Margin.top - Margin.bottom;
            const x = (k) => Margin.left + ((k - along.min) / (along.max - along.min)) * plotWidth;
            const y = (v) => Margin.top + plotHeight - ((v - up.min) / (up.max - up.min)) * plotHeight;
            const count = points.length / 2;
            const look = [series, this.page, width, height, this.ratio,
                along.min, along.max, along.step, along.count, ...along.labels,
                up.min, up.max, up.step, up.count, ...up.labels,
                this.text('PlotTimeAxis'), this.text(page.axis), ...page.legends.map(this.text)]
                .join('\n');
            const drawn = this.drawn;
            this.drawn = { look, count };
            if (drawn && drawn.look === look && drawn.count > 0 && count >= drawn.count) {
                if (count > drawn.count)
                    page.legends.forEach((_, line) => {
                        this.Line(g, line);
                        TracePoints(g, count, (k) => points[2 * k + line], x, y, drawn.count - 1);
                        g.stroke();
                    });
                return;
            }
            g.fillStyle = '#fff';
            g.fillRect(0, 0, width, height);

            g.strokeStyle = '#ccc';
            g.fillStyle = '#000';
            g.font = '11px "DejaVu Sans", Verdana, sans-serif';
            g.lineWidth = 1;
            g.textAlign = 'right';
            g.textBaseline = 'middle';
            for (let i = 0; i <= up.count; ++i) {
                const at = Math.round(y(up.min + i * up.step)) + 0.5;
                g.beginPath();
                g.moveTo(Margin.left, at);
                g.lineTo(width - Margin.right, at);
                g.stroke();
                g.fillText(up.labels[i], Margin.left - 4, at);
            }
            g.textAlign = 'center';
            g.textBaseline = 'top';
            for (let i = 0; i <= along.count; ++i) {
                const at = Math.round(x(along.min + i * along.step)) + 0.5;
                g.beginPath();
                g.moveTo(at, Margin.top);
                g.lineTo(at, Margin.top + plotHeight);
                g.stroke();
                g.fillText(along.labels[i], at, Margin.top + plotHeight + 3);
            }
            g.fillText(this.text('PlotTimeAxis'), Margin.left + plotWidth / 2, height - 14);
            g.textAlign = 'left';
            g.fillText(this.text(page.axis), 4, 4);
            let legendX = Margin.left + plotWidth / 2;
            page.legends.forEach((legend, line) => {
                this.Line(g, line);
                TracePoints(g, count, (k) => points[2 * k + line], x, y, 0);
                g.stroke();
                g.fillRect(legendX, 8, 14, 3);
                g.fillText(this.text(legend), legendX + 18, 4);
                legendX += 24 + g.measureText(this.text(legend)).width;
            });
        }

        // Starts the path of a line in its colour.
        Line(g, line) {
            g.strokeStyle = Colours[line];
            g.fillStyle = Colours[line];
            g.lineWidth = 1.5;
            g.beginPath();
        }
    }

    return { Plot };
})();
