'use strict';
// The page around the game: fetches the asset archive and the game's code with a progress
// bar, reads the saved preferences back from the browser's storage (IndexedDB), starts the
// game, and on the first click, touch or key lets the sound play (browsers keep it silent
// until a person acts) and gives the game the pointer when it asks for it.
//
// The game's command line comes from the address: ?arg=--autoplay&arg=--level&arg=Level1.
(function () {
  const params = new URLSearchParams(location.search);
  // The preferences live under /libsdl, where the game's preference folder is in a browser.
  const prefsRoot = '/libsdl';
  const args = ['--assets', '/vorrelle-assets.zip'].concat(params.getAll('arg'));
  const canvas = document.getElementById('canvas');
  const loader = document.getElementById('loader');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const hint = document.getElementById('hint');
  const started = performance.now();
  // A phone's browser: touch only, no mouse to take.
  if (matchMedia('(pointer: coarse)').matches && !matchMedia('(pointer: fine)').matches)
    hint.textContent = 'Touch to begin. The sound starts then.';

  function fail(text) {
    status.textContent = text;
    status.classList.add('error');
    loader.classList.remove('done');
    console.error(text);
  }

  // Both downloads share one bar, weighted by their sizes once the server has told them.
  const parts = {};
  function showProgress() {
    let done = 0, total = 0, known = true;
    for (const p of Object.values(parts)) {
      done += p.done;
      total += p.total;
      known = known && p.total > 0;
    }
    const frac = known && total > 0 ? Math.min(1, done / total) : 0;
    bar.style.width = (frac * 100).toFixed(1) + '%';
    status.textContent = 'Loading… ' + (done / 1048576).toFixed(1) + ' MB' +
      (known && total > 0 ? ' of ' + (total / 1048576).toFixed(1) + ' MB' : '');
  }
  async function fetchWithProgress(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const p = parts[url] = { done: 0, total: Number(response.headers.get('Content-Length')) || 0 };
    if (!response.body) {
      const whole = new Uint8Array(await response.arrayBuffer());
      p.done = p.total = whole.length;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      p.done += value.length;
      showProgress();
    }
    const whole = new Uint8Array(p.done);
    let at = 0;
    for (const c of chunks) {
      whole.set(c, at);
      at += c.length;
    }
    p.total = p.done;
    showProgress();
    return whole;
  }

  // Browsers start sound silent; a person's first action lets it play. Every action until
  // it plays tries again (a context made after the first one starts silent too).
  function unlockSound() {
    let silent = false;
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (const c of Object.values(AL.contexts)) {
        if (c && c.audioCtx && c.audioCtx.state !== 'running') {
          c.audioCtx.resume();
          silent = true;
        }
      }
    }
    return !silent;
  }
  function firstAction() {
    hint.hidden = true;
    canvas.focus();
    if (unlockSound()) {
      for (const type of ['pointerdown', 'touchstart', 'keydown'])
        window.removeEventListener(type, firstAction, true);
    }
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown'])
    window.addEventListener(type, firstAction, true);

  document.getElementById('fullscreen').addEventListener('click', function (e) {
    e.stopPropagation();
    const el = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (el.requestFullscreen) el.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    else if (el.webkitRequestFullscreen) el.webkitRequestFullscreen();
    canvas.focus();
  });

  const state = window.vorrelle = { args: args, lines: [], startedAt: started };
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      state.lines.push(text);
      console.log(text);
    },
    printErr: function (text) {
      state.lines.push(text);
      console.warn(text);
    },
    preRun: [function () {
      // The saved preferences, read back from IndexedDB before the game opens its store.
      FS.mkdir(prefsRoot);
      FS.mount(IDBFS, {}, prefsRoot);
      addRunDependency('preferences');
      FS.syncfs(true, function (err) {
        if (err) console.warn('saved preferences could not be read: ' + err);
        try { FS.mkdirTree(prefsRoot + '/Vorrelle/Vorrelle'); } catch (e) { /* already there */ }
        removeRunDependency('preferences');
      });
      FS.writeFile('/vorrelle-assets.zip', state.assets);
      state.assets = null;
    }],
    onRuntimeInitialized: function () {
      state.runningAt = performance.now();
      loader.classList.add('done');
      hint.hidden = false;
    },
    onGameEnded: function () {
      document.getElementById('ended').hidden = false;
    },
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    },
  };
  window.addEventListener('error', function (e) {
    if (!state.runningAt) fail('The game could not start: ' + e.message);
  });

  if (typeof WebGL2RenderingContext === 'undefined') {
    fail('This browser has no WebGL 2, which the game needs.');
    return;
  }
  Promise.all([fetchWithProgress('vorrelle-assets.zip'), fetchWithProgress('vorrelle.wasm')])
    .then(function (loaded) {
      state.assets = loaded[0];
      Module.wasmBinary = loaded[1].buffer;
      state.downloadedAt = performance.now();
      status.textContent = 'Starting…';
      const script = document.createElement('script');
      script.src = 'vorrelle.js';
      script.onerror = function () { fail('The game could not be loaded (vorrelle.js).'); };
      document.body.appendChild(script);
    })
    .catch(function (e) { fail('The game could not be loaded: ' + e.message); });
})();
