// Fakes of the ports self-update uses: a scripted HTTP server, a release signature that accepts
// one text, and a user-interface thread that runs posted calls at once.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ports/http_client.h"
#include "ports/release_signature.h"
#include "ports/ui_thread.h"

namespace nimbix::testing {

// Serves only URLs in resources; any other URL gets -1 as its length and a failed Fetch.
class FakeHttpClient : public HttpClient {
  public:
    struct Resource {
        std::string body;
        // -2 reports the body's size; any other value, such as -1, is returned as is, so a test
        // can announce a length that disagrees with the body.
        std::int64_t contentLength = -2;  // -2: the body's size
        // Fetch hands over at most this many bytes and then fails (a cut connection); -1: all.
        std::int64_t cutAfter = -1;
        // When false, Fetch ignores offset and sends the body from its start, like a server that
        // does not honour a range request.
        bool honoursRange = true;
    };

    std::int64_t GetContentLength(const std::string& url, const std::atomic<bool>&) override {
        ++lengthRequests;
        const auto it = resources.find(url);
        if (it == resources.end()) {
            return -1;
        }
        return it->second.contentLength == -2 ? static_cast<std::int64_t>(it->second.body.size())
                                              : it->second.contentLength;
    }

    // Hands rest to sink in pieces of at most pieceSize bytes, recording each call in fetches.
    // Example: a 2500-byte body from offset 0 with cutAfter 1500 gives pieces of 1024 and 476,
    // then returns false. A sink returning false ends the fetch with true.
    bool Fetch(const std::string& url, std::int64_t offset,
               const std::function<bool(std::string_view)>& sink,
               const std::atomic<bool>&) override {
        fetches.push_back({url, offset});
        const auto it = resources.find(url);
        if (it == resources.end()) {
            return false;
        }
        const Resource& r = it->second;
        const std::string_view all(r.body);
        // An offset past the end leaves rest empty, which counts as a successful fetch with
        // nothing sent.
        std::string_view rest =
            r.honoursRange ? all.substr(std::min<std::size_t>(offset, all.size())) : all;
        std::size_t handed = 0;
        while (!rest.empty()) {
            if (r.cutAfter >= 0 && handed >= static_cast<std::size_t>(r.cutAfter)) {
                return false;
            }
            std::size_t n = std::min<std::size_t>(rest.size(), pieceSize);
            if (r.cutAfter >= 0) {
                n = std::min<std::size_t>(n, r.cutAfter - handed);
            }
            if (!sink(rest.substr(0, n))) {
                return true;
            }
            handed += n;
            rest.remove_prefix(n);
        }
        return true;
    }

    std::map<std::string, Resource> resources;
    std::size_t pieceSize = 1024;
    int lengthRequests = 0;
    std::vector<std::pair<std::string, std::int64_t>> fetches;
};

// Verification ignores the file path and only compares the signature text with validSignature.
class FakeReleaseSignature : public ReleaseSignature {
  public:
    bool HasKey() const override { return hasKey; }
    bool VerifyFile(const std::string&, std::string_view signature) const override {
        return signature == validSignature;
    }
    bool hasKey = true;
    std::string validSignature = "good-signature";
};

// Post runs the call on the caller's thread, so it has finished before Post returns.
class InlineUiThread : public UiThread {
  public:
    void Post(std::function<void()> call) override { call(); }
};

}  // namespace nimbix::testing
