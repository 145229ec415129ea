// Keeps the page working offline after the first visit, for classrooms whose network drops:
// served over http(s), the page names its web app manifest and registers its service worker
// (sw.js). Opened from a folder, neither applies, and nothing is tried.
'use strict';

(() => {
    if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    window.addEventListener('load', () => {
        // The worker and the list it imports are always asked of the server, so that a new
        // build of the site replaces the copy at the next visit.
        navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((error) =>
            console.warn('The page will not work offline:', error.message));
    });
})();
