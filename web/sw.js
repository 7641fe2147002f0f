// The page's service worker: it keeps every file the game needs in a cache of this build, filled
// when the worker installs (the first load), and answers the page's requests for them from there,
// so the game starts again without a network. The build writes its identity below (a hash of the
// page's files): a new build is a new worker with a cache of its own, which takes over once no
// tab runs the old build or the page asks it to as it starts, and then deletes the old caches.
"use strict";

const build = "@SUSHI_BUILD@";
const prefix = "sushi-dive-";
const cacheName = prefix + build;
// Relative to the worker, which lives beside the page.
const files = [
  "./",
  "index.html",
  "index.js",
  "index.wasm",
  "index.data",
  "manifest.json",
  "icon-192.png",
  "icon-512.png",
  "icon-maskable-512.png",
];

self.addEventListener("install", (event) => {
  // "no-cache": asks the server again rather than trusting the browser's cache of an older build.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    }
    // The first load, which ran before any worker, is served from now on too.
    await self.clients.claim();
  })());
});

// The page sends this before it loads the game, when a newer build waits: nothing of the old one
// is running yet.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page opens with URL parameters (?record, ?trace); it is the same page.
  const isPage = request.mode === "navigate";
  const cached = caches.open(cacheName).then((cache) =>
    cache.match(isPage ? "index.html" : request, { ignoreSearch: isPage }));
  event.respondWith(cached.then((response) => response ?? fetch(request)));
});
