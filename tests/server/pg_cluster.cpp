/*
 * Runs one throwaway PostgreSQL cluster for the whole test process by calling initdb and pg_ctl
 * through the shell. The first call of Shared makes the folder, initialises the cluster and starts
 * it; later calls return the same pointer or the same failure text. NewDatabase then gives each
 * caller a numbered database, reached over the socket that Conninfo names. The static owner
 * destroys the cluster at program exit, which stops the server before its folder is removed.
 */
#include "pg_cluster.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <random>

namespace cptest {

namespace {

const char* kBin = "/usr/lib/postgresql/15/bin";

int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }

}  // namespace

PgCluster* PgCluster::Shared(std::string& why) {
  static std::unique_ptr<PgCluster> cluster;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (!std::filesystem::exists(std::string(kBin) + "/initdb")) {
      failure = "no initdb in " + std::string(kBin) + " (Debian's postgresql-15)";
    } else {
      auto c = std::unique_ptr<PgCluster>(new PgCluster());
      c->dir_ = (std::filesystem::temp_directory_path() / ("cp-pg-" + std::to_string(::getpid()))).string();
      c->socketDir_ = c->dir_ + "/sock";
      std::filesystem::remove_all(c->dir_);
      std::filesystem::create_directories(c->socketDir_);
      if (::geteuid() == 0) {
        c->runAs_ = "runuser -u postgres -- ";
        // initdb and pg_ctl run as postgres from here on, so that user must own the folder they
        // write in.
        Sh("chown -R postgres '" + c->dir_ + "'");
      }
      // A port number only names the socket file; nothing listens on TCP.
      std::random_device rd;
      // The remainder is 0 to 29999, so ports run from 20000 to 49999.
      c->port_ = 20000 + static_cast<int>(rd() % 30000);
      const std::string init = c->runAs_ + kBin + "/initdb -D '" + c->dir_ + "/data' -A trust -U cp -E UTF8 >'" +
                               c->dir_ + "/initdb.log' 2>&1";
      if (Sh(init) != 0) failure = "initdb failed";
      else if (!c->Start()) failure = "pg_ctl start failed";
      else cluster = std::move(c);
    }
  }
  why = failure;
  return cluster.get();
}

bool PgCluster::Ctl(const std::string& args) const {
  return Sh(runAs_ + kBin + "/pg_ctl -D '" + dir_ + "/data' -l '" + dir_ + "/server.log' " + args + " >/dev/null 2>&1") ==
         0;
}

bool PgCluster::Start() {
  return Ctl("-w -t 30 -o \"-c listen_addresses='' -k " + socketDir_ + " -p " + std::to_string(port_) +
             " -c fsync=on -c max_connections=200\" start");
}

// Fast mode ends open sessions instead of waiting for clients to leave.
bool PgCluster::Stop() { return Ctl("-w -t 30 -m fast stop"); }

PgCluster::~PgCluster() {
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string PgCluster::Conninfo(const std::string& db) const {
  return "host=" + socketDir_ + " port=" + std::to_string(port_) + " user=cp dbname=" + db;
}

std::string PgCluster::NewDatabase() {
  const std::string name = "t" + std::to_string(next_++);
  pqxx::connection c(Conninfo("postgres"));
  // PostgreSQL refuses CREATE and DROP DATABASE inside a transaction block, hence the
  // nontransaction.
  pqxx::nontransaction w(c);
  w.exec("DROP DATABASE IF EXISTS " + name);
  w.exec("CREATE DATABASE " + name);
  return Conninfo(name);
}

}  // namespace cptest
