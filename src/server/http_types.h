// Requests and responses as the product server's pages see them; the transport fills and sends
// them, the pages are plain functions from one to the other.
#pragma once

#include <map>
#include <string>

namespace nimbix::server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::map<std::string, std::string> query;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    // Byte ranges of the body are served on request (downloads).
    bool rangesAllowed = false;
};

class RequestHandler {
  public:
    virtual ~RequestHandler() = default;
    virtual HttpResponse Handle(const HttpRequest& request) = 0;
};

}  // namespace nimbix::server
