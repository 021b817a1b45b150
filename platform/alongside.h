#pragma once
// Work that goes on while the caller does something else: the start draws the window's
// icon, reads the level catalogue and the fonts this way while the window opens.
#include <future>
#include <system_error>

namespace cp {

// Runs `work` on a thread of its own and hands back its future result; where no thread
// can start (a browser page without workers) it runs when the result is asked for.
template <class Work>
auto Alongside(Work work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads: an asynchronous launch there neither starts nor
  // fails, it waits for ever, so the work runs when its result is asked for.
  return std::async(std::launch::deferred, work);
#else
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
#endif
}

}  // namespace cp
