// Sizes the lattice and the plot to the room the page gives them, from a phone to a projector.
// The lattice is drawn as large as its place is wide and the window high, sharp at the screen's
// own pixels; where that makes its cells too small for their numbers, the model shows the
// materials' letters alone and the page says so.
'use strict';

const PageFit = (() => {
    const KeyGap = 4; // between the lattice and the colour key
    const Below = 48; // the row and column line and a margin under the lattice

    // The lattice's size on the page over its own: as wide as its place (less the colour key
    // while it shows) and as high as the window below the lattice's top; where the top is so far
    // down that little would be left, as high as the window.
    function LatticeZoom(page) {
        const host = page.$('lattice-host');
        const style = getComputedStyle(host);
        const inner = host.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight);
        const key = page.sim.showTemperatures() ? ColourKey.Width + KeyGap : 0;
        const width = Math.max(40, inner - key);
        const top = host.getBoundingClientRect().top + window.scrollY;
        let height = window.innerHeight - top - Below;
        if (height < window.innerHeight / 2) height = window.innerHeight - Below;
        return Math.min(width / page.sim.width(), Math.max(100, height) / page.sim.height());
    }

    function FitPlot(page) {
        const section = page.$('plot-section');
        const width = section.clientWidth - 2; // its border
        page.plot.Fit(width, Math.min(320, Math.max(180, width * 0.35)));
    }

    // Fits the lattice, its colour key and the plot to the page as it is laid out now.
    function Fit(page) {
        page.view.Fit(LatticeZoom(page));
        const zoom = page.view.scale / (window.devicePixelRatio || 1);
        const lettersOnly = !page.sim.numbersReadable(zoom);
        page.sim.setLettersOnly(lettersOnly);
        page.$('letters-note').hidden = !lettersOnly;
        page.view.Update();
        page.ShowColourKey();
        FitPlot(page);
    }

    return { Fit };
})();
