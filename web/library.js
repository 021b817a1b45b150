// JavaScript that the program's libraries call without naming it for the linker: SDL's
// Web Audio output resumes the page's audio on the first tap or key (browsers allow sound
// only after one) and calls the mixer through dynCall.
mergeInto(LibraryManager.library, {
  cakarpark_page_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  cakarpark_page_needs: function () {},
});
