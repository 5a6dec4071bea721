/*
 * Routes requests by path: the settings page takes GET and POST, the update page and downloads
 * take GET or HEAD, "/" shows the welcome page, and anything else is a 404. Downloads are limited
 * to plain file names in the release folder, are checked to be regular files without following
 * symlinks, and are read whole into memory. When signFile is set, a name ending in ".sig" is
 * answered with the signature of the file without that suffix. The update page carries
 * UpdateRecord in its title.
 */
#include "server/product_pages.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/settings_page.h"
#include "server/state_report.h"
#include "update/md5.h"

namespace nimbix::server {

namespace {

namespace fs = std::filesystem;

// A file name of the release folder: letters, digits, ".", "_", "-", not starting with ".".
bool IsReleaseFileName(const std::string& name) {
    // Since "/" is not allowed, a name cannot leave the release folder; the leading-dot rule also
    // excludes "." and "..".
    if (name.empty() || name.front() == '.' || name.size() > 100) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

// The message is escaped; the status appears as both title and heading.
HttpResponse ErrorPage(int status, const std::string& message) {
    HttpResponse response;
    response.status = status;
    response.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                    std::to_string(status) + "</title></head><body><h1>" + std::to_string(status) +
                    "</h1><p>" + HtmlEscape(message) + "</p></body></html>";
    return response;
}

ProductPages::ProductPages(std::string productRoot, std::string releaseFolder)
    : productRoot_(std::move(productRoot)), releaseFolder_(std::move(releaseFolder)) {}

HttpResponse ProductPages::Handle(const HttpRequest& request) {
    // The hook runs before routing, so it also sees requests that end in 404 or 405.
    if (onRequest) {
        onRequest(request);
    }
    if (request.path == "/settings/v1.0/" || request.path == "/settings/v1.0") {
        if (request.method != "GET" && request.method != "POST") {
            return ErrorPage(405, "The settings page takes GET and POST.");
        }
        return Settings(request);
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return ErrorPage(405, "Only GET is served here.");
    }
    if (request.path == "/update/" || request.path == "/update") {
        return Update();
    }
    const std::string downloads = "/download/";
    // A prefix test: "/download/app.bin.sig" gives "app.bin.sig", while "/download/a/b" gives
    // "a/b", which Download rejects.
    if (request.path.rfind(downloads, 0) == 0) {
        return Download(request.path.substr(downloads.size()));
    }
    if (request.path == "/") {
        HttpResponse response;
        response.body = RenderSettingsWelcome();
        return response;
    }
    return ErrorPage(404, "There is no page at this address.");
}

HttpResponse ProductPages::Settings(const HttpRequest& request) const {
    HttpResponse response;
    StateReportData report;
    // A GET, or a POST whose body has no readable Srv_Count, gets the welcome page.
    if (request.method == "POST" && ParseStateReport(request.body, report)) {
        response.body = RenderSettingsPage(report);
    } else {
        response.body = RenderSettingsWelcome();
    }
    return response;
}

std::string ProductPages::UpdateRecord() const {
    if (releaseFolder_.empty()) {
        return {};
    }
    const fs::path program = fs::path(releaseFolder_) / kReleaseProgram;
    std::string version;
    std::error_code ec;
    if (!fs::is_regular_file(program, ec) ||
        !ReadWholeFile(fs::path(releaseFolder_) / kReleaseVersionFile, version)) {
        return {};
    }
    // Only the first line counts: "1.2\r\n" becomes "1.2", and text without a line break is kept
    // whole.
    version = version.substr(0, version.find_first_of("\r\n"));
    try {
        const std::string digest = MD5Hex(MD5File(program.string()));
        return std::to_string(fs::file_size(program)) + "|" + digest + "|" + productRoot_ +
               "download/" + kReleaseProgram + "|" + version + "|";
    } catch (const std::exception&) {
        return {};
    }
}

HttpResponse ProductPages::Update() const {
    const std::string record = UpdateRecord();
    HttpResponse response;
    // The answer is carried in the page title; escaping leaves "|" and ":" as they are.
    const std::string title =
        record.empty() ? "Nimbix is up to date" : "#nx-cmd=nxUpExeData:" + record;
    response.body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                    HtmlEscape(title) + "</title></head><body></body></html>";
    return response;
}

HttpResponse ProductPages::Download(const std::string& name) const {
    if (!IsReleaseFileName(name) || releaseFolder_.empty()) {
        return ErrorPage(404, "No such download.");
    }
    const std::string suffix = ".sig";
    // The suffix is special only when signFile is set; otherwise "X.sig" is looked up as an
    // ordinary file.
    if (signFile && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return Signature(name.substr(0, name.size() - suffix.size()));
    }
    const fs::path path = fs::path(releaseFolder_) / name;
    std::error_code ec;
    // symlink_status does not follow links, so a symlink in the folder is not a regular file and
    // gets a 404.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || ec) {
        return ErrorPage(404, "No such download.");
    }
    HttpResponse response;
    if (!ReadWholeFile(path, response.body)) {
        return ErrorPage(500, "The download cannot be read.");
    }
    response.contentType = "application/octet-stream";
    // Lets the transport answer 206 when a single byte range is requested.
    response.rangesAllowed = true;
    return response;
}

HttpResponse ProductPages::Signature(const std::string& name) const {
    const fs::path path = fs::path(releaseFolder_) / name;
    std::error_code ec;
    // The file to be signed passes the same regular-file check as a download; a signer that
    // returns nothing gives a 500.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || ec) {
        return ErrorPage(404, "No such download.");
    }
    const std::optional<std::string> signature = signFile(path.string());
    if (!signature) {
        return ErrorPage(500, "The download cannot be signed.");
    }
    HttpResponse response;
    response.body = *signature;
    response.contentType = "application/octet-stream";
    return response;
}

}  // namespace nimbix::server
