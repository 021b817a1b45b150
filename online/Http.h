#pragma once
// One HTTP(S) request over libcurl, bounded in time: the game's way to reach the
// game-services server. Only http:// and https:// addresses are followed; an https
// server's certificate is checked against the system's authorities.
#include <atomic>
#include <string>

namespace cp::online {

struct HttpReply {
  long status = 0;      // 0: no answer (no connection, a timeout, a refused address)
  std::string body;
  std::string error;    // what went wrong when status is 0
};

struct HttpRequest {
  std::string method = "GET";  // GET, POST or PUT
  std::string url;
  std::string body;            // sent as application/json when not empty
  std::string bearer;          // the Authorization token, when signed in
  long connectSeconds = 3;
  long totalSeconds = 10;
  std::string caFile;          // the authorities to check an https server by; empty: the system's
  const std::atomic<bool>* cancel = nullptr;  // when set and true, the request gives up at once
};

HttpReply Send(const HttpRequest& request);

}  // namespace cp::online
