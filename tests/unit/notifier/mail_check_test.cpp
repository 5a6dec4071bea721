#include "notifier/mail_check.h"

#include <gtest/gtest.h>

#include <ctime>

#include "fake_clock.h"
#include "notifier/feed_count.h"

namespace nimbix {
namespace {

using std::chrono::seconds;

TimePoint LocalTime(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 15;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Ticks once a second from `start`, requesting as the tick does; returns the request times.
std::vector<TimePoint> Requests(TimePoint start, TimePoint mark, int ticks) {
    std::vector<TimePoint> requests;
    for (int i = 0; i < ticks; ++i) {
        const TimePoint now = start + seconds(i);
        if (IsFeedRequestDue(now, mark)) {
            requests.push_back(now);
            mark = now - seconds(30);
        }
    }
    return requests;
}

TEST(FeedSchedule, CasesOfTheSchedule) {
    // A request at 12:00:00: the next at 12:00:30, not at 12:00:29.
    EXPECT_EQ(Requests(LocalTime(12, 0, 0) + seconds(1), LocalTime(12, 0, 0) - seconds(30), 31),
              std::vector<TimePoint>{LocalTime(12, 0, 30)});
    // A request at 12:00:02 (brought forward): the next at 12:01:00.
    EXPECT_EQ(Requests(LocalTime(12, 0, 3), LocalTime(12, 0, 2) - seconds(30), 58),
              std::vector<TimePoint>{LocalTime(12, 1, 0)});
    // A mark 5 s ahead: not due for 4 ticks, due at the fifth.
    const TimePoint now = LocalTime(12, 0, 10);
    EXPECT_EQ(Requests(now + seconds(1), now + seconds(5), 6),
              std::vector<TimePoint>{now + seconds(5)});
    // A mark 100 s ahead (the window went to the tray): the next tick.
    EXPECT_EQ(Requests(now + seconds(1), now + seconds(100), 1),
              std::vector<TimePoint>{now + seconds(1)});
}

TEST(FeedCount, BothFeedFormsAndPagesWithoutANumber) {
    const struct {
        const char* page;
        bool isFeed;
        int count;
    } cases[] = {
        {"<?xml version=\"1.0\"?><feed><title>Inbox</title><tagline>New</tagline>"
         "<fullcount>3</fullcount><entry><title>Hi</title></entry></feed>",
         true, 3},
        {"<head></head><body><pre><span>&lt;feed&gt;</span><span>&lt;fullcount&gt;</span>12"
         "<span>&lt;/fullcount&gt;</span><span>&lt;entry&gt;x&lt;/entry&gt;</span></pre></body>",
         true, 12},
        {"<feed><fullcount>0</fullcount></feed>", true, 0},
        {"<feed><fullcount></fullcount></feed>", true, -1},
        {"<feed><fullcount>many</fullcount></feed>", true, -1},
        {"<html><title>Sign in</title></html>", false, -1},
    };
    for (const auto& c : cases) {
        const FeedRead read = ReadFeedCount(c.page);
        EXPECT_EQ(read.isFeed, c.isFeed) << c.page;
        EXPECT_EQ(read.count, c.count) << c.page;
    }
}

class ScriptedRandom : public Random {
  public:
    std::vector<double> values;
    std::size_t next = 0;
    double Next() override { return next < values.size() ? values[next++] : 0.9; }
};

TEST(MailCheckTick, StepsInOrder) {
    ServiceTable Srv;
    ProgramState state;
    testing::FakeClock clock;
    clock.now = LocalTime(12, 0, 0);
    ScriptedRandom random;
    MailCheck check(Srv, state, clock, random, "https://mail.example.com",
                    "http://nimbix.example.org/");
    std::vector<std::string> calls;
    check.RequestUpdateInfo = [&] { calls.push_back("update info"); };
    check.StartUpdateDownload = [&] { calls.push_back("download"); };
    check.AutofillOrPrepareCompose = [&](int i) {
        calls.push_back("autofill " + std::to_string(i));
    };
    check.IsAccountValid = [] { return true; };
    check.NavigateHiddenBrowser = [&](const std::string& url) { calls.push_back("hidden " + url); };
    check.ReadHiddenBrowserPage = [&] { calls.push_back("read"); };
    check.RoutingTick = [&] { calls.push_back("routing"); };
    check.CloseMainWindow = [&] { calls.push_back("close"); };
    check.SetTrayAnimated = [&](bool on) { calls.push_back(on ? "animate" : "rest"); };

    state.MailCheckMark = clock.now;  // due now
    state.QuitRequested = true;
    random.values = {0.001, 0.2, 0.001};
    check.TimerUpdateTimer(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"update info", "autofill 2",
                                               "hidden https://mail.example.com/mail/feed/atom",
                                               "routing", "close"}));
    EXPECT_EQ(state.MailCheckMark, clock.now - seconds(30));

    calls.clear();
    state.QuitRequested = false;
    random.values = {0.001, 0.7, 0.001};
    random.next = 0;
    clock.Advance(std::chrono::milliseconds(1000));
    check.TimerUpdateTimer(-1);
    EXPECT_EQ(calls, (std::vector<std::string>{"download", "read", "routing"}))
        << "no active service: no sign-in step";

    calls.clear();
    check.OnFeedPageText("<fullcount>4</fullcount>");
    EXPECT_EQ(calls, (std::vector<std::string>{"animate", "hidden about:blank"}));
    calls.clear();
    check.OnFeedPageText("<fullcount>x</fullcount>");
    EXPECT_EQ(calls, (std::vector<std::string>{"rest", "hidden about:blank"}));
    calls.clear();
    check.OnFeedPageText("<title>Sign in</title>");
    EXPECT_TRUE(calls.empty()) << "not a feed: nothing changes";
    EXPECT_NE(check.ComposeAddress().find("/mail/?view=cm&fs=1&tf=1&su=&to=&fs=1&body=%0A"),
              std::string::npos);
}

}  // namespace
}  // namespace nimbix
