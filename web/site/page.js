// The page: the lattice, the palette, the run buttons and the displays, wired to the model
// as the desktop window wires its widgets. Each control becomes a call of the binding; the
// pacing waits on timers, and the lattice and the plot repaint once per animation frame.
'use strict';

// Entry 722 of a packed catalogue, read without the module, for when the module is what failed.
function StartFailureText(language, reason) {
    const bytes = Uint8Array.from(atob(LattisimData.catalogs[language]), (c) => c.charCodeAt(0));
    const line = new TextDecoder().decode(bytes).split(/\r?\n/).find((l) => /^S0722\s*=/i.test(l));
    return (line ? line.replace(/^[^=]*=\s*/, '') : '%1').replace('%1', reason);
}

function ChosenLanguage() {
    const stored = localStorage.getItem('lattisim.language');
    if (stored && stored in LattisimData.catalogs) return stored;
    for (const wanted of navigator.languages || [navigator.language || 'en']) {
        const code = wanted.toLowerCase().split('-')[0];
        if (code in LattisimData.catalogs) return code;
    }
    return 'en';
}

function Base64Bytes(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
}

class Page {
    // shelf: the site's examples, or null for the built-in ones.
    constructor(module, shelf) {
        this.module = module;
        this.sim = new module.WebSimulation();
        const seed = new URLSearchParams(location.search).get('seed');
        if (seed !== null && /^\d+$/.test(seed)) this.sim.setSeed(Number(seed) >>> 0);
        this.entries = { ...module.pageEntries(), ...module.lessonEntries() };
        this.catalogs = {};
        for (const [language, packed] of Object.entries(LattisimData.catalogs))
            this.catalogs[language] = module.readCatalog(Base64Bytes(packed));
        this.shelf = shelf || ExampleShelf.BuiltIn(module);
        this.examples = this.shelf.list;
        this.language = ChosenLanguage();
        this.running = false;
        this.timer = 0;
        this.ticks = 0;
        this.ticker = new MessageChannel();
        this.ticker.port1.onmessage = () => {
            const tick = this.nextTick;
            this.nextTick = null;
            if (tick) tick();
        };
        this.layoutName = 'layout.mnt';
        // Leaving the page asks first while the layout holds edits, as closing the window does.
        this.unloadGuarded = false;
        this.unloadGuard = (event) => {
            event.preventDefault();
            event.returnValue = '';
        };
        this.$ = (id) => document.getElementById(id);

        this.view = new LatticeDrawing.View(this.$('lattice'), this.sim, module.cellFont(),
            module.pictureFormat());
        this.plot = new TimePlot.Plot(this.$('plot'), (name) => this.Text(name));
        this.cursor = [0, 0]; // the keyboard's cell of the lattice
        this.keyboardCorner = null; // the first corner of a rectangle the keyboard fills
        this.stateTeller = new PageAccess.StateTeller(this.$('run-state'), () => this.StateText());
        this.BuildPalette();
        this.BuildLanguages();
        this.Wire();
        PageKeyboard.Wire(this);
        this.ApplyTexts();
        PageFit.Fit(this);
        this.ShowAll();
        this.links = new LayoutLinks.Controls(this);
        this.downloads = new Downloads.Controls(this);
    }

    Text(name) {
        const text = this.catalogs[this.language][this.entries[name]];
        return text === undefined ? 'None' : text;
    }

    BuildLanguages() {
        const list = this.$('language');
        list.replaceChildren(); // the build wrote the default language's
        for (const language of Object.keys(this.catalogs)) {
            const option = document.createElement('option');
            option.value = language;
            option.textContent = this.catalogs[language][this.entries.LanguageName];
            list.append(option);
        }
        list.value = this.language;
        list.addEventListener('change', () => {
            this.language = list.value;
            localStorage.setItem('lattisim.language', this.language);
            this.ApplyTexts();
            this.ShowAll();
        });
    }

    // The palette's radio buttons, one for each material in the order of the kinds, get the
    // material's colour.
    BuildPalette() {
        for (const radio of this.$('palette').querySelectorAll('input[name="material"]')) {
            const kind = Number(radio.value);
            radio.addEventListener('change', () => this.sim.choosePaintKind(kind));
            radio.parentElement.querySelector('.swatch').style.background = LatticeDrawing.Css(
                LatticeDrawing.Channels(this.sim.materialColour(kind)));
        }
    }

    // The material of the palette's button, as the keys 1 to 6 choose it.
    ChooseMaterial(kind) {
        this.sim.choosePaintKind(kind);
        const radio = this.$('material-' + this.sim.paintKind());
        if (radio) radio.checked = true;
    }

    // Every caption of the page in the chosen language.
    ApplyTexts() {
        document.documentElement.lang = this.language;
        // The numbers shown take the language's decimal mark; files keep the point.
        this.sim.setDecimalMark(this.Text('DecimalSeparator'));
        document.title = this.Text('MainCaption');
        for (const element of document.querySelectorAll('[data-text]'))
            element.textContent = this.Text(element.dataset.text);
        for (const element of document.querySelectorAll('[data-label]'))
            element.setAttribute('aria-label', this.Text(element.dataset.label));
        this.$('lattice').setAttribute('aria-label', this.Text('LatticeName')
            .replace('%1', this.module.integerText(this.sim.rowCount()))
            .replace('%2', this.module.integerText(this.sim.colCount())));
        if (this.restarted) this.$('start').textContent = this.Text('RestartCaption');
        this.$('description-link').href = 'description-' + this.language + '.html';
        this.BuildExamples();
        this.ShowPosition(...this.cursor);
    }

    BuildExamples() {
        const list = this.$('examples');
        list.length = 1;
        for (const example of this.examples) {
            const option = document.createElement('option');
            option.value = example.file;
            const description = example.descriptions[this.language] || example.descriptions.en || '';
            const title = example.file.replace(/\.mnt$/i, '');
            option.textContent = description
                ? this.Text('ExampleItem').replace('%1', title).replace('%2', description) : title;
            option.title = description;
            list.append(option);
        }
    }

    Wire() {
        this.$('start').addEventListener('click', () => this.Start());
        this.$('stop').addEventListener('click', () => this.Stop());
        this.$('continue').addEventListener('click', () => this.Continue());
        this.$('one-step').addEventListener('click', () => this.OneStep());
        this.$('speed').value = localStorage.getItem('lattisim.speed') || '1';
        this.$('speed').addEventListener('change', () => {
            localStorage.setItem('lattisim.speed', this.$('speed').value);
            this.sim.resetFastestBatch();
        });
        this.$('examples').addEventListener('change', () => {
            const file = this.$('examples').value;
            this.$('examples').value = '';
            const bytes = file ? this.shelf.Bytes(file) : null;
            if (bytes && this.MayDiscardEdits()) this.LoadLayout(bytes, file);
        });
        this.$('load').addEventListener('click', () => this.$('load-file').click());
        // The question comes once a file is chosen: a browser opens its file picker only
        // straight from the click.
        this.$('load-file').addEventListener('change', async () => {
            const file = this.$('load-file').files[0];
            this.$('load-file').value = '';
            if (!file) return this.Message(this.Text('WebNoFileChosen'));
            // A file larger than any layout is refused unread: reading a huge one would
            // exhaust the module's memory.
            const sizeProblem = this.module.layoutSizeProblem(file.size, file.name);
            if (sizeProblem) return this.LoadFailed(sizeProblem);
            if (!this.MayDiscardEdits()) return;
            this.LoadLayout(new Uint8Array(await file.arrayBuffer()), file.name);
        });
        this.$('save').addEventListener('click', () => this.SaveLayout());
        this.$('undo').addEventListener('click', () => this.Undo());
        this.$('redo').addEventListener('click', () => this.Redo());
        this.$('clear').addEventListener('click', () => {
            if (!this.MayDiscardEdits()) return;
            this.sim.clearLattice();
            this.GuardEdits();
            this.ShowUndo();
            this.view.Update();
            this.RequestDisplays();
        });
        const rod = this.$('rod');
        const rodNumber = this.$('rod-number');
        const setRod = (value) => {
            const percent = Math.min(100, Math.max(0, Math.round(Number(value) || 0)));
            this.sim.setRodPosition(percent);
            this.ShowRod();
        };
        rod.addEventListener('input', () => setRod(rod.value));
        // The typed position is read by the model, with the point or the language's decimal
        // mark; a text that is no number moves nothing and is told.
        rodNumber.addEventListener('change', () => {
            const typed = rodNumber.value;
            const taken = this.sim.setRodPositionText(typed);
            rodNumber.value = String(this.sim.rodPosition());
            this.ShowRod();
            if (!taken) this.Message(this.Text('RodPositionNotANumber').replace('%1', () => typed));
        });
        this.$('enrichment').addEventListener('change', () => {
            this.sim.applyEnrichment(Number(this.$('enrichment').value));
            this.ShowFuel();
        });
        this.$('moderator').addEventListener('change', () => {
            this.sim.applyModerator(Number(this.$('moderator').value));
            this.ShowFuel();
        });
        this.$('feedback').addEventListener('click', () => {
            this.sim.setFeedback(!this.sim.feedback());
            this.ShowFeedback();
        });
        for (const list of document.querySelectorAll('[role="tablist"]'))
            PageAccess.WireTabKeys(list);
        for (const tab of document.querySelectorAll('#statistics-tabs button'))
            tab.addEventListener('click', () => {
                this.statisticsPage = Number(tab.dataset.page);
                this.plot.page = this.statisticsPage;
                this.ShowTabs();
                this.ShowDisplays();
                this.plot.Update(this.sim);
            });
        for (const tab of document.querySelectorAll('#colouring-tabs button'))
            tab.addEventListener('click', () => {
                this.sim.setShowTemperatures(tab.dataset.colouring === '1');
                this.ShowTabs();
                PageFit.Fit(this); // the colour key takes room from the lattice, or gives it
            });
        this.$('failure').addEventListener('close', () => this.FailureClosed());
        this.WirePainting();
        window.addEventListener('resize', () => PageFit.Fit(this));
    }

    // Press and drag paints with the chosen material, with a mouse, a pen or a finger; with the
    // fill tool, or Shift held, a drag fills the rectangle between the press and the release.
    WirePainting() {
        const canvas = this.$('lattice');
        const cellOf = (event) => {
            const box = canvas.getBoundingClientRect();
            const x = ((event.clientX - box.left) * this.sim.width()) / box.width;
            const y = ((event.clientY - box.top) * this.sim.height()) / box.height;
            return this.view.CellAt(Math.floor(x), Math.floor(y));
        };
        let pressed = false;
        let rectangleCorner = null;
        canvas.addEventListener('pointerdown', (event) => {
            if (event.button !== 0) return;
            event.preventDefault();
            canvas.setPointerCapture(event.pointerId);
            pressed = true;
            this.sim.beginGesture();
            const cell = cellOf(event);
            if (cell && (event.shiftKey || this.$('tool-fill').checked)) {
                rectangleCorner = cell;
                this.sim.setRectangle(cell[0], cell[1], cell[0], cell[1]);
            } else if (cell) this.sim.paintCell(cell[0], cell[1]);
            this.ShowEdit();
        });
        canvas.addEventListener('pointermove', (event) => {
            const cell = cellOf(event);
            if (!cell) return;
            this.sim.selectCell(cell[0], cell[1]);
            this.cursor = cell;
            this.ShowPosition(cell[0], cell[1]);
            if (rectangleCorner)
                this.sim.setRectangle(rectangleCorner[0], rectangleCorner[1], cell[0], cell[1]);
            else if (pressed) this.sim.paintCell(cell[0], cell[1]);
            this.ShowEdit();
        });
        const release = (event) => {
            if (!pressed) return;
            pressed = false;
            const cell = cellOf(event);
            if (rectangleCorner && cell)
                this.sim.fillRectangle(rectangleCorner[0], rectangleCorner[1], cell[0], cell[1]);
            rectangleCorner = null;
            this.sim.clearRectangle();
            this.sim.endGesture();
            this.GuardEdits();
            this.ShowUndo();
            this.ShowEdit();
        };
        canvas.addEventListener('pointerup', release);
        canvas.addEventListener('pointercancel', release);
    }

    // The run buttons as the window shows them: Stop while running; Start, Continue and One
    // step otherwise, Continue once there is a run to go on with.
    ShowRunState(running) {
        this.running = running;
        this.$('stop').hidden = !running;
        this.$('start').hidden = running;
        this.$('one-step').hidden = running;
        this.$('continue').hidden = running || !this.canContinue;
    }

    // One key starts a run, stops it and continues it, as the window's Space does.
    StartStopOrContinue() {
        if (this.running) this.Stop();
        else if (this.canContinue) this.Continue();
        else this.Start();
    }

    Start() {
        this.StopTimer();
        this.CancelKeyboardRectangle();
        this.sim.start();
        this.plot.Update(this.sim);
        this.view.Update();
        this.Continue();
    }

    Continue() {
        this.canContinue = true;
        this.ShowRunState(true);
        this.ShowUndo();
        this.stateTeller.Tell(true);
        this.sim.resetFastestBatch();
        this.StopTimer();
        this.Tick();
    }

    // The run ends: it is one step of the undo history.
    Stop() {
        this.StopTimer();
        this.sim.endRun();
        this.ShowRunState(false);
        this.ShowUndo();
        this.stateTeller.Tell(true);
        this.restarted = true;
        this.$('start').textContent = this.Text('RestartCaption');
    }

    OneStep() {
        this.RunBatch(1);
        if (!this.running) this.sim.endRun();
        this.ShowDisplays();
        this.canContinue = true;
        this.ShowRunState(this.running);
        this.ShowUndo();
    }

    StopTimer() {
        clearTimeout(this.timer);
        this.timer = 0;
        ++this.ticks; // a tick already asked for is not run
    }

    // The next tick after wait milliseconds. Without a wait it comes as a message to the page
    // itself, which the browser does not hold back as it holds back timers set one from another.
    ScheduleTick(wait) {
        const ticks = this.ticks;
        const tick = () => {
            if (ticks === this.ticks && this.running) this.Tick();
        };
        if (wait > 0) this.timer = setTimeout(tick, wait);
        else {
            this.nextTick = tick;
            this.ticker.port2.postMessage(null);
        }
    }

    Tick() {
        const speed = Number(this.$('speed').value);
        const pace = this.module.WebSimulation.pace(speed);
        const fastest = speed === 4;
        const began = performance.now();
        const run = this.RunBatch(fastest ? this.sim.fastestBatch() : pace.generations);
        if (fastest) this.sim.recordFastestBatch(run, performance.now() - began);
        if (!this.running) return;
        const wait = Math.max(0, pace.intervalMs - (performance.now() - began));
        if (this.editShowing) {
            // An edit is to be seen before the next batch: the batch waits for the frame.
            this.editShowing = false;
            const ticks = this.ticks;
            requestAnimationFrame(() => {
                if (ticks === this.ticks) this.ScheduleTick(wait);
            });
        } else this.ScheduleTick(wait);
    }

    // The row and column of a cell, under the pointer or the keyboard's cursor, as the window
    // writes them.
    ShowPosition(row, col) {
        const number = this.module.cellPositionText;
        this.SetText('row-position', this.Text('RowCaption') + ' ' + number(row));
        this.SetText('column-position', this.Text('ColumnCaption') + ' ' + number(col));
    }

    // Moves the keyboard's cursor to a cell (kept inside the lattice), outlines it as the
    // pointer's cell is, and says which cell it is and what it holds.
    MoveCursor(row, col) {
        row = Math.min(Math.max(0, row), this.sim.rowCount() - 1);
        col = Math.min(Math.max(0, col), this.sim.colCount() - 1);
        this.cursor = [row, col];
        this.sim.selectCell(row, col);
        if (this.keyboardCorner)
            this.sim.setRectangle(this.keyboardCorner[0], this.keyboardCorner[1], row, col);
        this.ShowPosition(row, col);
        const names = ['MaterialEmpty', 'MaterialUranium', 'MaterialModerator', 'MaterialAbsorber',
            'MaterialSource', 'MaterialDetector'];
        const kind = this.sim.cellKinds()[row * this.sim.colCount() + col];
        const number = this.module.cellPositionText;
        this.$('cursor-cell').textContent = this.Text('CursorCellText').replace('%1', number(row))
            .replace('%2', number(col)).replace('%3', this.Text(names[kind] || 'MaterialModerator'));
        this.view.Update();
    }

    // Space or Enter on the lattice: paints the cursor's cell; with the fill tool the first press
    // marks a corner and the second fills the rectangle to the cursor.
    PaintAtCursor() {
        const [row, col] = this.cursor;
        if (this.$('tool-fill').checked && !this.keyboardCorner) {
            this.keyboardCorner = [row, col];
            this.sim.setRectangle(row, col, row, col);
            this.view.Update();
            return;
        }
        if (this.keyboardCorner) {
            const [fromRow, fromCol] = this.keyboardCorner;
            this.CancelKeyboardRectangle();
            this.sim.fillRectangle(fromRow, fromCol, row, col);
        } else this.sim.paintCell(row, col);
        this.GuardEdits();
        this.ShowUndo();
        this.ShowEdit();
        this.MoveCursor(row, col);
    }

    CancelKeyboardRectangle() {
        if (!this.keyboardCorner) return;
        this.keyboardCorner = null;
        this.sim.clearRectangle();
        this.view.Update();
    }

    // Undo and redo of the edits and runs, through the model's steps, while no run goes on.
    Undo() {
        if (!this.running && this.sim.undo()) this.Walked();
    }

    Redo() {
        if (!this.running && this.sim.redo()) this.Walked();
    }

    // A step was undone or redone: the lattice (its size too), the run and its plot are as the
    // step left or found them.
    Walked() {
        this.CancelKeyboardRectangle();
        this.GuardEdits();
        this.ApplyTexts(); // the lattice's rows and columns
        PageFit.Fit(this);
        this.ShowAll();
        this.ShowUndo();
    }

    // The buttons say what they would undo or redo: a run by the time it reached.
    ShowUndo() {
        const show = (button, can, runTime, plain, named) => {
            button.disabled = this.running || !can;
            button.title = runTime ? this.Text(named).replace('%1',
                this.Text('RunStepName').replace('%1', runTime)) : this.Text(plain);
        };
        show(this.$('undo'), this.sim.canUndo(), this.sim.undoRunTime(), 'UndoMenu',
            'UndoNamedMenu');
        show(this.$('redo'), this.sim.canRedo(), this.sim.redoRunTime(), 'RedoMenu',
            'RedoNamedMenu');
    }

    // The run's state for a screen reader: running or stopped, the time and the neutrons, or
    // the failure that stopped it.
    StateText() {
        if (this.$('failure').open)
            return this.Text('FailureLeadLine') + ' ' + this.$('failure-text').textContent;
        const texts = this.sim.statusTexts();
        return this.Text(this.running ? 'RunningState' : 'StoppedState')
            .replace('%1', texts[0].trim()).replace('%2', texts[2]).replace('%3', texts[3]);
    }

    // Repaints the lattice and the displays (the totals follow the painted cells) after an
    // edit with the pointer, before the run goes on.
    ShowEdit() {
        this.editShowing = this.running;
        this.view.Update();
        this.RequestDisplays();
    }

    // The displays change in the same frame as the lattice.
    RequestDisplays() {
        if (this.displaysRequested) return;
        this.displaysRequested = true;
        requestAnimationFrame(() => {
            this.displaysRequested = false;
            this.ShowDisplays();
        });
    }

    // Runs a batch and asks for its outcome to be shown at the next frame; returns the
    // generations run.
    RunBatch(generations) {
        const history = this.sim.historyCount();
        const run = this.sim.run(generations);
        this.generationsRun = (this.generationsRun || 0) + run;
        this.view.Update();
        if (this.sim.historyCount() !== history) this.plot.Update(this.sim);
        this.RequestDisplays();
        if (this.sim.failed()) {
            if (this.running) this.Stop();
            this.ReportFailure();
        }
        return run;
    }

    ReportFailure() {
        const code = this.sim.failureCode();
        const lines = code === 1 ? [this.Text('FailureMeltingText')]
            : code === 2 ? [this.Text('FailureBoilingLine1'), this.Text('FailureBoilingLine2')]
                : code === 3 ? [this.Text('FailureRangeText')] : [];
        this.$('failure-text').textContent = lines.join('\n');
        this.$('failure-row').textContent = this.sim.failureRow();
        this.$('failure-col').textContent = this.sim.failureCol();
        this.$('failure-time').textContent = this.sim.failureTime();
        this.view.Update(); // the failed cell's mark
        const dialog = this.$('failure');
        dialog.returnValue = '';
        if (!dialog.open) dialog.showModal();
        this.stateTeller.Tell(true);
    }

    // OK acknowledges the failure, takes its mark away and lets the run go on; Escape leaves
    // it standing, and the next step reports it again.
    FailureClosed() {
        if (this.$('failure').returnValue === 'ok') this.sim.acknowledgeFailure();
        this.view.Update();
    }

    // Whether the layout may be replaced or cleared: it holds no edits since the last load,
    // example or save, or the user agrees to lose them.
    MayDiscardEdits() {
        return !this.sim.edited() || window.confirm(this.Text('DiscardLayoutQuestion'));
    }

    // Asks before the page is left while the layout holds edits, and only then.
    GuardEdits() {
        const edited = this.sim.edited();
        if (edited === this.unloadGuarded) return;
        this.unloadGuarded = edited;
        if (edited) window.addEventListener('beforeunload', this.unloadGuard);
        else window.removeEventListener('beforeunload', this.unloadGuard);
    }

    Message(text) {
        this.$('message-text').textContent = text;
        if (!this.$('message').open) this.$('message').showModal();
    }

    LoadFailed(reason) {
        this.Message(this.Text('LoadLayoutFailed') + '\n' + reason);
    }

    LoadLayout(bytes, name, failed = (reason) => this.LoadFailed(reason)) {
        if (this.running) this.Stop();
        const error = this.sim.loadLayout(bytes, name);
        if (error) return failed(error);
        this.layoutName = name;
        this.GuardEdits();
        this.canContinue = true;
        this.ShowRunState(false);
        this.ApplyTexts(); // the lattice's rows and columns
        PageFit.Fit(this);
        this.ShowAll();
        this.ShowUndo();
    }

    SaveLayout() {
        const bytes = this.sim.saveLayout().slice();
        this.GuardEdits();
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = this.layoutName;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }

    ShowAll() {
        this.ShowRunState(this.running);
        this.ShowUndo();
        this.ShowDisplays();
        this.ShowFeedback();
        this.ShowFuel();
        this.ShowRod();
        this.ShowTabs();
        const kind = this.sim.paintKind();
        const radio = this.$('material-' + kind);
        if (radio) radio.checked = true;
        this.view.Update();
        this.plot.Update(this.sim);
    }

    // The key shows while the cells show temperatures, as the window's does.
    ShowColourKey() {
        const key = this.$('colour-key');
        key.hidden = !this.sim.showTemperatures();
        if (key.hidden) return;
        const names = ['MaterialEmpty', 'MaterialUranium', 'MaterialModerator', 'MaterialAbsorber',
            'MaterialSource', 'MaterialDetector'];
        // Steam is moderator that boiled.
        ColourKey.Draw(key, this.sim, (name) => this.Text(name),
            (kind) => this.Text(names[kind] || 'MaterialModerator'), this.module.integerText,
            (this.sim.height() * this.view.scale) / (window.devicePixelRatio || 1));
    }

    ShowTabs() {
        this.ShowColourKey();
        PageAccess.ShowTabs(this.$('statistics-tabs'), this.$('statistics-' + (this.statisticsPage || 0)));
        PageAccess.ShowTabs(this.$('colouring-tabs'),
            this.$('colouring-' + (this.sim.showTemperatures() ? 1 : 0)));
    }

    ShowDisplays() {
        const labels = [['FastNeutronsLabel', 'SlowNeutronsLabel'],
            ['ProducedPowerLabel', 'RemovedPowerLabel'], ['MaxUraniumLabel', 'MinUraniumLabel'],
            ['MaxModeratorTempLabel', 'MaxSteamLabel'], ['DetectedFastLabel', 'DetectedSlowLabel']];
        const page = this.statisticsPage || 0;
        const texts = this.sim.statusTexts();
        this.SetText('time', texts[0]);
        this.SetText('ratio', texts[1]);
        for (let row = 0; row < 2; ++row) {
            this.SetText('display-label-' + row, this.Text(labels[page][row]));
            this.SetText('display-' + row, texts[2 + page * 2 + row]);
        }
        this.ShowRod();
        if (this.running) this.stateTeller.Tell();
    }

    // An element's text, replaced only when it differs: a replaced text is laid out again.
    // The element keeps one text node whose characters change, so that a new text makes no
    // new node for the browser to style and attach. The nodes are looked up once.
    SetText(id, text) {
        if (!this.textNodes) this.textNodes = new Map();
        let node = this.textNodes.get(id);
        if (node === undefined || node.parentNode === null) {
            const element = this.$(id);
            node = document.createTextNode(text);
            element.replaceChildren(node);
            this.textNodes.set(id, node);
        }
        if (node.data !== text) node.data = text;
    }

    ShowFeedback() {
        this.$('feedback-state').textContent =
            this.Text(this.sim.feedback() ? 'FeedbackOn' : 'FeedbackOff');
        this.$('feedback').setAttribute('aria-pressed', String(this.sim.feedback()));
    }

    ShowFuel() {
        const enrichments = ['EnrichmentNatural', 'Enrichment3Percent', 'Enrichment100Percent'];
        const moderators = ['ModeratorLightWater', 'ModeratorHeavyWater'];
        const enrichment = this.sim.enrichment();
        const moderator = this.sim.moderator();
        this.$('enrichment-name').textContent = this.Text(enrichments[enrichment] || enrichments[0]);
        this.$('moderator-name').textContent = this.Text(moderators[moderator] || moderators[0]);
        this.$('enrichment').value = String(enrichment in enrichments ? enrichment : 0);
        this.$('moderator').value = String(moderator in moderators ? moderator : 0);
    }

    ShowRod() {
        const percent = this.sim.rodPosition();
        const value = String(percent);
        if (this.$('rod').value !== value) this.$('rod').value = value;
        if (document.activeElement !== this.$('rod-number') && this.$('rod-number').value !== value)
            this.$('rod-number').value = value;
        this.SetText('rod-state', percent > 0 ? this.Text('RodStatus').replace('%1', percent) : '');
    }
}

// The face of the cells' texts, from the data script: the page also works opened from a
// folder, where a browser fetches no font beside it.
async function LoadCellFont() {
    const { family, data } = LattisimData.cellFont;
    document.fonts.add(await new FontFace(family, Base64Bytes(data).buffer).load());
}

// The lattice is painted only once its font is there, and the menu offers the site's examples.
const moduleStarted = LattisimModule();
Promise.all([moduleStarted, LoadCellFont(), moduleStarted.then(ExampleShelf.Read)]).then(
    ([module, , shelf]) => {
        window.lattisimPage = new Page(module, shelf);
    },
    (error) => {
        document.body.textContent = StartFailureText(ChosenLanguage(), String(error));
    });
