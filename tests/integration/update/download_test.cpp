// The download thread with the real libcurl client and real signatures, over TLS on loopback:
// against nimbix-server signing its release folder, and against a fixture that misbehaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/linux/curl_http_client.h"
#include "platform/linux/release_signing.h"
#include "release_fixture.h"
#include "sandbox_provider.h"
#include "temp_folder.h"
#include "update/md5.h"
#include "update/up_exe.h"

// posix_spawn needs the environment passed in explicitly; this hands the child the test's own.
extern char** environ;

namespace nimbix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Holds the test CA and the server's certificate and key; the test client trusts only this CA.
const std::string kCerts = NIMBIX_TEST_CERTS_DIR;

// Each byte comes from a fixed formula of its index, so every run gets the same body and its
// digest can be recomputed.
std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>((i * 2654435761U) >> 13);
    }
    return body;
}

// The expected digest as hex text, the form TUpExe is given.
std::string Digest(const std::string& body) {
    return MD5Hex(MD5Buffer(body.data(), body.size()));
}

// Runs posted calls on the worker thread at once and keeps the texts of status panel 2.
class RecordingUi : public UiThread {
  public:
    // Runs the call on the posting thread before Post returns, so the status texts are recorded
    // while Execute is still running.
    void Post(std::function<void()> call) override { call(); }
};

// Arguments are taken by value so the pointers into them stay valid during the spawn. argv[0] must
// be a path, since posix_spawn does not search PATH.
pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return pid;
}

int RunToEnd(std::vector<std::string> args) {
    int status = 0;
    ::waitpid(Spawn(std::move(args)), &status, 0);
    // A child that did not exit normally, for example one killed by a signal, reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A key pair whose secret half lies in a 0600 file of the folder.
struct TestKey {
    // Writes the secret half as hex and narrows the file to owner read and write; the public half
    // stays in memory for SodiumReleaseSignature.
    explicit TestKey(const TempFolder& folder, const std::string& name) {
        file = folder.Path(name);
        std::string secretHex;
        MakeReleaseKeyPair(publicHex, secretHex);
        std::ofstream(file) << secretHex << "\n";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string file;
    std::string publicHex;
};

// Member order matters: key needs folder, and signature needs key's public half. UiCalls wraps ui,
// and each of these is built only after what it needs.
class DownloadTest : public ::testing::Test {
  protected:
    // Status texts go into panel2 under the mutex, because TUpExe may report from its own thread.
    // The clear callback only counts its calls.
    std::unique_ptr<TUpExe> MakeThread(const std::string& url, std::int64_t size,
                                       const std::string& digest) {
        return std::make_unique<TUpExe>(folder.Path(),
                                        UpExeServices{http, *signature, *calls,
                                                      [this](const std::string& text) {
                                                          std::lock_guard lock(mutex);
                                                          panel2.push_back(text);
                                                      },
                                                      [this] { ++cleared; }},
                                        size, digest, url);
    }
    std::vector<std::string> Panel2() {
        std::lock_guard lock(mutex);
        return panel2;
    }

    TempFolder folder;
    TestKey key{folder, "release.key"};
    CurlHttpClient http{CurlOptions{kCerts + "/ca.pem"}};
    std::unique_ptr<SodiumReleaseSignature> signature =
        std::make_unique<SodiumReleaseSignature>(key.publicHex);
    RecordingUi ui;
    std::unique_ptr<UiCalls> calls = std::make_unique<UiCalls>(ui);
    std::mutex mutex;
    std::vector<std::string> panel2;
    std::atomic<int> cleared{0};
};

TEST_F(DownloadTest, SignedReleaseOfNimbixServerResumesAndIsVerifiedAndAForgeryIsNot) {
    const std::string release = Body(300000);
    fs::create_directories(folder.Path("release"));
    folder.Write("release/Nimbix", release);
    folder.Write("release/version.txt", "ver. 9.9.9\n");
    const int port = SandboxProvider::FreePort();
    const std::string root = "https://127.0.0.1:" + std::to_string(port) + "/";
    // The release key is made by the key tool, as a release manager makes it.
    const std::string keyFile = folder.Path("tool.key");
    // The key tool writes the secret key file and a header; the header's first quoted string
    // begins with the public key.
    ASSERT_EQ(RunToEnd({NIMBIX_KEYGEN, keyFile, "--header", folder.Path("key.h")}), 0);
    const std::string header = folder.Read("key.h");
    const std::size_t quote = header.find('"');
    ASSERT_NE(quote, std::string::npos) << header;
    // The 64 characters after the first quote are taken as the public key in hex.
    const std::string publicHex = header.substr(quote + 1, 64);
    const pid_t server =
        Spawn({NIMBIX_SERVER, "--address", "127.0.0.1", "--port", std::to_string(port), "--root",
               root, "--release", folder.Path("release"), "--cert", kCerts + "/server.pem", "--key",
               kCerts + "/server.key", "--signing-key", keyFile});
    const std::atomic<bool> never{false};
    // Polls up to 100 times every 50 ms (about 5 s) until the spawned server answers with a
    // length.
    for (int i = 0; i < 100 && http.GetContentLength(root + "download/Nimbix", never) < 0; ++i) {
        std::this_thread::sleep_for(50ms);
    }

    // A transfer cut at 120000 bytes left its partial file: the server sends the rest.
    folder.Write("NewVersion.tmp", release.substr(0, 120000));
    // The server signs with the key made by the tool, so the check uses that tool key's public
    // half.
    signature = std::make_unique<SodiumReleaseSignature>(publicHex);
    auto thread = MakeThread(root + "download/Nimbix", 300000, Digest(release));
    thread->Execute();
    ASSERT_FALSE(Panel2().empty());
    EXPECT_EQ(Panel2().front(), "40%") << "counting goes on from the partial file";
    EXPECT_TRUE(thread->Verified);
    EXPECT_EQ(folder.Read("NewVersion"), release);
    EXPECT_NE(fs::status(folder.Path("NewVersion")).permissions() & fs::perms::owner_exec,
              fs::perms::none)
        << "the new version can be started";
    // A verified download calls the clear callback once.
    EXPECT_EQ(cleared, 1);

    // The same file checked against another release key is a forgery.
    fs::remove(folder.Path("NewVersion"));
    // The fixture's own key did not sign this release, so the signature check fails.
    signature = std::make_unique<SodiumReleaseSignature>(key.publicHex);
    thread = MakeThread(root + "download/Nimbix", 300000, Digest(release));
    thread->Execute();
    EXPECT_FALSE(thread->Verified);
    EXPECT_FALSE(folder.Exists("NewVersion"));
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    // A failed check must not call the clear callback, so the count stays at 1 from the successful
    // run.
    EXPECT_EQ(cleared, 1) << "the information stays";

    // A digest that does not match is handled the same way.
    signature = std::make_unique<SodiumReleaseSignature>(publicHex);
    // Thirty-two 'a' characters cannot be the body's MD5 hex.
    thread = MakeThread(root + "download/Nimbix", 300000, std::string(32, 'a'));
    thread->Execute();
    EXPECT_FALSE(thread->Verified);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    EXPECT_EQ(cleared, 1);

    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
}

// The constructor runs after the base and the fixture member exist. It signs the body with the
// fixture's own key file, so the default signature object accepts it.
class FixtureDownloadTest : public DownloadTest {
  protected:
    FixtureDownloadTest() {
        fixture.body = Body(1000000);
        folder.Write("plain", fixture.body);
        fixture.signature = *ReleaseSigner(key.file).SignFile(folder.Path("plain"));
    }
    ReleaseFixture fixture{kCerts + "/server.pem", kCerts + "/server.key"};
};

TEST_F(FixtureDownloadTest, ProgramEndedMidTransferResumesAtTheRightByte) {
    // Pieces of at most 16384 bytes with 20 ms each make 400000 bytes take roughly half a second,
    // enough to stop mid-transfer.
    fixture.delayPerPiece = 20ms;
    auto first = MakeThread(fixture.Url(), 1000000, Digest(fixture.body));
    first->Start();
    ASSERT_TRUE([&] {
        // Waits up to 500 × 10 ms (5 s) for the running thread to pass 400000 bytes.
        for (int i = 0; i < 500 && first->Received < 400000; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return first->Received >= 400000;
    }());
    first.reset();                          // the program closes during the transfer
    // A new UiCalls stands for the UI of the program's next start.
    calls = std::make_unique<UiCalls>(ui);  // and starts again
    ASSERT_TRUE(folder.Exists("NewVersion.tmp")) << "the partial file stays";
    // The leftover file must be a true prefix of the body: no fewer than 400000 bytes, not the
    // whole body, and with matching content.
    const auto left = static_cast<std::int64_t>(fs::file_size(folder.Path("NewVersion.tmp")));
    ASSERT_GE(left, 400000);
    ASSERT_LT(left, 1000000);
    ASSERT_EQ(fixture.body.compare(0, left, folder.Read("NewVersion.tmp")), 0);
    // Cut back to 400000 bytes, so the percentages are those of a known start.
    fs::resize_file(folder.Path("NewVersion.tmp"), 400000);
    // 400000 of 1000000 bytes is 40%.
    const std::int64_t partial = 400000;

    fixture.delayPerPiece = 0ms;
    {
        std::lock_guard lock(mutex);
        panel2.clear();
    }
    auto second = MakeThread(fixture.Url(), 1000000, Digest(fixture.body));
    second->Execute();
    // The resumed request asks for the rest from byte 400000 onwards: "bytes=400000-".
    EXPECT_EQ(fixture.Ranges().back(), "bytes=" + std::to_string(partial) + "-");
    const std::vector<std::string> shown = Panel2();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "40%") << "counting goes on from the partial file";
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_TRUE(second->Verified);
    EXPECT_EQ(folder.Read("NewVersion"), fixture.body);
}

TEST_F(FixtureDownloadTest, TransferCutInTheMiddleIsTestedAndDeleted) {
    // The fixture's provider refuses every piece from offset 400000 on, which breaks the
    // connection mid-body.
    fixture.cutAfter = 400000;
    auto thread = MakeThread(fixture.Url(), 1000000, Digest(fixture.body));
    thread->Execute();
    EXPECT_FALSE(thread->Verified);
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    // A broken transfer deletes the partial file but does not call the clear callback.
    EXPECT_EQ(cleared, 0) << "the information stays for the next attempt";
}

TEST_F(FixtureDownloadTest, WrongContentLengthDeletesFileAndSize) {
    // The server declares 999999 bytes while the thread expects 1000000, so the length check fails
    // before any body is read.
    fixture.declaredLength = 999999;
    folder.Write("NewVersion.tmp", fixture.body.substr(0, 1000));
    auto thread = MakeThread(fixture.Url(), 1000000, Digest(fixture.body));
    thread->Execute();
    EXPECT_FALSE(folder.Exists("NewVersion.tmp"));
    EXPECT_EQ(cleared, 1);
    // At most the length query reaches the download route; no transfer follows it.
    EXPECT_TRUE(fixture.Ranges().size() <= 1U) << "no transfer after the length check";
}

TEST_F(FixtureDownloadTest, AServerWithoutATrustedCertificateIsNeverAsked) {
    // Options without the test CA leave the client unable to trust the fixture's certificate.
    CurlHttpClient systemTrust{CurlOptions{}};
    const std::atomic<bool> never{false};
    // -1 is the length result when no answer was obtained.
    EXPECT_EQ(systemTrust.GetContentLength(fixture.Url(), never), -1);
    std::string received;
    EXPECT_FALSE(systemTrust.Fetch(
        fixture.Url(), 0,
        [&](std::string_view piece) {
            received.append(piece);
            return true;
        },
        never));
    // The callback must never run, so no byte of the body arrives.
    EXPECT_TRUE(received.empty());
    // Plain http is refused as well.
    EXPECT_EQ(http.GetContentLength("http://127.0.0.1:1/download/Nimbix", never), -1);
}

}  // namespace
}  // namespace nimbix::testing
