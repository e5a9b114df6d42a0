// The page around the game: where the API is, the loading line, and on a phone
// the first tap going full screen in landscape and starting the sound, which
// browsers allow only after the player has touched the page.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // The API on the page's own origin (the api-server's --web-root), or ?api=URL for another one.
  const apiBase = params.get('api') || new URL('v2', location.href).href;
  const german = (navigator.languages || [navigator.language || '']).some((l) => /^de\b/i.test(l));
  const status = document.getElementById('status');
  document.getElementById('turn').textContent = german ? 'Bitte das Telefon quer halten' : 'Please turn your phone sideways';

  // Hooks a test or an embedding page may set before this script (onFrame(workMs)).
  const hooks = window.aerowispHooks || {};
  window.Module = {
    ...hooks,
    canvas: document.getElementById('canvas'),
    arguments: ['--api-base', apiBase],
    // The game decodes its pictures and sounds itself, as natively; without these the
    // browser would decode every packed picture and sound a second time at start-up.
    noImageDecoding: true,
    noAudioDecoding: true,
    setStatus(text) {
      // "Downloading data... (loaded/total)" from the asset package; nothing once the game runs.
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      status.textContent = m ? `${Math.round((100 * m[1]) / Math.max(1, m[2]))} %` : '';
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onSceneLoaded(name) {
      document.body.dataset.scene = name;
      if (hooks.onSceneLoaded) hooks.onSceneLoaded(name);
    },
    onAbort: (what) => { status.textContent = (german ? 'Das Spiel wurde beendet: ' : 'The game stopped: ') + what; },
  };
  Module.setStatus('Downloading data... (0/1)');

  function firstTouch() {
    const coarse = window.matchMedia('(pointer: coarse)').matches;
    if (coarse && document.fullscreenElement == null && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  }
  for (const kind of ['pointerup', 'touchend', 'keydown']) window.addEventListener(kind, firstTouch, { once: true });
  // The canvas takes the keyboard, so arrow keys and space never scroll the page.
  window.addEventListener('pointerdown', () => Module.canvas.focus());
})();
