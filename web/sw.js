// sw.js -- the service worker that lets the browser build play without a
// network, and start so from a Home Screen icon. scripts/web.sh writes in
// VERSION and FILES (every file of the folder but the page and this one),
// so this file's bytes change with each version: that is how a browser
// notices a new one.
//
// One cache per version, filled whole at install (the page and every file
// it names) or not at all, so a version is never mixed with another:
//   - the page: the network first, this version's kept copy when the network
//     fails; a page from the network is never written into the cache, which
//     keeps the copy of the same version as the files beside it;
//   - any other file: the kept copy, or the network. The game's files are
//     named after their content, so a kept copy is always the right bytes.
// A new version installs at the first visit after it is published (that
// visit's page and files come from the network), takes over at once, and
// then drops the caches of older versions. A tab of the old version still
// open then gets its files from the network: the trade for never keeping
// two versions' files.
'use strict';
var VERSION = '/*vexmora-version*/';
var FILES = /*vexmora-cache-files*/[]/*vexmora-cache-files*/;
var CACHE = 'vexmora-' + VERSION;
var PAGE = './';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The page is asked of the server, never of the HTTP cache: it must be
    // the page of this version.
    return cache.addAll([new Request(PAGE, { cache: 'reload' })].concat(FILES));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('vexmora-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(function () {
      return caches.open(CACHE).then(function (cache) {
        return cache.match(PAGE);
      }).then(function (kept) {
        return kept || Response.error();
      });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request);
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
