// HTTPS: with a certificate and its key the server speaks TLS only, and a client that
// checks the certificate against it gets its answers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "online/OnlineClient.h"
#include "server_fixture.h"

namespace cptest {
namespace {

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl program.
bool MakeCertificate(const ScratchDir& dir, const std::string& name) {
  const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                          "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                          (dir / (name + ".key")) + "' -out '" + (dir / (name + ".pem")) + "' >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST(ServerTls, HttpsWithACheckedCertificateAndNoPlainHttp) {
  ScratchDir dir;
  ASSERT_TRUE(MakeCertificate(dir, "a") && MakeCertificate(dir, "b")) << "the openssl program failed";
  cps::ServerConfig cfg = TestConfig();
  cfg.tlsCert = dir / "a.pem";
  cfg.tlsKey = dir / "a.key";
  TestServer s(cfg);

  httplib::SSLClient tls("127.0.0.1", s.port());
  tls.set_ca_cert_path((dir / "a.pem").c_str());
  tls.enable_server_certificate_verification(true);
  tls.set_connection_timeout(5);
  auto health = tls.Get("/v1/health");
  ASSERT_TRUE(health) << httplib::to_string(health.error());
  EXPECT_EQ(health->status, 200);
  auto account = tls.Post("/v1/accounts", "{}", "application/json");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->status, 201);

  // A client that trusts another certificate refuses this one; plain HTTP gets nothing.
  httplib::SSLClient other("127.0.0.1", s.port());
  other.set_ca_cert_path((dir / "b.pem").c_str());
  other.enable_server_certificate_verification(true);
  other.set_connection_timeout(5);
  EXPECT_FALSE(other.Get("/v1/health"));
  httplib::Client plain("127.0.0.1", s.port());
  plain.set_connection_timeout(5);
  plain.set_read_timeout(5);
  auto r = plain.Get("/v1/health");
  EXPECT_TRUE(!r || r->status != 200);

  // A key that does not belong to the certificate is refused at start.
  cfg.tlsKey = dir / "b.key";
  EXPECT_THROW(TestServer bad(cfg), std::runtime_error);
}

TEST(ServerTls, TheGamesClientReachesAnHttpsServerItsAuthorityVouchesFor) {
  ScratchDir dir;
  ASSERT_TRUE(MakeCertificate(dir, "a")) << "the openssl program failed";
  cps::ServerConfig cfg = TestConfig();
  cfg.tlsCert = dir / "a.pem";
  cfg.tlsKey = dir / "a.key";
  TestServer s(cfg);
  const std::string url = "https://127.0.0.1:" + std::to_string(s.port());
  std::string why;
  {
    // The system's authorities do not know a self-signed certificate.
    ScratchDir data;
    cp::online::OnlineClient untrusting({url, data.str(), ""});
    EXPECT_FALSE(untrusting.SignIn(why));
    EXPECT_FALSE(untrusting.hasAccount());
  }
  ScratchDir data;
  cp::online::OnlineClient client({url, data.str(), dir / "a.pem"});
  ASSERT_TRUE(client.SignIn(why)) << why;
  client.QueueSave("0:1_1_0_0:1_2_0_0:1_3_0_500", nlohmann::json::object(), 1.0);
  const cp::online::FlushResult f = client.Flush(5);
  EXPECT_EQ(f.accepted, 1) << f.why;
  auto saves = client.Saves(why);
  ASSERT_TRUE(saves) << why;
  EXPECT_EQ((*saves)["current"]["backup"], "0:1_1_0_0:1_2_0_0:1_3_0_500");
}

}  // namespace
}  // namespace cptest
