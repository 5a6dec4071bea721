/*
 * Wraps a cpp-httplib server behind RequestHandler. Start builds a plain or TLS server, registers
 * one lambda for every GET and POST path, binds the port and runs the listen loop on a thread of
 * its own. The lambda copies each request into an HttpRequest, calls the handler and copies
 * status, body and content type back. Stop, also called by the destructor, ends the loop and joins
 * the thread.
 */
#include "server/http_transport.h"

#include <httplib.h>

namespace nimbix::server {

namespace {
// 1 << 20 is 1,048,576 bytes; httplib refuses larger bodies before the handler runs.
constexpr std::size_t kMaxRequestBody = 1 << 20;
}

HttpTransport::HttpTransport(RequestHandler& handler, TransportOptions options)
    : handler_(handler), options_(std::move(options)) {}

HttpTransport::~HttpTransport() {
    Stop();
}

bool HttpTransport::Start(std::string& error) {
    // TLS needs both files; with only one set the server is plain HTTP.
    const bool tls = !options_.certificateFile.empty() && !options_.keyFile.empty();
    if (tls) {
        server_ = std::make_unique<httplib::SSLServer>(options_.certificateFile.c_str(),
                                                       options_.keyFile.c_str());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    if (!server_->is_valid()) {
        error = "the TLS certificate or key cannot be used";
        return false;
    }
    server_->set_payload_max_length(kMaxRequestBody);
    server_->set_keep_alive_timeout(options_.keepAliveSeconds);
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        HttpRequest request;
        request.method = req.method;
        request.path = req.path;
        // query is a std::map and emplace keeps the first value of a repeated key.
        for (const auto& [key, value] : req.params) {
            request.query.emplace(key, value);
        }
        request.body = req.body;
        const HttpResponse response = handler_.Handle(request);
        res.status = response.status;
        // A satisfiable byte range of a download is a partial answer (the transport cuts it).
        if (response.rangesAllowed && response.status == 200 && req.ranges.size() == 1) {
            res.status = 206;
        }
        res.set_content(response.body, response.contentType.c_str());
    };
    // The pattern matches every path, so the handler does all routing itself.
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    // With port 0 the chosen port is returned; with a fixed port, that port on success; both give
    // -1 on failure, and Port() reports the result.
    port_ =
        options_.port == 0
            ? server_->bind_to_any_port(options_.address.c_str())
            : (server_->bind_to_port(options_.address.c_str(), options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
        return false;
    }
    // The thread uses `this`, so Stop must join it before the transport goes away.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

// If Start failed before the thread began, the thread is not joinable and the join is skipped.
void HttpTransport::Stop() {
    if (server_) {
        server_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace nimbix::server
