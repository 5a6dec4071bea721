/*
 * Downloads, checks and installs the announced program file on its own thread. A partial
 * "NewVersion.tmp" is resumed from its current size, then checked in three steps: the server's
 * length against the announced size, the MD5 digest, then the detached signature. A verified file
 * is made executable and renamed. Work on the window goes through UiCalls, and terminating_ stops
 * the transfer and any later window calls.
 */
#include "update/up_exe.h"

#include <filesystem>
#include <fstream>

#include "app/update_cycle.h"
#include "update/md5.h"

namespace nimbix {

namespace {

namespace fs = std::filesystem;

// A signature file is 64 bytes; anything much larger is not one.
constexpr std::size_t kSignatureLimit = 4096;
constexpr std::size_t kReadSize = 1024;

// A status error counts as not read-only.
bool IsReadOnly(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

// Integer division rounds down: 512000 of 1024000 bytes gives "50%". A zero expected size returns
// "0%" without dividing.
std::string DownloadProgressText(std::int64_t received, std::int64_t expectedSize) {
    if (expectedSize == 0) {
        return "0%";
    }
    return std::to_string(received * 100 / expectedSize) + "%";
}

TUpExe::TUpExe(std::string programFolder, UpExeServices services, std::int64_t expectedSize,
               std::string expectedMD5, std::string downloadURL)
    : ExpectedSize(expectedSize),
      ExpectedMD5(std::move(expectedMD5)),
      DownloadURL(std::move(downloadURL)),
      tmp_(programFolder + "/" + kPartialDownloadName),
      new_(programFolder + "/" + kNewVersionName),
      services_(std::move(services)) {}

TUpExe::~TUpExe() {
    // This is set before the join so that the HTTP transfer, the progress display and the Size
    // clearing all stop early.
    terminating_ = true;
    if (thread_.joinable()) {
        if (Running) {
            // Destroyed at work only when the program closes: release the thread if it waits
            // for this (the user-interface) thread, then let it end.
            services_.ui.Shutdown();
        }
        thread_.join();
    }
}

void TUpExe::Start() {
    started_ = true;
    Running = true;
    thread_ = std::thread([this] { Execute(); });
}

void TUpExe::Execute() {
    started_ = true;
    Verified = false;
    Running = true;
    Done = false;
    // The "none" and 0 values come from StartUpdateDownload's defaults when the settings hold no
    // record; Running still returns to false.
    if (ExpectedSize != 0 && ExpectedMD5 != "none" && DownloadURL != "none") {
        Download();
    }
    Running = false;
}

void TUpExe::Download() {
    std::error_code ec;
    // A "NewVersion" file from an earlier run counts as already verified and downloaded.
    if (fs::exists(new_, ec)) {
        Verified = true;
        Done = true;
        return;
    }
    Received = 0;
    // A read-only partial file is left alone and nothing is downloaded.
    if (fs::exists(tmp_, ec) && IsReadOnly(tmp_)) {
        return;
    }
    std::ofstream file;
    try {
        if (fs::exists(tmp_, ec)) {
            // Append mode resumes: Received starts at the partial file's size, and Fetch asks for
            // the rest from that offset.
            file.open(tmp_, std::ios::binary | std::ios::app);
            Received = static_cast<std::int64_t>(fs::file_size(tmp_));
        } else {
            file.open(tmp_, std::ios::binary | std::ios::trunc);
        }
        if (!file) {
            return;
        }
    } catch (const std::exception&) {
        return;
    }
    // A partial file that already has the full size goes straight to verification without any
    // network request.
    if (Received >= ExpectedSize) {
        file.close();
        VerifyDownload();
        return;
    }
    RemoteSize = services_.http.GetContentLength(DownloadURL, terminating_);
    if (terminating_) {
        return;
    }
    // A server length that differs from the record throws away the partial file and the stored
    // record, and status panel 2 drops to "0%".
    if (RemoteSize != ExpectedSize) {
        file.close();
        RemoveQuietly(tmp_);
        RemoteSize = 1;
        Received = 0;
        ShowDownloadProgress();
        ClearUpdateSize();
        return;
    }
    services_.http.Fetch(
        DownloadURL, Received,
        [&](std::string_view piece) {
            // Taken in reads of at most 1024 bytes, each shown and checked for the end.
            while (!piece.empty()) {
                const std::string_view read = piece.substr(0, kReadSize);
                piece.remove_prefix(read.size());
                file.write(read.data(), static_cast<std::streamsize>(read.size()));
                if (!file) {
                    return false;
                }
                Received += static_cast<std::int64_t>(read.size());
                ShowDownloadProgress();
                // Returning false ends the transfer once the announced size is reached or the
                // program is closing.
                Done = Received >= ExpectedSize;
                if (Done || terminating_) {
                    return false;
                }
            }
            return true;
        },
        terminating_);
    file.close();
    if (terminating_) {
        // The program is closing: the partial file stays for the next download to resume.
        return;
    }
    VerifyDownload();
}

void TUpExe::VerifyDownload() {
    ShowDownloadProgress();
    bool verified = false;
    try {
        // Because of &&, the signature is fetched only after the MD5 digest matches; any
        // exception, such as an unreadable file, counts as unverified.
        verified = ExpectedMD5 == MD5Hex(MD5File(tmp_)) && SignatureValid(tmp_);
    } catch (const std::exception&) {
        verified = false;
    }
    if (verified) {
        // The new version is started as a program: it becomes executable before it gets its
        // name, so "NewVersion" is never there without being runnable.
        std::error_code ec;
        fs::permissions(tmp_,
                        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, ec);
        if (!ec) {
            fs::rename(tmp_, new_, ec);
        }
        verified = !ec;
    }
    Verified = verified;
    if (verified) {
        ClearUpdateSize();
    } else {
        // A failed check deletes the partial file, so the next attempt starts again from zero
        // bytes.
        RemoteSize = 1;
        Received = 0;
        RemoveQuietly(tmp_);
    }
}

// The signature is collected in memory; once it passes 4096 bytes, the callback stops the fetch
// and the result is refused.
bool TUpExe::SignatureValid(const std::string& path) {
    if (!services_.signature.HasKey()) {
        return false;
    }
    std::string signature;
    const bool fetched = services_.http.Fetch(
        DownloadURL + kSignatureSuffix, 0,
        [&](std::string_view piece) {
            signature.append(piece);
            return signature.size() <= kSignatureLimit;
        },
        terminating_);
    return fetched && signature.size() <= kSignatureLimit &&
           services_.signature.VerifyFile(path, signature);
}

void TUpExe::ShowDownloadProgress() {
    if (terminating_) {
        return;
    }
    std::string text = DownloadProgressText(Received, ExpectedSize);
    // Only a change is shown, so a large file does not wait on the window thousands of times.
    if (text == lastProgress_) {
        return;
    }
    lastProgress_ = text;
    services_.ui.RunAndWait([this, text] { services_.ShowStatusPanel2(text); });
}

// This runs the owner's Size clearing on the user-interface thread and blocks until it has run or
// UiCalls is shut down.
void TUpExe::ClearUpdateSize() {
    if (terminating_) {
        return;
    }
    services_.ui.RunAndWait([this] { services_.ClearUpdateSize(); });
}

}  // namespace nimbix
