// Runtime defaults for every program of the sanitizer build (tests, the game, the tools).
//
// intercept_tls_get_addr=0: the leak checker's tracer crashed now and then at exit (signal
// 11) after GL tests had passed. The cause is in GCC 12's sanitizer runtime: its
// __tls_get_addr hook takes any dynamic TLS block that starts 16 bytes into a page for a
// block with an old-glibc header and reads the 16 bytes before it as the block's start
// and size. Our glibc has no such header; the block is a plain malloc chunk, so those
// bytes are the allocator's chunk header and the leak check later scans a garbage range.
// Mesa's DRI driver has such a block on every thread that makes a GL context current, and
// where malloc places it depends on thread counts, paths and environment, which is why the
// crash came and went with the machine. Without the hook the blocks are still scanned as
// ordinary reachable heap (the thread's DTV points to them), so the leak check keeps
// covering them. tests/sanitizer holds the reproduction.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
