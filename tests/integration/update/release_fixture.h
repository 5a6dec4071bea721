// A release download over TLS on loopback whose behaviour a test sets: a lying Content-Length, a
// transfer cut in the middle, a slow transfer; it records the Range header of every download.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nimbix::testing {

class ReleaseFixture {
  public:
    ReleaseFixture(const std::string& certificate, const std::string& key)
        : server_(certificate.c_str(), key.c_str()) {
        server_.Get("/download/Nimbix", [this](const httplib::Request& req,
                                               httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                ranges_.push_back(req.get_header_value("Range"));
            }
            // The transport answers a Range header itself (206 and the part asked for).
            const std::size_t declared =
                declaredLength >= 0 ? static_cast<std::size_t>(declaredLength) : body.size();
            res.set_content_provider(
                declared, "application/octet-stream",
                [this, declared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    if (cutAfter >= 0 && static_cast<std::int64_t>(offset) >= cutAfter) {
                        return false;  // the connection breaks
                    }
                    const std::size_t n =
                        std::min<std::size_t>({length, std::size_t{16384}, declared - offset});
                    if (delayPerPiece.count() > 0) {
                        std::this_thread::sleep_for(delayPerPiece);
                    }
                    sink.write(body.data() + offset, n);
                    return true;
                });
        });
        server_.Get("/download/Nimbix.sig",
                    [this](const httplib::Request&, httplib::Response& res) {
                        res.set_content(signature, "application/octet-stream");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ReleaseFixture() {
        server_.stop();
        thread_.join();
    }

    std::string Root() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Url() const { return Root() + "download/Nimbix"; }
    std::vector<std::string> Ranges() {
        std::lock_guard lock(mutex_);
        return ranges_;
    }

    std::string body;
    std::string signature;
    std::int64_t declaredLength = -1;  // -1: the body's size
    std::int64_t cutAfter = -1;        // bytes of the body sent before the connection breaks
    std::chrono::milliseconds delayPerPiece{0};

  private:
    httplib::SSLServer server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> ranges_;
};

}  // namespace nimbix::testing
