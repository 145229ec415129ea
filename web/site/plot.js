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

    // Adds the curve through the points to the path. Where many points fall in one pixel column
    // (a long run), the column gets its first, lowest, highest and last point only, in the order
    // they came: the same pixels, from a path that stays as short as the plot is wide.
    function TracePoints(g, count, value, x, y) {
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
        for (let k = 0; k < count; ++k) {
            const at = Math.round(x(k));
            if (at !== column) {
                if (k === 0) g.moveTo(x(0), y(value(0)));
                else flush(k - 1);
                column = at;
                first = low = high = k;
            } else {
                if (value(k) < value(low)) low = k;
                if (value(k) > value(high)) high = k;
            }
        }
        if (count) flush(count - 1);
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
            if (this.sim) this.Update(this.sim);
        }

        Update(sim) {
            this.sim = sim;
            if (this.frameRequested) return;
            this.frameRequested = true;
            requestAnimationFrame(() => {
                this.frameRequested = false;
                this.Draw();
            });
        }

        // The points against the axes the model scales to them, as the plot window's: point k
        // of the run at k along the time axis, the ticks and their labels where the model puts
        // them.
        Draw() {
            const g = this.canvas.getContext('2d');
            const width = this.width;
            const height = this.height;
            g.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
            g.fillStyle = '#fff';
            g.fillRect(0, 0, width, height);
            const { points, x: along, y: up } = this.sim.timePlot(this.page);
            const page = Pages[this.page];
            const plotWidth = width - Margin.left - Margin.right;
            const plotHeight = height - Margin.top - Margin.bottom;
            const x = (k) => Margin.left + ((k - along.min) / (along.max - along.min)) * plotWidth;
            const y = (v) => Margin.top + plotHeight - ((v - up.min) / (up.max - up.min)) * plotHeight;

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
            const count = points.length / 2;
            page.legends.forEach((legend, line) => {
                g.strokeStyle = Colours[line];
                g.fillStyle = Colours[line];
                g.lineWidth = 1.5;
                g.beginPath();
                TracePoints(g, count, (k) => points[2 * k + line], x, y);
                g.stroke();
                g.fillRect(legendX, 8, 14, 3);
                g.fillText(this.text(legend), legendX + 18, 4);
                legendX += 24 + g.measureText(this.text(legend)).width;
            });
        }
    }

    return { Plot };
})();
