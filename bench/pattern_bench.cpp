// The pattern engine on the shapes the program gives it: an address tested against a service's
// masks, and the feed cut down by repeated replaces.
#include <benchmark/benchmark.h>

#include <string>

#include "routing/wildcard_pattern.h"

namespace {

void BM_AddressMask(benchmark::State& state) {
    const std::string url =
        "https://www.example.com/calendar/render?tab=mc&pli=1&eid=abcdefghijklmnopqrstuvwxyz0123";
    for (auto _ : state) {
        benchmark::DoNotOptimize(nimbix::FindMask(url, "example.*/calendar"));
        benchmark::DoNotOptimize(nimbix::FindMask(url, "https://mail.example."));
    }
}
BENCHMARK(BM_AddressMask);

void BM_FeedTags(benchmark::State& state) {
    std::string feed = "<?xml version=\"1.0\"?><feed><title>Inbox</title><fullcount>3</fullcount>";
    for (int i = 0; i < 20; ++i) {
        feed += "<entry><title>Message " + std::to_string(i) +
                "</title><summary>text</summary></entry>";
    }
    feed += "</feed>";
    for (auto _ : state) {
        std::string text = feed;
        nimbix::SearchReplace(text, "<*>", "", false, 999, false);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_FeedTags);

}  // namespace
