// Throughput of our MD5 and of OpenSSL's over one 64 MiB buffer, measured in the same run, and
// their ratio (ours / OpenSSL's bytes per second).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "update/md5.h"

namespace {

// 64 << 20 is 67,108,864 bytes, the same buffer for both implementations.
constexpr std::size_t kBufferSize = 64u << 20;

// The function-local static is built on the first call only and then shared, so both benchmarks
// hash identical bytes.
const std::vector<unsigned char>& Buffer() {
    static const std::vector<unsigned char> buffer = [] {
        std::vector<unsigned char> b(kBufferSize);
        // The fixed seed gives the same buffer contents in every run.
        std::mt19937 rng(1321);
        for (auto& c : b) {
            // rng() yields 32-bit values; the cast keeps the low 8 bits.
            c = static_cast<unsigned char>(rng());
        }
        return b;
    }();
    return buffer;
}

void BM_NimbixMD5(benchmark::State& state) {
    const auto& buffer = Buffer();
    for (auto _ : state) {
        // DoNotOptimize keeps the returned digest in use, so the call cannot be dropped as dead
        // code.
        benchmark::DoNotOptimize(nimbix::MD5Buffer(buffer.data(), buffer.size()));
    }
    // Bytes times iterations gives the library's bytes_per_second counter, which RatioReporter
    // picks up.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}

void BM_OpenSslMD5(benchmark::State& state) {
    const auto& buffer = Buffer();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(buffer.data(), buffer.size(), digest, &length, EVP_md5(), nullptr);
        // The digest buffer is marked as used so the one-shot EVP_Digest call is kept.
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}

// MinTime(2.0) makes the library name the runs "<name>/min_time:2.000", and main looks them up
// under those exact names.
BENCHMARK(BM_NimbixMD5)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenSslMD5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Console output as usual, plus the bytes per second of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Prints as usual and then records each run's rate under its full name; a later run with the
    // same name overwrites the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) {
                rates_[run.benchmark_name()] = it->second.value;
            }
        }
    }
    // Returns 0.0 for a name that never ran, and main treats that as missing.
    double Rate(const std::string& name) const {
        auto it = rates_.find(name);
        return it == rates_.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the buffer before any run starts, so its generation falls outside every measurement.
    Buffer();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Rate("BM_NimbixMD5/min_time:2.000");
    const double openssl = reporter.Rate("BM_OpenSslMD5/min_time:2.000");
    // The ratio is printed only when both rates exist. For example, 600 and 700 MiB/s give 0.857;
    // a filter that skips either benchmark prints nothing.
    if (ours > 0 && openssl > 0) {
        std::printf(
            "MD5 over 64 MiB: ours %.0f MiB/s, OpenSSL %.0f MiB/s, ratio %.3f (goal >= 0.9)\n",
            ours / (1 << 20), openssl / (1 << 20), ours / openssl);
    }
    benchmark::Shutdown();
    return 0;
}
