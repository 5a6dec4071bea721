// What an update costs on this machine for the largest file an announcement may describe
// (50,000,000 bytes): the MD5 digest of the file, the release signature check, and the whole
// download thread over TLS on loopback (transfer, progress, digest, signature, rename).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/linux/curl_http_client.h"
#include "platform/linux/release_signing.h"
#include "release_fixture.h"
#include "update/md5.h"
#include "update/up_exe.h"

namespace {

namespace fs = std::filesystem;
// 50,000,000 bytes, the file size given to TUpExe and the basis of each byte-rate counter.
constexpr std::size_t kSize = 50000000;

// A one-time fixture: the release file, a signing key pair, the file's signature and its MD5 hex
// digest.
struct Setup {
    Setup() {
        folder = fs::temp_directory_path() / ("nimbix-update-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        body.resize(kSize);
        for (std::size_t i = 0; i < kSize; ++i) {
            // Uses a multiplicative hash of the index, shifted right by 13, with the cast keeping
            // the low byte. For i = 1 that is 2654435761 >> 13 = 324027, whose low byte is 187.
            body[i] = static_cast<char>((i * 2654435761U) >> 13);
        }
        file = (folder / "release").string();
        std::ofstream(file, std::ios::binary) << body;
        std::string secretHex;
        // The secret key only reaches a file, because ReleaseSigner is constructed from a key file
        // path.
        nimbix::MakeReleaseKeyPair(publicHex, secretHex);
        keyFile = (folder / "release.key").string();
        std::ofstream(keyFile) << secretHex << "\n";
        // The signature feeds both the verify benchmark and the TLS fixture.
        signature = *nimbix::ReleaseSigner(keyFile).SignFile(file);
        // The expected digest is handed to TUpExe so the download can be checked against it.
        digest = nimbix::MD5Hex(nimbix::MD5File(file));
    }
    // Removes the folder when the static is destroyed at program exit.
    ~Setup() { fs::remove_all(folder); }
    fs::path folder;
    std::string body;
    std::string file;
    std::string keyFile;
    std::string publicHex;
    std::string signature;
    std::string digest;
};

// The function-local static is built on its first use and shared by all three benchmarks.
Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_MD5File(benchmark::State& state) {
    TheSetup();  // made before the clock runs
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbix::MD5File(TheSetup().file));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_MD5File)->Unit(benchmark::kMillisecond);

void BM_VerifySignature(benchmark::State& state) {
    // The checker is built outside the timed loop, so only verification is measured.
    const nimbix::SodiumReleaseSignature check(TheSetup().publicHex);
    for (auto _ : state) {
        if (!check.VerifyFile(TheSetup().file, TheSetup().signature)) {
            // SkipWithError marks the benchmark as failed in the report.
            state.SkipWithError("the signature does not verify");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_VerifySignature)->Unit(benchmark::kMillisecond);

// Runs each posted call immediately on the posting thread, so every UI call made by the download
// happens inside Execute.
class InlineUi : public nimbix::UiThread {
  public:
    void Post(std::function<void()> call) override { call(); }
};

// The fixture serves the release body and signature over TLS with the test server certificate, and
// the client trusts the test CA.
void BM_DownloadThreadOverTls(benchmark::State& state) {
    nimbix::testing::ReleaseFixture fixture(NIMBIX_TEST_CERTS_DIR "/server.pem",
                                            NIMBIX_TEST_CERTS_DIR "/server.key");
    fixture.body = TheSetup().body;
    fixture.signature = TheSetup().signature;
    nimbix::CurlHttpClient http(nimbix::CurlOptions{NIMBIX_TEST_CERTS_DIR "/ca.pem"});
    const nimbix::SodiumReleaseSignature check(TheSetup().publicHex);
    InlineUi ui;
    const fs::path target = TheSetup().folder / "program";
    fs::create_directories(target);
    for (auto _ : state) {
        // A fresh UiCalls and TUpExe for each iteration, so no state carries over between
        // downloads.
        nimbix::UiCalls calls(ui);
        nimbix::TUpExe thread(
            target.string(),
            nimbix::UpExeServices{http, check, calls, [](const std::string&) {}, [] {}}, kSize,
            TheSetup().digest, fixture.Url());
        // Execute is called directly, so the whole download runs on the benchmark thread.
        thread.Execute();
        if (!thread.Verified) {
            state.SkipWithError("the download was not verified");
        }
        // Removing NewVersion means each iteration starts from the same folder contents.
        fs::remove(target / "NewVersion");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
// Wall-clock time is used, because CPU time of this thread alone would leave out the time spent
// waiting on the transfer.
BENCHMARK(BM_DownloadThreadOverTls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
