// The product server's pages: the settings page, the update page and downloads of the release
// folder. Nothing outside the release folder is ever served.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "server/http_types.h"

namespace nimbix::server {

inline constexpr const char* kReleaseProgram = "Nimbix";
inline constexpr const char* kReleaseVersionFile = "version.txt";

class ProductPages : public RequestHandler {
  public:
    // productRoot: the public https root the download addresses are built on ("https://.../").
    ProductPages(std::string productRoot, std::string releaseFolder);

    HttpResponse Handle(const HttpRequest& request) override;

    // Sees every request first (for logs and tests); it runs on the server's threads.
    std::function<void(const HttpRequest& request)> onRequest;

    // Signs a release file; with it set, "download/NAME.sig" answers the signature of the release
    // file NAME. Runs on the server's threads.
    std::function<std::optional<std::string>(const std::string& path)> signFile;

    // The update record of the release folder ("size|md5|address|version|"), or empty when the
    // folder holds no complete release.
    std::string UpdateRecord() const;

  private:
    HttpResponse Settings(const HttpRequest& request) const;
    HttpResponse Update() const;
    HttpResponse Download(const std::string& name) const;
    HttpResponse Signature(const std::string& name) const;

    std::string productRoot_;
    std::string releaseFolder_;
};

HttpResponse ErrorPage(int status, const std::string& message);

}  // namespace nimbix::server
