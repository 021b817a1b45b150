// Keeps the game's files so that a second visit plays offline. Every file is fetched from
// the network first (a new build is picked up at once) and the kept copy serves when the
// network does not answer.
const KEPT = 'cakarpark-v1';
const FILES = ['./', 'index.html', 'cakarpark.js', 'cakarpark.wasm', 'cakarpark.data', 'manifest.webmanifest',
               'icons/192x192/apps/cakarpark.png', 'icons/512x512/apps/cakarpark.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(KEPT).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== KEPT).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(fetch(req).then((res) => {
    if (res.ok) {
      const copy = res.clone();
      // Addresses with settings (a drive, a scene) are kept under the page's own.
      const key = new URL(req.url);
      key.search = '';
      caches.open(KEPT).then((c) => c.put(key.toString(), copy));
    }
    return res;
  }).catch(() => caches.match(req, { ignoreSearch: true })));
});
