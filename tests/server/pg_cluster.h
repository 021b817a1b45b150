#pragma once
// A PostgreSQL cluster of the test's own: made with initdb in a temporary folder,
// started with pg_ctl listening on a Unix socket in that folder only (no TCP port at
// all), and stopped and removed at the end. Debian's postgresql-15 binaries; run as the
// "postgres" user when the test runs as root (initdb refuses root).
#include <memory>
#include <string>

namespace cptest {

class PgCluster {
 public:
  // The cluster of this test program, started on first use; nullptr (and `why`) when
  // PostgreSQL cannot be run here.
  static PgCluster* Shared(std::string& why);
  ~PgCluster();

  // A fresh, empty database and its connection string.
  std::string NewDatabase();
  // The connection string of an existing database.
  std::string Conninfo(const std::string& db) const;
  bool Stop();
  bool Start();

 private:
  PgCluster() = default;
  std::string dir_, socketDir_, runAs_;
  int port_ = 0;
  int next_ = 0;
  bool Ctl(const std::string& args) const;
};

}  // namespace cptest
