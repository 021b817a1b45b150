/*
 * Sends one blocking request and gathers its answer in an HttpReply. The first call loads libcurl
 * and looks up its functions; later calls reuse that table, or its stored error. Send then builds
 * a handle of its own, runs it, and frees it with its header list. Failures come back as text in
 * the reply with status 0, while any HTTP status, even 404 or 500, counts as an answer.
 */
#include "online/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace cp::online {

namespace {

// libcurl may call this many times for one body, so each piece is appended. Returning any other
// count than the bytes given would make libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// A non-zero return makes libcurl abort the transfer, which Send then reports as an error with
// status 0.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// libcurl, loaded with the first request rather than with the program: a start that
// never goes online does not wait for it and the many libraries it brings along.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  std::string error;  // why it cannot be used; empty when it can
};

// The static is initialised once, even if several threads make the first request together. A
// failure is kept too: loading is not tried again during the run.
const Curl& Library() {
  static const Curl curl = [] {
    Curl c;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      c.error = std::string("libcurl could not be loaded: ") + (why ? why : "libcurl.so.4");
      return c;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      // Only the first missing function is named, and one is enough to keep Send from using the
      // table.
      if (!fn && c.error.empty()) c.error = std::string("libcurl has no ") + name;
    };
    find(c.globalInit, "curl_global_init");
    find(c.easyInit, "curl_easy_init");
    find(c.easySetopt, "curl_easy_setopt");
    find(c.easyPerform, "curl_easy_perform");
    find(c.easyGetinfo, "curl_easy_getinfo");
    find(c.easyStrerror, "curl_easy_strerror");
    find(c.easyCleanup, "curl_easy_cleanup");
    find(c.slistAppend, "curl_slist_append");
    find(c.slistFreeAll, "curl_slist_free_all");
    // The start-up call comes last because globalInit may be null when a lookup has failed.
    if (c.error.empty() && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
    return c;
  }();
  return curl;
}

}  // namespace

HttpReply Send(const HttpRequest& r) {
  HttpReply out;
  const Curl& curl = Library();
  if (!curl.error.empty()) {
    out.error = curl.error;
    return out;
  }
  CURL* c = curl.easyInit();
  if (!c) {
    out.error = "libcurl could not start a request";
    return out;
  }
  curl_slist* headers = nullptr;
  if (!r.body.empty()) headers = curl.slistAppend(headers, "Content-Type: application/json");
  const std::string auth = "Authorization: Bearer " + r.bearer;
  if (!r.bearer.empty()) headers = curl.slistAppend(headers, auth.c_str());
  curl.easySetopt(c, CURLOPT_URL, r.url.c_str());
  curl.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed, so a 302 comes back to the caller as status 302.
  curl.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its timeouts, which matters when requests run off the
  // main thread.
  curl.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(c, CURLOPT_CONNECTTIMEOUT, r.connectSeconds);
  curl.easySetopt(c, CURLOPT_TIMEOUT, r.totalSeconds);
  curl.easySetopt(c, CURLOPT_HTTPHEADER, headers);
  if (!r.caFile.empty()) curl.easySetopt(c, CURLOPT_CAINFO, r.caFile.c_str());
  curl.easySetopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl.easySetopt(c, CURLOPT_WRITEDATA, &out.body);
  if (r.cancel) {
    curl.easySetopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl.easySetopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(r.cancel));
    // libcurl calls the progress function only when NOPROGRESS is switched off.
    curl.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  if (r.method == "POST" || r.method == "PUT") {
    // POSTFIELDS alone would send a POST; the custom method name lets a PUT carry its body the
    // same way.
    curl.easySetopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    // libcurl does not copy this buffer, so r.body has to stay unchanged until the transfer ends.
    // The explicit size below lets it hold zero bytes.
    curl.easySetopt(c, CURLOPT_POSTFIELDS, r.body.c_str());
    curl.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  }
  const CURLcode rc = curl.easyPerform(c);
  if (rc == CURLE_OK) {
    curl.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  } else {
    out.error = curl.easyStrerror(rc);
    // A transfer that broke off may have left part of a body, which must not pass for an answer.
    out.body.clear();
  }
  // The handle refers to this list without copying it, so it is freed only after the transfer.
  curl.slistFreeAll(headers);
  curl.easyCleanup(c);
  return out;
}

}  // namespace cp::online
