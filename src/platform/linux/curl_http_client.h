// HttpClient over libcurl: https only, certificates and host names verified, no redirects.
#pragma once

#include <string>

#include "ports/http_client.h"

namespace nimbix {

struct CurlOptions {
    // A PEM file of the certificate authorities to trust instead of the system's; empty: the
    // system's.
    std::string certificateAuthorities;
    // Only https addresses are fetched unless this is set (for tests of the client itself).
    bool allowPlainHttp = false;
};

class CurlHttpClient : public HttpClient {
  public:
    explicit CurlHttpClient(CurlOptions options = {});

    std::int64_t GetContentLength(const std::string& url, const std::atomic<bool>& cancel) override;
    bool Fetch(const std::string& url, std::int64_t offset,
               const std::function<bool(std::string_view piece)>& sink,
               const std::atomic<bool>& cancel) override;

  private:
    CurlOptions options_;
};

}  // namespace nimbix
