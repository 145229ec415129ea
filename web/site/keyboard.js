// The keyboard: the desktop window's shortcuts (Space starts, stops and continues a run, Right
// or "." takes one step, 1 to 6 choose the material, Ctrl+Z and Ctrl+Y undo and redo, Ctrl+S
// saves, Ctrl+O loads, F1 opens the description), and the lattice's cursor: with the lattice
// focused, the arrow keys move it and Space or Enter paints its cell with the chosen material
// (with the fill tool, the first press marks a corner and the second fills the rectangle).
'use strict';

const PageKeyboard = (() => {
    // Where a key is typed or moves a control of its own, the shortcuts without Ctrl leave it.
    const OwnKeys = 'input, select, textarea, [contenteditable], [role="tab"], #lattice';
    const Typing = 'input[type="number"], input[type="text"], textarea, select';

    const Moves = {
        ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1],
    };

    function Shortcut(page, event) {
        if (event.defaultPrevented || document.querySelector('dialog[open]')) return;
        const target = event.target instanceof Element ? event.target : document.body;
        if ((event.ctrlKey || event.metaKey) && !event.altKey) {
            const key = event.key.toLowerCase();
            // A text field keeps its own undo.
            const typing = target.matches(Typing);
            let taken = true;
            if (key === 'z' && !event.shiftKey && !typing) page.Undo();
            else if ((key === 'y' || (key === 'z' && event.shiftKey)) && !typing) page.Redo();
            else if (key === 's') page.SaveLayout();
            else if (key === 'o') page.$('load').click();
            else taken = false;
            if (taken) event.preventDefault();
            return;
        }
        if (event.altKey || event.ctrlKey || event.metaKey) return;
        if (event.key === 'F1') {
            event.preventDefault();
            window.open(page.$('description-link').href, '_blank', 'noopener');
            return;
        }
        if (/^[1-6]$/.test(event.key)) {
            if (!target.matches(Typing)) page.ChooseMaterial(Number(event.key) - 1);
            return;
        }
        // A focused button or link takes Space itself.
        if (target.matches(OwnKeys) || (event.key === ' ' && target.matches('button, a')))
            return;
        if (event.key === ' ') {
            event.preventDefault();
            page.StartStopOrContinue();
        } else if (event.key === 'ArrowRight' || event.key === '.') {
            event.preventDefault();
            if (!page.running) page.OneStep();
        }
    }

    // The cursor starts at the top left cell, or where the pointer last was.
    function LatticeKey(page, event) {
        if (event.ctrlKey || event.metaKey || event.altKey) return;
        const move = Moves[event.key];
        const cursor = page.cursor;
        if (move) {
            event.preventDefault();
            page.MoveCursor(cursor[0] + move[0], cursor[1] + move[1]);
        } else if (event.key === ' ' || event.key === 'Enter') {
            // Space here paints: it neither starts nor stops the run.
            event.preventDefault();
            page.PaintAtCursor();
        } else if (event.key === 'Escape' && page.keyboardCorner) {
            event.preventDefault();
            page.CancelKeyboardRectangle();
        }
    }

    function Wire(page) {
        document.addEventListener('keydown', (event) => Shortcut(page, event));
        const lattice = page.$('lattice');
        lattice.addEventListener('keydown', (event) => LatticeKey(page, event));
        lattice.addEventListener('focus', () => page.MoveCursor(...page.cursor));
    }

    return { Wire };
})();
