// The page's side of engine/platform/web: what the C++ code calls in the browser.
mergeInto(LibraryManager.library, {
  // Sound starts at the first touch or key (browsers hold audio until then).
  pairlink_web_start__deps: ['$autoResumeAudioContext', '$dynCall'],
  pairlink_web_start: function () {},

  pairlink_web_open: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
});
