// TUpExe: the download thread of a new program version. It resumes "NewVersion.tmp" beside the
// program, checks the server's Content-Length against the announced size before the transfer,
// shows the progress in status panel 2, checks the MD5 digest and the release signature, and
// renames the file to "NewVersion".
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "ports/http_client.h"
#include "ports/release_signature.h"
#include "update/ui_calls.h"

namespace nimbix {

inline constexpr const char* kPartialDownloadName = "NewVersion.tmp";
inline constexpr const char* kSignatureSuffix = ".sig";

struct UpExeServices {
    HttpClient& http;
    const ReleaseSignature& signature;
    UiCalls& ui;
    // Run on the user-interface thread.
    std::function<void(const std::string& text)> ShowStatusPanel2;
    std::function<void()> ClearUpdateSize;
};

// Status panel 2 during a download: Received * 100 div ExpectedSize, then "%".
std::string DownloadProgressText(std::int64_t received, std::int64_t expectedSize);

class TUpExe {
  public:
    TUpExe(std::string programFolder, UpExeServices services, std::int64_t expectedSize,
           std::string expectedMD5, std::string downloadURL);
    // Ends the transfer at once and waits for the thread.
    ~TUpExe();
    TUpExe(const TUpExe&) = delete;
    TUpExe& operator=(const TUpExe&) = delete;

    // Runs Execute on the thread of this object.
    void Start();
    // The thread body; tests call it directly.
    void Execute();
    // Started and still running: a second download must not start. A thread whose transfer is
    // done is still at work while it checks and renames the file.
    bool AtWork() const { return started_ && Running; }

    const std::int64_t ExpectedSize;
    const std::string ExpectedMD5;
    const std::string DownloadURL;
    std::atomic<std::int64_t> Received{0};
    std::atomic<std::int64_t> RemoteSize{0};
    std::atomic<bool> Done{false};
    std::atomic<bool> Running{false};
    std::atomic<bool> Verified{false};

  private:
    void Download();
    void VerifyDownload();
    bool SignatureValid(const std::string& path);
    void ShowDownloadProgress();
    void ClearUpdateSize();

    const std::string tmp_;
    const std::string new_;
    UpExeServices services_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminating_{false};
    std::string lastProgress_;
    std::thread thread_;
};

}  // namespace nimbix
