// Runs before main in the page and under node: mounts the browser's IndexedDB
// where SDL puts the data folder (/libsdl), loads what an earlier visit stored,
// and says how that went in Module.dataFolderStorage (engine/platform/web/BrowserStorage.cpp).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (ENVIRONMENT_IS_NODE) {
    // The host's files under /host, for the headless runs' --data-dir and --screenshot.
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    Module['dataFolderStorage'] = 'memory';
    return;
  }
  FS.mkdir('/libsdl');
  if (typeof indexedDB === 'undefined') {
    Module['dataFolderStorage'] = 'unavailable';
    return;
  }
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('aerowisp-data-folder');
  FS.syncfs(true, function(error) {
    if (error) console.warn('The stored data folder could not be loaded: ' + error);
    Module['dataFolderStorage'] = error ? 'unavailable' : 'indexeddb';
    removeRunDependency('aerowisp-data-folder');
  });
});

// Under node (the headless runs), SDL still asks the browser's navigator for gamepads and languages.
if (typeof process === 'object' && process.versions && process.versions.node && typeof navigator === 'undefined') {
  globalThis.navigator = {};
}
