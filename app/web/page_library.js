// The page's own script functions the game's WebAssembly calls. tallowby_page_deps does nothing;
// it pulls in what SDL's audio and timers call in the page's script (SDL's own build would bring
// them, ours is built from its sources).
mergeInto(LibraryManager.library, {
  tallowby_page_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  tallowby_page_deps: function () {},
});
