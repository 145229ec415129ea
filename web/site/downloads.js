// Data out of the page: the run's history as CSV (the model writes it, byte for byte as the
// headless runner's --csv), and pictures of the lattice and of the plot as PNG. Each is handed
// to the browser as a download named after the layout.
'use strict';

const Downloads = (() => {
    // Hands bytes to the browser to be saved under a name.
    function Offer(blob, name) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }

    class Controls {
        constructor(page) {
            this.page = page;
            const $ = (id) => document.getElementById(id);
            $('download-csv').addEventListener('click', () => this.HistoryCsv());
            $('download-lattice').addEventListener('click', () =>
                this.Picture(page.view.canvas, '-lattice.png'));
            $('download-plot').addEventListener('click', () =>
                this.Picture(page.plot.Current(), '-plot.png'));
        }

        // The layout's name without its extension: "pile" for pile.mnt.
        BaseName() {
            return this.page.layoutName.replace(/\.mnt$/i, '') || 'layout';
        }

        // The records of the run since Start or the last load, as the runner writes them.
        HistoryCsv() {
            Offer(new Blob([this.page.sim.historyCsvText()], { type: 'text/csv' }),
                this.BaseName() + '.csv');
        }

        // The canvas as it is shown now, at its full resolution.
        Picture(canvas, suffix) {
            const name = this.BaseName() + suffix;
            canvas.toBlob((blob) => {
                if (blob) Offer(blob, name);
                else this.page.Message(this.page.Text('SaveFailed') + ' ' + name);
            }, 'image/png');
        }
    }

    return { Controls, Offer };
})();
