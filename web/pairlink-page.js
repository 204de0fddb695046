// The page around the game: its arguments, saved data on IndexedDB, gestures and focus.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  // ?args=--autoplay%201 passes options to the game, as on its command line.
  const query = new URLSearchParams(location.search);
  const args = (query.get('args') || '').split(' ').filter((a) => a.length > 0);
  // The phone screen the game lays itself out for: the canvas in device pixels.
  if (!args.includes('--screen')) {
    const ratio = window.devicePixelRatio || 1;
    args.push('--screen', String(Math.round(innerWidth * ratio)), String(Math.round(innerHeight * ratio)));
  }
  // Served by pairlink-server under /play/: the game server is this page's own host (the game
  // adds its port, 7538), and its leaderboard is beside the page.
  const base = location.origin + location.pathname.replace(/play\/[^/]*$/, '');
  if (location.protocol.startsWith('http') && /\/play\/[^/]*$/.test(location.pathname)) {
    const given = (key) => args.some((a) => a.startsWith(key + '='));
    const host = location.protocol + '//' + location.hostname + '/';
    for (const [key, value] of [['server_host', host], ['leaderboard_url', base + 'leaderboard']])
      if (!given(key)) args.push('--setting', key + '=' + value);
  }
  // ?keep_proportions=1: the player's switch for undistorted play, set before the camera is
  // fitted at start-up (a --setting in ?args= wins).
  if (query.has('keep_proportions') && !args.some((a) => a.startsWith('keep_proportions=')))
    args.push('--setting', 'keep_proportions=' + query.get('keep_proportions'));

  // The browser's own gestures would scroll, zoom or open menus over the board.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
    canvas.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // Sound starts at the first touch or key. The browser lets it start only within a gesture's
  // event, and a touch counts as one at its end: emscripten's own resume, at touchstart, comes too
  // early and is not tried again.
  function startSound() {
    const sound = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (sound && sound.state === 'suspended') sound.resume();
  }
  for (const type of ['touchend', 'mouseup', 'keydown'])
    addEventListener(type, startSound, { capture: true, passive: true });

  let storage = 'none';  // 'idb' once the saved data is mounted, 'refused' when it cannot be
  let syncing = false, dirty = false;
  function save() {
    if (storage !== 'idb') return;
    if (syncing) { dirty = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('pairlink: saving to IndexedDB failed', err);
      if (dirty) { dirty = false; save(); }
    });
  }

  // The drawing context is made while the code and content download, not when the game opens
  // its window (tens of milliseconds of the main thread), with the extensions emscripten would
  // turn on then; only once pairlink.js has asked for its files, which would otherwise wait. The
  // game draws in 2D over an opaque screen: no depth or stencil buffer, alpha or multisampling,
  // and the drawing buffer is not kept between frames.
  let contextMade = false;
  function makeContext() {
    if (contextMade) return;
    contextMade = true;
    try {
      const gl = canvas.getContext('webgl', { alpha: false, depth: false, stencil: false,
                                              antialias: false, preserveDrawingBuffer: false });
      for (const ext of (gl && gl.getSupportedExtensions()) || [])
        if (!ext.includes('lose_context') && !ext.includes('debug')) gl.getExtension(ext);
      if (gl) Module.preinitializedWebGLContext = gl;
    } catch (e) { console.warn('pairlink: no WebGL yet', e); }
  }

  window.Module = {
    canvas: canvas,
    // Called first as pairlink.js asks for its files; the context follows once it has.
    monitorRunDependencies: () => { if (!contextMade) setTimeout(makeContext, 0); },
    arguments: args,
    preRun: [function () {
      makeContext();
      ENV.PAIRLINK_CONTENT_DIR = '/content';
      ENV.XDG_DATA_HOME = '/data';
      FS.mkdir('/data');
      let mounted = false;
      try {
        if (window.indexedDB) { FS.mount(IDBFS, {}, '/data'); mounted = true; }
      } catch (e) { console.warn('pairlink: no IndexedDB', e); }
      if (!mounted) { refuse(); return; }
      Module.addRunDependency('saved data');
      FS.syncfs(true, (err) => {
        if (err) { console.warn('pairlink: IndexedDB refused', err); refuse(); }
        else storage = 'idb';
        Module.removeRunDependency('saved data');
      });
    }],
    onRuntimeInitialized: function () { status.remove(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (status.isConnected) status.textContent = text || 'Loading…'; },
  };
  // Storage refused (private mode, no quota): the data folder cannot be written, so the game
  // keeps its values in memory and says progress cannot be saved.
  function refuse() {
    storage = 'refused';
    try { FS.unmount('/data'); } catch (e) { }
    FS.chmod('/data', 0o555);
  }
  addEventListener('error', (e) => console.warn('pairlink: ' + (e.error && e.error.stack || e.message)));
  window.pairlinkStorage = () => storage;
  window.pairlinkSave = save;

  // Saved data reaches IndexedDB within a second of being written, and when the page goes.
  setInterval(save, 1000);
  addEventListener('pagehide', save);
  document.addEventListener('visibilitychange', () => { if (document.hidden) save(); });

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('pairlink: no offline copy', e));
})();
