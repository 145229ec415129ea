// The colour key beside the lattice while temperatures are shown: for each material whose
// fill follows its temperature, a bar of its colours from 20 degrees to the top of its scale,
// with the temperatures at its ends and middle.
'use strict';

const ColourKey = (() => {
    const Margin = 3;
    const BarWidth = 10;
    const LabelGap = 4;
    const Line = 14;
    const Width = 96;

    // text(name) gives a catalogue text; materialName(kind) the palette's name of a material;
    // wholeText(value) a whole number as the displays write it; height is the lattice's on the
    // page.
    function Draw(canvas, sim, text, materialName, wholeText, height = sim.height()) {
        height = Math.round(height);
        const scale = window.devicePixelRatio || 1;
        canvas.style.width = Width + 'px';
        canvas.style.height = height + 'px';
        canvas.width = Math.round(Width * scale);
        canvas.height = Math.round(height * scale);
        canvas.title = text('ColourKeyHint');
        canvas.setAttribute('aria-label', text('ColourKeyHint'));
        const g = canvas.getContext('2d');
        g.setTransform(scale, 0, 0, scale, 0, 0);
        g.clearRect(0, 0, Width, height);
        const label = (t) => text('ColourKeyTemperature').replace('%1', wholeText(t));
        const bars = sim.temperatureKey(Math.max(2, height));
        if (!bars.length) return;
        const blockHeight = Math.floor((height - 2 * Margin) / bars.length);
        g.font = '11px "DejaVu Sans", Verdana, sans-serif';
        g.textBaseline = 'middle';
        bars.forEach((bar, i) => {
            const blockTop = Margin + i * blockHeight;
            const head = blockTop + Line + Line / 2;
            const foot = Math.max(head + 1, blockTop + blockHeight - Line);
            const rows = foot - head;
            g.fillStyle = '#000';
            g.textAlign = 'center';
            g.fillText(materialName(bar.kind), Width / 2, head - Line);
            for (let y = 0; y <= rows; ++y) {
                const colour = bar.colours[Math.round((y / rows) * (bar.colours.length - 1))];
                g.fillStyle = LatticeDrawing.Css(LatticeDrawing.Channels(colour));
                g.fillRect(Margin, foot - y, BarWidth, 1);
            }
            g.strokeStyle = '#000';
            g.strokeRect(Margin - 0.5, head - 0.5, BarWidth + 1, rows + 2);
            g.fillStyle = '#000';
            g.textAlign = 'left';
            const x = Margin + BarWidth + LabelGap;
            const middle = Math.round((bar.low + bar.top) / 2);
            const middleY = foot - Math.round(((middle - bar.low) / (bar.top - bar.low)) * rows);
            g.fillText(label(bar.top), x, head);
            if (Math.abs(middleY - head) >= Line && Math.abs(middleY - foot) >= Line)
                g.fillText(label(middle), x, middleY);
            g.fillText(label(bar.low), x, foot);
        });
    }

    return { Draw, Width };
})();
