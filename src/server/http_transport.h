// The product server's transport: cpp-httplib on one address and port, plain or TLS, handing
// every request to a RequestHandler. It knows nothing of the pages.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/http_types.h"

namespace httplib {
class Server;
}

namespace nimbix::server {

struct TransportOptions {
    std::string address = "127.0.0.1";
    int port = 0;                 // 0: any free port
    std::string certificateFile;  // both set: TLS
    std::string keyFile;
    // How long an idle connection is kept open for its next request. Stopping the server waits
    // for idle connections up to this long.
    int keepAliveSeconds = 5;
};

class HttpTransport {
  public:
    HttpTransport(RequestHandler& handler, TransportOptions options);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Binds and serves in a thread of its own. False (with `error`) when it cannot.
    bool Start(std::string& error);
    void Stop();
    int Port() const { return port_; }

  private:
    RequestHandler& handler_;
    TransportOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace nimbix::server
