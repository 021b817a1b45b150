/*
 * Wraps SQLite's default VFS so that tests can make file operations fail on demand. Install looks
 * up the default VFS once, fills in the wrapper's table and registers it. Open then gives each
 * file a header that points to the real file and tells whether it is watched. The file methods
 * consult the shared g_faults settings and counters, and either return an error code or forward
 * the call to the real file. A fault is injected before the real call, so a failed operation
 * leaves the disk untouched.
 */
#include "support/fault_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace cp::test {
namespace {

FaultVfs g_faults;
sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

// Our file header, followed in the same allocation by the base VFS's file.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file*, which Real and Watched cast to
  // File*.
  sqlite3_file base;
  sqlite3_file* real;
  // Decided once in Open, so changing the watch setting later does not affect files already open.
  bool watched;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
bool Watched(sqlite3_file* f) { return reinterpret_cast<File*>(f)->watched; }

int Close(sqlite3_file* f) { return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK; }

int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
  if (Watched(f)) {
    ++g_faults.reads;
    // Equality makes the fault strike once: with failReadAt = 3, reads 1 and 2 pass, read 3 fails
    // and read 4 passes. The numbering runs across all watched files together, not per file.
    if (g_faults.reads == g_faults.failReadAt) {
      ++g_faults.injected;
      return SQLITE_IOERR_READ;
    }
  }
  return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}

int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  if (Watched(f)) {
    ++g_faults.writes;
    if (g_faults.writes == g_faults.failWriteAt) {
      ++g_faults.injected;
      return SQLITE_IOERR_WRITE;
    }
    // Unlike the single failure above, this lasts: with fullFromWrite = 3, writes 3, 4 and later
    // fail, each raising both writes and injected.
    if (g_faults.fullFromWrite > 0 && g_faults.writes >= g_faults.fullFromWrite) {
      ++g_faults.injected;
      return SQLITE_FULL;
    }
  }
  return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
// The syncs switch applies to every file, watched or not; when it is off, SQLite is told that the
// sync succeeded.
int Sync(sqlite3_file* f, int flags) { return g_faults.syncs ? Real(f)->pMethods->xSync(Real(f), flags) : SQLITE_OK; }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }

int Lock(sqlite3_file* f, int level) {
  // Shared locks are below RESERVED and still pass, so other connections can go on reading while
  // writers get SQLITE_BUSY.
  if (Watched(f) && g_faults.holdLock && level >= SQLITE_LOCK_RESERVED) {
    ++g_faults.injected;
    return SQLITE_BUSY;
  }
  return Real(f)->pMethods->xLock(Real(f), level);
}

int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  if (Watched(f) && g_faults.failShm) {
    ++g_faults.injected;
    return SQLITE_IOERR_SHMSIZE;
  }
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}

int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  // Slot 0 of the WAL index is the write lock.
  if (Watched(f) && g_faults.holdLock && offset == 0 && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) {
    ++g_faults.injected;
    return SQLITE_BUSY;
  }
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}

void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }

// Version 2 includes the shared-memory methods that WAL needs but not xFetch and xUnfetch, hence
// the two nulls. SQLite therefore asks for its pages through Read, where they are counted.
const sqlite3_io_methods kMethods = {
    2,        Close,       Read,     Write,       Truncate,   Sync,     FileSize,   Lock,     Unlock,
    CheckReserved, FileControl, SectorSize, Device, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // This is a substring test, so watching "game.db" also covers "game.db-wal" and
  // "game.db-journal". Temporary files are opened with a null name and are not watched.
  file->watched = name != nullptr && std::strstr(name, g_faults.watch.c_str()) != nullptr;
  file->base.pMethods = nullptr;
  int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
  // SQLite calls xClose after a failed open too if pMethods is set, so the wrapper's methods are
  // installed only when the real file has methods to forward to.
  if (file->real->pMethods != nullptr) file->base.pMethods = &kMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int sync) { return g_base->xDelete(g_base, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPath(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) {
  // Adds the time asked for, not the time the base VFS reports as slept.
  g_faults.sleptUs += us;
  return g_base->xSleep(g_base, us);
}
int CurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int LastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, out) : 0; }
int CurrentTime64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

}  // namespace

FaultVfs& FaultVfs::Install() {
  if (g_base == nullptr) {
    g_base = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof g_vfs);
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per open file: the header, then room for the base VFS's own
    // file, where Open points real.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_base->szOsFile;
    g_vfs.mxPathname = g_base->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPath;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = LastError;
    g_vfs.xCurrentTimeInt64 = CurrentTime64;
    // The 0 keeps the system's VFS as the default, so only connections that name kName pass
    // through the faults.
    sqlite3_vfs_register(&g_vfs, 0);
  }
  g_faults.Reset();
  return g_faults;
}

void FaultVfs::Reset() { *this = FaultVfs{}; }

}  // namespace cp::test
