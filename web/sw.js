// Offline play: the site's files are kept in the browser's cache at the first visit and served
// from it afterwards. The build writes the cache's name from the files' contents, so a new build
// replaces the old files at the next visit.
const CACHE = 'crown-runner-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('crown-runner-') && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's address carries the flags (?args=...): any address of the page is the page.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? 'index.html' : url.pathname.split('/').pop();
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) { return hit || fetch(event.request); });
  }));
});
