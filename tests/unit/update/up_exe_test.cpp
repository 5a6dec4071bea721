/*
 * Runs TUpExe, the download worker, mostly on the test thread through Execute, against a fake HTTP
 * server and signature checker. It works in a temporary folder, where it keeps a partial
 * "NewVersion.tmp" and produces a finished "NewVersion". Progress text goes to panel2, and the
 * callback that clears the stored update record counts into cleared. This lets the tests tell a
 * size mismatch, which clears the record, from a failed digest, signature or transfer, which
 * deletes the file but keeps the record. Further cases cover resuming, an existing finished file,
 * a read-only partial file, and shutdown while the worker waits on the window thread.
 */
#include "update/up_exe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "fake_update_ports.h"
#include "temp_folder.h"
#include "update/md5.h"

namespace nimbix {
namespace {

const std::string kUrl = "https://nimbix.example.org/download/Nimbix";

// Bytes are computed from each index and truncated to char, so the same size always gives the same
// body.
std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>((i * 7919) >> 3);
    }
    return body;
}

class UpExeTest : public ::testing::Test {
  protected:
    // Serves the body and a valid signature at the URL with ".sig" appended.
    void Serve(const std::string& body) {
        http.resources[kUrl].body = body;
        http.resources[kUrl + ".sig"].body = signature.validSignature;
    }
    // Runs one download on this thread.
    std::unique_ptr<TUpExe> Run(std::int64_t size, const std::string& digest) {
        // Services, in order: the HTTP client, the signature checker, the window-thread calls, the
        // panel-2 text sink and the callback counted in cleared.
        auto thread = std::make_unique<TUpExe>(
            folder.Path(),
            UpExeServices{http, signature, calls,
                          [this](const std::string& text) { panel2.push_back(text); },
                          [this] { ++cleared; }},
            size, digest, kUrl);
        // Execute runs the download on the test thread, so all results are in place when Run
        // returns.
        thread->Execute();
        return thread;
    }

    testing::TempFolder folder;
    testing::FakeHttpClient http;
    testing::FakeReleaseSignature signature;
    testing::InlineUiThread ui;
    UiCalls calls{ui};
    std::vector<std::string> panel2;
    int cleared = 0;
};

TEST(DownloadProgressText, TruncatesIn64Bits) {
    // 48500000 * 100 = 4850000000 exceeds the 32-bit unsigned range, so the product needs 64 bits;
    // divided by 50000000 it gives 97.
    EXPECT_EQ(DownloadProgressText(48500000, 50000000), "97%");
    EXPECT_EQ(DownloadProgressText(400000, 1000000), "40%");
    // 99.9999 truncates to 99, so "100%" appears only when the download is complete.
    EXPECT_EQ(DownloadProgressText(999999, 1000000), "99%");
    EXPECT_EQ(DownloadProgressText(50000000, 50000000), "100%");
}

TEST_F(UpExeTest, ResumesThePartialFileAndVerifies) {
    const std::string body = Body(1000000);
    Serve(body);
    // 400000 of the 1000000 bytes are already on disk.
    folder.Write("NewVersion.tmp", body.substr(0, 400000));

    const auto thread = Run(1000000, MD5Hex(MD5Buffer(body.data(), body.size())));

    ASSERT_FALSE(http.fetches.empty());
    // The first fetch starts at offset 400000, the size of the partial file.
    EXPECT_EQ(http.fetches[0], std::make_pair(kUrl, std::int64_t{400000}));
    ASSERT_FALSE(panel2.empty());
    EXPECT_EQ(panel2.front(), "40%") << "counting goes on from the partial file";
    EXPECT_EQ(panel2.back(), "100%");
    EXPECT_TRUE(thread->Verified);
    EXPECT_TRUE(thread->Done);
    EXPECT_FALSE(thread->Running);
    // Success clears the stored record once, and the finished file replaces the partial one.
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    EXPECT_EQ(folder.Read("NewVersion"), body);
}

TEST_F(UpExeTest, WrongContentLengthDeletesTheFileAndForgetsTheUpdate) {
    Serve(Body(1000000));
    // The server reports 999999 bytes against an expected 1000000.
    http.resources[kUrl].contentLength = 999999;
    folder.Write("NewVersion.tmp", "partial");

    const auto thread = Run(1000000, std::string(32, '0'));

    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    EXPECT_EQ(cleared, 1);
    // After the mismatch the test expects RemoteSize 1 and nothing received, and the progress
    // shows only "0%".
    EXPECT_EQ(thread->RemoteSize, 1);
    EXPECT_EQ(thread->Received, 0);
    EXPECT_TRUE(http.fetches.empty()) << "nothing is transferred";
    EXPECT_EQ(panel2, std::vector<std::string>{"0%"});
}

TEST_F(UpExeTest, NoContentLengthIsAMismatch) {
    // Nothing is served, so there is no Content-Length; this is handled like a wrong length and
    // clears the record.
    const auto thread = Run(1000000, std::string(32, '0'));
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
}

// A file that fails a check is deleted and the stored information is kept (no clear).
struct RejectCase {
    const char* name;
    // Upper-cases the expected digest, which must then be rejected even though it names the same
    // bytes.
    bool upperCaseDigest;
    bool wrongDigest;
    std::string signatureServed;  // "" : no signature file at all
    bool hasKey;
    // -1 in every case except CutTransfer, where the body stops after 50000 bytes.
    std::int64_t cutAfter;
};

class UpExeRejects : public UpExeTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(UpExeRejects, DeletesTheFileAndKeepsTheInformation) {
    const RejectCase& c = GetParam();
    const std::string body = Body(200000);
    Serve(body);
    // Empty means the signature resource is removed entirely.
    if (c.signatureServed.empty()) {
        http.resources.erase(kUrl + ".sig");
    } else {
        http.resources[kUrl + ".sig"].body = c.signatureServed;
    }
    http.resources[kUrl].cutAfter = c.cutAfter;
    signature.hasKey = c.hasKey;
    std::string digest = MD5Hex(MD5Buffer(body.data(), body.size()));
    if (c.upperCaseDigest) {
        for (char& ch : digest) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
    }
    if (c.wrongDigest) {
        // Flips the first hex digit between '0' and '1', so the digest differs whatever it was.
        digest[0] = digest[0] == '0' ? '1' : '0';
    }

    const auto thread = Run(200000, digest);

    EXPECT_FALSE(thread->Verified);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    EXPECT_FALSE(folder.Exists("NewVersion"));
    // cleared stays 0, so a rejected file does not forget the announced update.
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(thread->RemoteSize, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, UpExeRejects,
    ::testing::Values(RejectCase{"WrongDigest", false, true, "good-signature", true, -1},
                      RejectCase{"UpperCaseDigest", true, false, "good-signature", true, -1},
                      RejectCase{"BadSignature", false, false, "forged", true, -1},
                      RejectCase{"MissingSignature", false, false, "", true, -1},
                      RejectCase{"NoReleaseKey", false, false, "good-signature", false, -1},
                      RejectCase{"CutTransfer", false, false, "good-signature", true, 50000}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UpExeTest, ExistingNewVersionIsOnlyMarked) {
    // An existing NewVersion is marked verified and done without any request; its content is not
    // compared with the digest.
    folder.Write("NewVersion", "ready");
    const auto thread = Run(1000000, std::string(32, '0'));
    EXPECT_TRUE(thread->Verified);
    EXPECT_TRUE(thread->Done);
    EXPECT_EQ(http.lengthRequests, 0);
    EXPECT_TRUE(http.fetches.empty());
}

TEST_F(UpExeTest, ReadOnlyPartialFileBlocksEveryTime) {
    Serve(Body(200000));
    folder.Write("NewVersion.tmp", "partial");
    // Owner and group may only read, so the partial file cannot be extended.
    std::filesystem::permissions(
        folder.Path("NewVersion.tmp"),
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // Two runs show that the block repeats instead of being cleared by the first attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto thread = Run(200000, std::string(32, '0'));
        EXPECT_FALSE(thread->Running);
        EXPECT_FALSE(thread->Done);
    }
    EXPECT_EQ(http.lengthRequests, 0);
    EXPECT_EQ(folder.Read("NewVersion.tmp"), "partial");
    EXPECT_EQ(cleared, 0);
}

TEST_F(UpExeTest, CompletePartialFileIsVerifiedWithoutATransfer) {
    const std::string body = Body(150000);
    Serve(body);
    // The partial file already holds the whole body, so it is verified and renamed without asking
    // the server for its length.
    folder.Write("NewVersion.tmp", body);
    const auto thread = Run(150000, MD5Hex(MD5Buffer(body.data(), body.size())));
    EXPECT_TRUE(thread->Verified);
    EXPECT_EQ(http.lengthRequests, 0);
    EXPECT_EQ(folder.Read("NewVersion"), body);
}

TEST_F(UpExeTest, ClosingWindowReleasesAThreadWaitingForIt) {
    // The window thread is busy closing: posted calls never run.
    class ClosingUi : public UiThread {
      public:
        void Post(std::function<void()>) override { ++posted; }
        std::atomic<int> posted{0};
    } closing;
    UiCalls closingCalls(closing);
    Serve(Body(200000));
    auto thread = std::make_unique<TUpExe>(
        folder.Path(),
        UpExeServices{http, signature, closingCalls, [](const std::string&) {}, [] {}}, 200000,
        std::string(32, '0'), kUrl);
    // Start runs the download on its own thread, unlike Run.
    thread->Start();
    // Waits until the worker has posted a call and is waiting for it.
    while (closing.posted == 0) {
        std::this_thread::yield();
    }
    thread.reset();  // returns: the waiting thread was released and joined
    // Destruction must shut down the window-thread calls.
    EXPECT_TRUE(closingCalls.IsShutDown());
    EXPECT_TRUE(folder.Exists("NewVersion.tmp")) << "kept for the next start to resume";
}

TEST_F(UpExeTest, MissingInformationDoesNothing) {
    Serve(Body(150000));
    // "none" is not a usable digest, so no request is made and no partial file is created.
    const auto thread = Run(150000, "none");
    EXPECT_EQ(http.lengthRequests, 0);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
}

}  // namespace
}  // namespace nimbix
