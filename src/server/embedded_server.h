// The product server inside the program: when the settings service's host is this machine
// (127.0.0.1 or localhost with a port), its pages are served from here, so the settings service
// works with nothing else running.
#pragma once

#include <memory>
#include <string>

#include "catalog/host_settings.h"
#include "server/http_transport.h"
#include "server/product_pages.h"

namespace nimbix::server {

class EmbeddedProductServer {
  public:
    explicit EmbeddedProductServer(const HostSettings& hosts);

    // True when it serves, or when the host is not this machine (nothing to do); false with
    // `error` when the port cannot be had.
    bool Start(std::string& error);
    bool Serving() const { return transport_ != nullptr; }
    ProductPages& pages() { return pages_; }

  private:
    const HostSettings& hosts_;
    ProductPages pages_;
    std::unique_ptr<HttpTransport> transport_;
};

}  // namespace nimbix::server
