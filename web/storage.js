// Runs inside cakarpark.js before the program: the player's data folder from the
// browser's storage, the page address's settings as the command line, and what the
// program tells the page.
(function () {
  var game = Module.cakarpark = Module.cakarpark || {};
  var busy = false, again = false, waiting = false;
  // Changes to the stores' files (prefs.db, games.db, their journals) so far, and how
  // many of them the browser's storage holds.
  game.writes = 0;
  game.stored = 0;
  function isStore(p) { return typeof p === 'string' && p.indexOf('/data/') === 0 && p.indexOf('.db') > 0; }
  function watchStores() {
    var write = FS.write, truncate = FS.truncate, ftruncate = FS.ftruncate, unlink = FS.unlink, rename = FS.rename;
    FS.write = function (stream) {
      if (stream && isStore(stream.path)) game.writes++;
      return write.apply(FS, arguments);
    };
    FS.ftruncate = function (fd) {
      var st = FS.getStream(fd);
      if (st && isStore(st.path)) game.writes++;
      return ftruncate.apply(FS, arguments);
    };
    FS.truncate = function (p) { if (isStore(p)) game.writes++; return truncate.apply(FS, arguments); };
    FS.unlink = function (p) { if (isStore(p)) game.writes++; return unlink.apply(FS, arguments); };
    FS.rename = function (a, b) { if (isStore(a) || isStore(b)) game.writes++; return rename.apply(FS, arguments); };
  }
  // Whether the stores changed since the last time they were handed to storage.
  game.unsaved = function () { return game.writes !== game.handed; };
  game.handed = 0;

  // The address's settings the game understands, as its command line.
  function commandLine() {
    var args = [];
    var q = new URLSearchParams(window.location.search);
    var flags = { scene: '--scene', mission: '--mission', seed: '--seed', seconds: '--seconds', dt: '--dt' };
    Object.keys(flags).forEach(function (k) {
      if (q.has(k)) args.push(flags[k], q.get(k));
    });
    if (q.has('stats')) args.push('--stats');
    if (q.has('verbose')) args.push('--verbose');
    if (q.has('fixed-scale')) args.push('--fixed-scale');
    // Every animation frame is one frame of dt (pictures of a given moment).
    if (q.has('steady') && !q.has('drive')) args.push('--steady-frames');
    // A drive (an input script's text) played from the first frame; its times are game
    // time, so every animation frame is one frame of dt.
    if (q.has('drive')) {
      game.drive = q.get('drive');
      args.push('--input', '/tmp/drive.txt', '--steady-frames');
    }
    return args;
  }

  // Puts the data folder into the browser's storage; `resume` lets the game's frames go on
  // once it is there.
  game.putAway = function (resume) {
    if (resume) waiting = true;
    if (busy) { again = true; return; }
    busy = true;
    var upTo = game.handed = game.writes;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) {
        game.storageError = String(err);
        console.error('cakarpark: the browser\'s storage refused the player data: ' + err);
      } else {
        game.putAways = (game.putAways || 0) + 1;
        game.stored = Math.max(game.stored, upTo);
      }
      if (again) { again = false; game.putAway(false); return; }
      if (waiting) { waiting = false; Module._cakarpark_put_away(); }
    });
  };

  game.inset = function (i) { return game.insets ? game.insets[i] : 0; };
  game.frames = 0;
  game.frame = function () {
    if (game.frames++ === 0) {
      game.firstFrameMs = performance.now();
      if (game.onFirstFrame) game.onFirstFrame();
    }
  };
  game.scene = function (name) {
    game.sceneName = name;
    if (!game.sceneMs) game.sceneMs = {};
    if (!(name in game.sceneMs)) game.sceneMs[name] = performance.now();
    if (game.onScene) game.onScene(name);
  };
  game.ended = function (status) {
    game.exitStatus = status;
    game.putAway(false);
    if (game.onEnded) game.onEnded(status);
  };

  // (Read by the runtime as it starts, before the program's first run.)
  Module.arguments = commandLine();
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (game.drive !== undefined) FS.writeFile('/tmp/drive.txt', game.drive);
    watchStores();
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('cakarpark-data');
    FS.syncfs(true, function (err) {
      if (err) {
        game.storageError = String(err);
        console.error('cakarpark: the browser\'s storage could not be read: ' + err);
      }
      removeRunDependency('cakarpark-data');
    });
  });
  // Whatever is left (the log) goes into storage as the page is hidden or closed.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') game.putAway(false);
  });
  window.addEventListener('pagehide', function () { game.putAway(false); });
})();
