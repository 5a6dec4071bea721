#include "server/embedded_server.h"

namespace nimbix::server {

EmbeddedProductServer::EmbeddedProductServer(const HostSettings& hosts)
    : hosts_(hosts), pages_(hosts.ProductRootAddress, "") {}

bool EmbeddedProductServer::Start(std::string& error) {
    const std::string& hostPort = hosts_.ProductServerHost;
    const std::size_t colon = hostPort.rfind(':');
    const std::string host = hostPort.substr(0, colon);
    if (colon == std::string::npos || (host != "127.0.0.1" && host != "localhost")) {
        return true;
    }
    int port = 0;
    try {
        port = std::stoi(hostPort.substr(colon + 1));
    } catch (...) {
        port = 0;
    }
    if (port <= 0 || port > 65535) {
        error = "the settings server's port in \"" + hostPort + "\" is not a port";
        return false;
    }
    // The browser's idle connections on loopback are cheap to open again, and the program's end
    // waits for them: keep them for one second only.
    auto transport =
        std::make_unique<HttpTransport>(pages_, TransportOptions{"127.0.0.1", port, "", "", 1});
    if (!transport->Start(error)) {
        error = "Settings page unavailable: " + error;
        return false;
    }
    transport_ = std::move(transport);
    return true;
}

}  // namespace nimbix::server
