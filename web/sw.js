// The service worker: the page prices without a network once it has been loaded. The page's files
// come from a cache named after their version, which the build writes below with the list of
// them, so a new upload of the site brings a new cache and the old one goes; the price list comes
// from the network whenever there is one, so that a new price list counts at once, and from the
// last copy fetched when there is none.
"use strict";

const Version = "@SITE_VERSION@";
const Files = [@SITE_FILES@];
// Of this version too, but cached only once the page asks for them.
const LazyFiles = [@SITE_LAZY_FILES@];
const DataFile = "Tessaroquint.DAT";
// Marks the price list served from the last copy, so that the page can say it prices offline.
const OfflineHeader = "Tessaroquint-Offline";

// Named after the scope too: another copy of the site on the same host keeps its own caches.
const Prefix = `tessaroquint ${self.registration.scope} `;
const StaticCache = `${Prefix}${Version}`;
const DataCache = `${Prefix}cenik`;

const scoped = (path) => new URL(path, self.registration.scope).href;

self.addEventListener("install", (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(StaticCache);
        // Asked of the server, not taken from the browser's HTTP cache: a server that sends no
        // caching rules lets the browser keep a file for a while, and the new version's copy
        // would then be the old files.
        await cache.addAll(["./", ...Files].map(
            (path) => new Request(scoped(path), { cache: "no-cache" })));
        // The page fetched the price list before this worker ran; a copy for the first offline
        // visit. A site without one is told so by the page, online or not.
        try {
            const response = await fetch(scoped(DataFile), { cache: "no-cache" });
            if (response.ok)
                await (await caches.open(DataCache)).put(scoped(DataFile), response);
        } catch (error) {
            // Offline already: the page's next visit online fetches it.
        }
    })());
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys()) {
            if (name.startsWith(Prefix) && name !== StaticCache && name !== DataCache)
                await caches.delete(name);
        }
    })());
});

// Network first: the answer of the server, whatever it is, when there is one.
async function priceList(request) {
    try {
        const response = await fetch(request);
        if (response.ok)
            await (await caches.open(DataCache)).put(scoped(DataFile), response.clone());
        return response;
    } catch (error) {
        const cached = await caches.match(scoped(DataFile), { cacheName: DataCache });
        if (!cached)
            throw error;
        const headers = new Headers(cached.headers);
        headers.set(OfflineHeader, "1");
        return new Response(cached.body,
            { status: cached.status, statusText: cached.statusText, headers });
    }
}

// Cache first for the page's own files of this version; anything else as the network has it.
async function pageFile(request) {
    const cached = await caches.match(request,
        { cacheName: StaticCache, ignoreSearch: request.mode === "navigate" });
    if (cached)
        return cached;
    const response = await fetch(request);
    if (response.ok && LazyFiles.some((path) => request.url === scoped(path)))
        await (await caches.open(StaticCache)).put(request, response.clone());
    return response;
}

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || !request.url.startsWith(self.registration.scope))
        return;
    const path = new URL(request.url).pathname;
    event.respondWith(path === new URL(scoped(DataFile)).pathname
        ? priceList(request) : pageFile(request));
});
