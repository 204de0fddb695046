// The page's side of engine/platform/web: what the C++ code calls in the browser.
mergeInto(LibraryManager.library, {
  // Sound starts at the first touch or key (browsers hold audio until then).
  pairlink_web_start__deps: ['$autoResumeAudioContext', '$dynCall'],
  pairlink_web_start: function () {},

  pairlink_web_open: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // Web requests through the browser's fetch; engine/web/Web.cpp polls them once per frame.
  $pairlinkFetches: { next: 1, all: {} },
  pairlink_fetch_start__deps: ['$pairlinkFetches'],
  pairlink_fetch_start: function (method, url, body, bodySize, cap, timeoutMs) {
    const id = pairlinkFetches.next++;
    const f = { done: false, status: 0, bytes: new Uint8Array(0), error: '', abort: new AbortController() };
    pairlinkFetches.all[id] = f;
    const m = UTF8ToString(method);
    const init = { method: m, signal: f.abort.signal, redirect: 'follow', credentials: 'omit' };
    if (m === 'POST') {
      init.body = HEAPU8.slice(body, body + bodySize);
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
      // Small enough to outlive the page: an upload at focus loss still goes out as it closes.
      init.keepalive = bodySize < 60000;
    }
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; f.abort.abort(); }, timeoutMs);
    const finish = (error) => { clearTimeout(timer); f.error = error; f.done = true; };
    fetch(UTF8ToString(url), init).then((reply) => {
      f.status = reply.status;
      const length = Number(reply.headers.get('Content-Length') || 0);
      if (length > cap) { f.abort.abort(); return finish('reply larger than ' + cap + ' bytes'); }
      return reply.arrayBuffer().then((data) => {
        if (data.byteLength > cap) return finish('reply larger than ' + cap + ' bytes');
        f.bytes = new Uint8Array(data);
        finish('');
      });
    }).catch((e) => {
      if (f.done) return;
      finish(timedOut ? 'timed out after ' + timeoutMs + ' ms' : 'cannot reach the server (' + e.message + ')');
    });
    return id;
  },
  pairlink_fetch_done__deps: ['$pairlinkFetches'],
  pairlink_fetch_done: function (id) {
    const f = pairlinkFetches.all[id];
    return f && f.done ? 1 : 0;
  },
  pairlink_fetch_status__deps: ['$pairlinkFetches'],
  pairlink_fetch_status: function (id) { return pairlinkFetches.all[id].status; },
  pairlink_fetch_size__deps: ['$pairlinkFetches'],
  pairlink_fetch_size: function (id) { return pairlinkFetches.all[id].bytes.length; },
  pairlink_fetch_take__deps: ['$pairlinkFetches'],
  pairlink_fetch_take: function (id, into, error, errorSize) {
    const f = pairlinkFetches.all[id];
    HEAPU8.set(f.bytes, into);
    stringToUTF8(f.error, error, errorSize);
    delete pairlinkFetches.all[id];
  },
  pairlink_fetch_abort__deps: ['$pairlinkFetches'],
  pairlink_fetch_abort: function (id) {
    const f = pairlinkFetches.all[id];
    if (!f) return;
    if (!f.done) f.abort.abort();
    delete pairlinkFetches.all[id];
  },
});
