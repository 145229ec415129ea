// The time-function plot: two quantities of the chosen statistics page against the simulated
// time, from the run's history points (every 20th generation), growing as the run goes.
'use strict';

const TimePlot = (() => {
    const FieldsPerRecord = 11;
    // For each statistics page: the axis caption, and each line's legend, field and scaling.
    const Pages = [
        { axis: 'PlotNeutronAxis', lines: [['PlotFastLegend', 1], ['PlotSlowLegend', 2]] },
        { axis: 'PlotPowerAxis', lines: [['PlotProducedLegend', 3, 'megawatts'],
            ['PlotRemovedLegend', 4, 'megawatts']] },
        { axis: 'PlotUraniumAxis', lines: [['PlotHighestLegend', 5], ['PlotLowestLegend', 6]] },
        { axis: 'PlotModeratorAxis', lines: [['PlotModeratorTempLegend', 7], ['PlotSteamLegend', 8]] },
        { axis: 'PlotDetectorAxis', lines: [['PlotFastLegend', 9], ['PlotSlowLegend', 10]] },
    ];
    const Colours = ['#c00000', '#0000c0'];
    const Margin = { left: 64, right: 12, top: 24, bottom: 34 };

    // A round step for about five ticks between 0 and top.
    function TickStep(top) {
        const raw = top / 5;
        const power = Math.pow(10, Math.floor(Math.log10(raw)));
        const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
        return step || power * 10;
    }

    function TickText(value) {
        const magnitude = Math.abs(value);
        return magnitude !== 0 && (magnitude >= 1e6 || magnitude < 1e-3)
            ? value.toExponential(1) : String(Number(value.toPrecision(6)));
    }

    class Plot {
        // megawatts: the model's power of a generation's heat, for the power page.
        constructor(canvas, text, megawatts) {
            this.megawatts = megawatts;
            this.canvas = canvas;
            this.text = text; // catalogue text by entry name
            this.page = 0;
            this.frameRequested = false;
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

        Draw() {
            const g = this.canvas.getContext('2d');
            const width = this.canvas.width;
            const height = this.canvas.height;
            g.fillStyle = '#fff';
            g.fillRect(0, 0, width, height);
            const values = this.sim.historyValues();
            const count = values.length / FieldsPerRecord;
            const page = Pages[this.page];
            const series = page.lines.map(([legend, field, scale]) => {
                const points = [];
                for (let i = 0; i < count; ++i) {
                    const v = values[i * FieldsPerRecord + field];
                    points.push([values[i * FieldsPerRecord], scale ? this.megawatts(v) : v]);
                }
                return { legend, points };
            });
            let tMax = 0;
            let yMin = 0;
            let yMax = 0;
            for (const { points } of series)
                for (const [t, v] of points)
                    if (Number.isFinite(v)) {
                        tMax = Math.max(tMax, t);
                        yMin = Math.min(yMin, v);
                        yMax = Math.max(yMax, v);
                    }
            const tStep = TickStep(tMax > 0 ? tMax : 1);
            const tTop = Math.max(tStep, Math.ceil(tMax / tStep) * tStep);
            const yStep = TickStep(yMax - yMin > 0 ? yMax - yMin : 1);
            const yTop = Math.max(yStep, Math.ceil(yMax / yStep) * yStep);
            const yBottom = Math.floor(yMin / yStep) * yStep;
            const plotWidth = width - Margin.left - Margin.right;
            const plotHeight = height - Margin.top - Margin.bottom;
            const x = (t) => Margin.left + (t / tTop) * plotWidth;
            const y = (v) => Margin.top + plotHeight - ((v - yBottom) / (yTop - yBottom)) * plotHeight;

            g.strokeStyle = '#ccc';
            g.fillStyle = '#000';
            g.font = '11px "DejaVu Sans", Verdana, sans-serif';
            g.lineWidth = 1;
            g.textAlign = 'right';
            g.textBaseline = 'middle';
            for (let v = yBottom; v <= yTop + yStep / 2; v += yStep) {
                g.beginPath();
                g.moveTo(Margin.left, Math.round(y(v)) + 0.5);
                g.lineTo(width - Margin.right, Math.round(y(v)) + 0.5);
                g.stroke();
                g.fillText(TickText(v), Margin.left - 4, y(v));
            }
            g.textAlign = 'center';
            g.textBaseline = 'top';
            for (let t = 0; t <= tTop + tStep / 2; t += tStep) {
                g.beginPath();
                g.moveTo(Math.round(x(t)) + 0.5, Margin.top);
                g.lineTo(Math.round(x(t)) + 0.5, Margin.top + plotHeight);
                g.stroke();
                g.fillText(TickText(t), x(t), Margin.top + plotHeight + 3);
            }
            g.fillText(this.text('PlotTimeAxis'), Margin.left + plotWidth / 2, height - 14);
            g.textAlign = 'left';
            g.fillText(this.text(page.axis), 4, 4);
            let legendX = Margin.left + plotWidth / 2;
            series.forEach(({ legend, points }, i) => {
                g.strokeStyle = Colours[i];
                g.fillStyle = Colours[i];
                g.lineWidth = 1.5;
                g.beginPath();
                points.forEach(([t, v], n) => (n ? g.lineTo(x(t), y(v)) : g.moveTo(x(t), y(v))));
                g.stroke();
                g.fillRect(legendX, 8, 14, 3);
                g.fillText(this.text(legend), legendX + 18, 4);
                legendX += 24 + g.measureText(this.text(legend)).width;
            });
        }
    }

    return { Plot };
})();
