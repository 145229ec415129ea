// What a screen reader and the keyboard need beyond the controls themselves: the two tab lists
// as tab lists (the chosen tab selected and the only one in the tab order, the arrow keys, Home
// and End moving between them), and the run's state told politely, at most once every few
// seconds while a run goes on.
'use strict';

const PageAccess = (() => {
    // How often a run's state is told while it goes on.
    const StateInterval = 5000;

    // Marks the chosen tab of a list selected; the others leave the tab order.
    function ShowTabs(list, chosen) {
        for (const tab of list.querySelectorAll('[role="tab"]')) {
            const selected = tab === chosen;
            tab.setAttribute('aria-selected', String(selected));
            tab.tabIndex = selected ? 0 : -1;
            tab.classList.toggle('chosen', selected);
        }
        const panel = document.getElementById(chosen.getAttribute('aria-controls'));
        if (panel) panel.setAttribute('aria-labelledby', chosen.id);
    }

    // The arrow keys, Home and End choose a tab of the list and move the focus to it.
    function WireTabKeys(list) {
        list.addEventListener('keydown', (event) => {
            const tabs = [...list.querySelectorAll('[role="tab"]')];
            const at = tabs.indexOf(document.activeElement);
            if (at < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
            const next = { ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1,
                ArrowUp: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
            if (next === undefined) return;
            event.preventDefault();
            const tab = tabs[(next + tabs.length) % tabs.length];
            tab.focus();
            tab.click();
        });
    }

    // Tells the run's state: at once when it starts, stops or fails, else at most every few
    // seconds.
    class StateTeller {
        constructor(region, text) {
            this.region = region;
            this.text = text; // the sentence of the state as it stands
            this.told = 0;
            this.timer = 0;
        }

        Tell(now = false) {
            const wait = this.told + StateInterval - performance.now();
            if (!now && wait > 0) {
                if (!this.timer) this.timer = setTimeout(() => this.Tell(true), wait);
                return;
            }
            clearTimeout(this.timer);
            this.timer = 0;
            this.told = performance.now();
            const sentence = this.text();
            if (this.region.textContent !== sentence) this.region.textContent = sentence;
        }
    }

    return { ShowTabs, WireTabKeys, StateTeller };
})();
