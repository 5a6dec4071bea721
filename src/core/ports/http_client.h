// Plain HTTP(S) transfers for the update download, outside any browser.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nimbix {

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // The Content-Length the server reports for a fresh (uncached) GET of `url`; -1 when there
    // is no answer, no such header or no number in it.
    // `cancel` becoming true ends the request at once (the program is closing).
    virtual std::int64_t GetContentLength(const std::string& url,
                                          const std::atomic<bool>& cancel) = 0;

    // Fetches the body of `url` from byte `offset` on and hands it to `sink` piece by piece, in
    // order; `sink` returns false to end the transfer early (which is not a failure). Returns
    // false when the transfer failed: no connection, a certificate that does not verify, an
    // error status, a server that ignores the requested range, a stalled transfer, or `cancel`.
    virtual bool Fetch(const std::string& url, std::int64_t offset,
                       const std::function<bool(std::string_view piece)>& sink,
                       const std::atomic<bool>& cancel) = 0;
};

}  // namespace nimbix
