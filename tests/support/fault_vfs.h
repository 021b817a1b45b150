#pragma once
// A SQLite VFS for tests that passes everything to the system's default VFS and
// fails what a test asks for: the N-th read or write, every write from the N-th on
// (a full disk), or every write lock (another program holding the file). Only
// files whose path contains `watch` are counted and failed.
//
// Open a store through it with SqliteStoreOptions::vfs = FaultVfs::kName (or the
// game services' Options::vfs). Main thread only.
#include <string>

namespace cp::test {

struct FaultVfs {
  static constexpr const char* kName = "cp-fault";

  // Registers the VFS (once) and returns its settings, reset.
  static FaultVfs& Install();
  // No faults, counters at zero, every file watched.
  void Reset();

  std::string watch;

  // Operations on watched files since the last Reset.
  long reads = 0;
  long writes = 0;
  // Faults injected since the last Reset.
  long injected = 0;
  // Microseconds SQLite asked to sleep (waiting for a lock) since the last Reset.
  long sleptUs = 0;

  // The read numbered failReadAt (from 1) fails with an I/O error; 0: none.
  long failReadAt = 0;
  // The write numbered failWriteAt (from 1) fails with an I/O error; 0: none.
  long failWriteAt = 0;
  // Every write from the one numbered fullFromWrite on fails as on a full disk,
  // until the field is set back to 0; 0: none.
  long fullFromWrite = 0;
  // Write locks are refused as busy, as if another program held them.
  bool holdLock = false;
  // The shared-memory index of the WAL cannot be made, as on a full disk.
  bool failShm = false;
  // Syncs reach the disk. Off by default: these runs never lose power, and a sync per
  // commit would make a few hundred runs wait on the disk for nothing.
  bool syncs = false;
};

}  // namespace cp::test
