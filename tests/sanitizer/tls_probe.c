/* A loadable module with a thread-local block, as a GL driver has: the loader gives every
   thread that touches it a malloc'd block of its own. */
__thread char probe_block[32];

char* probe_block_address(void) { return probe_block; }
