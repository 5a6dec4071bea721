/*
 * Drives SelfUpdate through fakes for the window, settings store, clock, processes, HTTP,
 * signature check and window thread. The tests cover the chain from requesting the update page, to
 * storing an announced record in the "UpExe" settings section, to starting the background download
 * thread, to installing a waiting "NewVersion" file. The fixture writes a 120000-byte file named
 * Nimbix as the running program, so announced sizes can be compared with it. Its callbacks log
 * "save", "unload" and "end" into the process log, so the order of the install steps can be
 * checked. Tests that start a download poll until the thread stops running.
 */
#include "update/self_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "catalog/service_table.h"
#include "fake_browser.h"
#include "fake_clock.h"
#include "fake_file_system.h"
#include "fake_process_ops.h"
#include "fake_update_ports.h"
#include "fake_window.h"
#include "temp_folder.h"
#include "update/md5.h"

namespace nimbix {
namespace {

constexpr int kExecutableSize = 120000;
// This is what BuildVersion reports, so a record carrying it together with kExecutableSize
// describes the running program.
const std::string kVersion = "ver. 16.12.15";
// A well-formed 32-character lower-case digest that matches no data used in this file.
const std::string kDigest = "0123456789abcdef0123456789abcdef";

class SelfUpdateTest : public ::testing::Test {
  protected:
    SelfUpdateTest() {
        // The running program's file; the tests expect StoreUpdateInfo and StartUpdateDownload to
        // compare announced sizes with its 120000 bytes.
        folder.Write("Nimbix", std::string(kExecutableSize, 'x'));
        hosts.ProductRootAddress = "https://nimbix.example.org/";
        // UpdateBrowser and BuildVersion are replaceable callbacks; the last three only append to
        // process.log, so ClickInstallsAWaitingNewVersion can check their order against the
        // "start" entry the fake process adds.
        update.UpdateBrowser = [this] { return &browser; };
        update.BuildVersion = [] { return kVersion; };
        update.SaveServiceSettings = [this] { process.log.push_back("save"); };
        update.UnloadAllServices = [this] { process.log.push_back("unload"); };
        update.EndProcess = [this] { process.log.push_back("end"); };
    }

    // Builds "size|digest|url|version|" with the URL under the current root; the trailing bar
    // closes the last field.
    std::string Record(int size, const std::string& version = "ver. 17.1.1") const {
        return std::to_string(size) + "|" + kDigest + "|" + hosts.ProductRootAddress +
               "download/Nimbix|" + version + "|";
    }
    // The "-" default tells a deleted key apart from any stored value.
    std::string Stored(const char* key) const { return RegIni.ReadString("UpExe", key, "-"); }
    std::string NewVersion() const { return folder.Path("NewVersion"); }
    void WaitForThread() {
        // Polls until there is no thread or the current one has stopped, so no download outlives
        // the test's fakes.
        while (update.UpdateThread() != nullptr && update.UpdateThread()->Running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testing::TempFolder folder;
    testing::FakeFileSystem fs;
    testing::FakeWindow window;
    testing::FakeClock clock;
    testing::FakeProcessOps process;
    testing::FakeHttpClient http;
    testing::FakeReleaseSignature signature;
    testing::InlineUiThread ui;
    testing::FakeBrowser browser{kUpdateBrowserIndex};
    // Members are built in declaration order, so every port, settings and path object exists
    // before update, which is declared last and takes them all.
    IniStore RegIni{fs, folder.Path("setting.ini")};
    HostSettings hosts;
    // Tests reassign commandLine and paths after update is built and expect the new values to take
    // effect.
    CommandLine commandLine{std::vector<std::string>{"Nimbix"}};
    CorePaths paths{folder.Path("Nimbix"), folder.Path()};
    SelfUpdate update{SelfUpdatePorts{window, RegIni, clock, process, http, signature, ui}, hosts,
                      commandLine, paths};
};

TEST_F(SelfUpdateTest, StoresAnAnnouncedVersion) {
    // The record is kept under "UpExe" as four separate keys: Size, MD5, URL and Up_Ver.
    update.StoreUpdateInfo(Record(200000));
    EXPECT_EQ(Stored("Size"), "200000");
    EXPECT_EQ(Stored("MD5"), kDigest);
    EXPECT_EQ(Stored("URL"), "https://nimbix.example.org/download/Nimbix");
    EXPECT_EQ(Stored("Up_Ver"), "ver. 17.1.1");

    // Dropping the final bar leaves the version field unclosed, so the record is malformed.
    update.StoreUpdateInfo(Record(200000).substr(0, Record(200000).size() - 1));
    EXPECT_EQ(Stored("Size"), "-") << "a malformed announcement forgets the pending update";
    EXPECT_EQ(Stored("MD5"), kDigest) << "only Size is deleted";
}

TEST_F(SelfUpdateTest, TheRunningVersionIsNotStored) {
    // Same size and same version as the running program, so nothing is stored.
    update.StoreUpdateInfo(Record(kExecutableSize, kVersion));
    EXPECT_EQ(Stored("Size"), "-");
    update.StoreUpdateInfo(Record(kExecutableSize, ""));
    EXPECT_EQ(Stored("Size"), "-") << "an empty version counts as the running one";
    update.StoreUpdateInfo(Record(kExecutableSize, "ver. 17.1.1"));
    EXPECT_EQ(Stored("Size"), std::to_string(kExecutableSize)) << "same size, other version";
    update.StoreUpdateInfo(Record(kExecutableSize + 1, kVersion));
    EXPECT_EQ(Stored("Size"), std::to_string(kExecutableSize + 1)) << "other size";
}

TEST_F(SelfUpdateTest, NoUpdateAloneBlocksStoringAndDownloading) {
    // A pending update is stored first, so the test can see whether the newer record replaces it.
    RegIni.WriteString("UpExe", "Size", "200000");
    RegIni.WriteString("UpExe", "MD5", kDigest);
    RegIni.WriteString("UpExe", "URL", "https://nimbix.example.org/download/Nimbix");
    commandLine = CommandLine(std::vector<std::string>{"Nimbix", "/noupdate"});
    update.StoreUpdateInfo(Record(300000));
    EXPECT_EQ(Stored("Size"), "200000");
    // With /noupdate, the stored size of 200000 does not start a thread either.
    update.StartUpdateDownload();
    EXPECT_EQ(update.UpdateThread(), nullptr);

    // Adding /silence lifts the block on storing.
    commandLine = CommandLine(std::vector<std::string>{"Nimbix", "/noupdate", "/silence"});
    update.StoreUpdateInfo(Record(300000));
    EXPECT_EQ(Stored("Size"), "300000");
}

TEST_F(SelfUpdateTest, UpdatesOffWithAReason) {
    struct Case {
        std::string root;
        bool hasKey;
        std::string dataFolder;
        std::string reasonPart;
    };
    // Each case turns off exactly one condition: a plain http root, no release key, or a data
    // folder other than the writable temp folder. All three fields are set again for every case,
    // so the previous case's change does not carry over.
    const Case cases[] = {
        {"http://nimbix.example.org/", true, folder.Path(), "not an https address"},
        {"https://nimbix.example.org/", false, folder.Path(), "no release key"},
        {"https://nimbix.example.org/", true, "/home/u/.config/nimbix", "not writable"},
    };
    for (const Case& c : cases) {
        hosts.ProductRootAddress = c.root;
        signature.hasKey = c.hasKey;
        paths.dataFolder = c.dataFolder;
        // A fresh SelfUpdate is built for each case from that case's settings; its UpdateBrowser
        // points at the shared fake browser, so the test can check that nothing is navigated.
        SelfUpdate off(SelfUpdatePorts{window, RegIni, clock, process, http, signature, ui}, hosts,
                       commandLine, paths);
        off.UpdateBrowser = [this] { return &browser; };
        off.RequestUpdateInfo();
        // The reason is expected in status panel 1.
        EXPECT_NE(window.status[1].find(c.reasonPart), std::string::npos) << window.status[1];
        EXPECT_TRUE(browser.navigations.empty());
        // The URL lies under this case's own root, so the refusal comes from updates being off,
        // not from the address.
        off.StoreUpdateInfo(std::to_string(200000) + "|" + kDigest + "|" + c.root + "x|v|");
        EXPECT_EQ(Stored("Size"), "-");
    }
}

TEST_F(SelfUpdateTest, RequestsTheTimeStampedPageOnceUnlessShiftIsHeld) {
    update.RequestUpdateInfo();
    ASSERT_EQ(browser.navigations.size(), 1U);
    const std::string address = browser.navigations[0];
    // The expected form is the update page with "?Now=", then the stamp, then a final '&'.
    const std::string page = "https://nimbix.example.org/update/?Now=";
    ASSERT_EQ(address.rfind(page, 0), 0U) << address;
    EXPECT_EQ(address.back(), '&');
    // Strips the page prefix and the trailing '&'; for a 20-character stamp, address.size() -
    // page.size() - 1 = 20.
    const std::string stamp = address.substr(page.size(), address.size() - page.size() - 1);
    EXPECT_EQ(stamp, UpdateTimeStamp(clock.now));
    // The stamp from the fake clock must contain no colon or space and must contain an underscore.
    EXPECT_EQ(stamp.find_first_of(": "), std::string::npos) << stamp;
    EXPECT_NE(stamp.find('_'), std::string::npos) << stamp;

    // When the browser already shows the page, no second navigation happens; holding Shift forces
    // one.
    browser.location = address;
    update.RequestUpdateInfo();
    EXPECT_EQ(browser.navigations.size(), 1U) << "already on the update page";
    window.shiftDown = true;
    update.RequestUpdateInfo();
    EXPECT_EQ(browser.navigations.size(), 2U);
}

TEST_F(SelfUpdateTest, StartUpdateDownloadDecisions) {
    // Writes only Size and Up_Ver; MD5 and URL are added separately below.
    auto store = [&](int size, const std::string& version) {
        RegIni.WriteString("UpExe", "Size", std::to_string(size));
        RegIni.WriteString("UpExe", "Up_Ver", version);
    };
    update.StartUpdateDownload();
    EXPECT_EQ(update.UpdateThread(), nullptr) << "nothing pending";

    // Size and version both match the running program.
    store(kExecutableSize, kVersion);
    update.StartUpdateDownload();
    EXPECT_EQ(update.UpdateThread(), nullptr);
    EXPECT_EQ(Stored("Size"), "-") << "the pending file is the running program";

    store(200000, "ver. 17.1.1");
    // The fake process reports NewVersion as present.
    process.files.insert(NewVersion());
    update.StartUpdateDownload();
    EXPECT_EQ(update.UpdateThread(), nullptr);
    EXPECT_EQ(Stored("Size"), "-") << "a verified file already waits";
    process.files.clear();

    store(200000, "ver. 17.1.1");
    // The record is now complete, so a thread starts. No resource is registered for this URL in
    // the fake HTTP client, so the length check fails and the stored size is cleared.
    RegIni.WriteString("UpExe", "MD5", kDigest);
    RegIni.WriteString("UpExe", "URL", "https://nimbix.example.org/download/Nimbix");
    update.StartUpdateDownload();
    ASSERT_NE(update.UpdateThread(), nullptr);
    WaitForThread();
    // The thread object stays reachable after it stops, so its expected size and digest can still
    // be read.
    const TUpExe* first = update.UpdateThread();
    EXPECT_EQ(first->ExpectedSize, 200000);
    EXPECT_EQ(first->ExpectedMD5, kDigest);
    EXPECT_EQ(http.lengthRequests, 1);
    EXPECT_EQ(Stored("Size"), "-") << "the server knows no such file: a size mismatch";

    // The first thread has ended but still exists, and the second call must start a new download
    // anyway.
    store(200000, "ver. 17.1.1");
    update.StartUpdateDownload();
    WaitForThread();
    EXPECT_EQ(http.lengthRequests, 2) << "an ended thread does not block the next download";
}

TEST_F(SelfUpdateTest, OneDownloadAtATime) {
    // The first thread is held on its n-th call of the window thread: during the transfer, and
    // in the check after the whole file has arrived (done, still running).
    for (const int holdAt : {1, 2}) {
        SCOPED_TRACE(holdAt);
        const std::string body(holdAt == 1 ? 200000 : 1024, 'a');
        const std::string url = "https://nimbix.example.org/download/Nimbix";
        http.resources[url].body = body;
        http.resources[url + ".sig"].body = signature.validSignature;
        http.lengthRequests = 0;
        RegIni.WriteString("UpExe", "Size", std::to_string(body.size()));
        // The real digest and a valid signature let the released thread finish as verified.
        RegIni.WriteString("UpExe", "MD5", MD5Hex(MD5Buffer(body.data(), body.size())));
        RegIni.WriteString("UpExe", "URL", url);
        // Removes the files left by the previous iteration, so this one downloads again instead of
        // finding a finished file.
        std::filesystem::remove(folder.Path("NewVersion"));
        std::filesystem::remove(folder.Path("NewVersion.tmp"));

        class HoldingUi : public UiThread {
          public:
            explicit HoldingUi(int holdAt) : holdAt_(holdAt) {}
            // The n-th post blocks the worker thread until release is set, then runs the call
            // inline; all other posts run at once.
            void Post(std::function<void()> call) override {
                if (++posts == holdAt_) {
                    held = true;
                    while (!release) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
                call();
            }
            // These are atomic because the worker thread writes them while the test thread reads
            // them.
            std::atomic<int> posts{0};
            std::atomic<bool> held{false};
            std::atomic<bool> release{false};

          private:
            const int holdAt_;
        } holding(holdAt);
        SelfUpdate held(SelfUpdatePorts{window, RegIni, clock, process, http, signature, holding},
                        hosts, commandLine, paths);
        held.BuildVersion = [] { return kVersion; };
        held.StartUpdateDownload();
        // Waits until the worker is parked inside Post.
        while (!holding.held) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const TUpExe* first = held.UpdateThread();
        // Parked on the first post, the download is not yet done; on the second, Done is already
        // set while Running is still true.
        EXPECT_EQ(first->Done.load(), holdAt == 2);
        // A second start while the first download runs must keep the same thread and must not send
        // a second length request.
        held.StartUpdateDownload();
        EXPECT_EQ(held.UpdateThread(), first) << "a thread at work is not replaced";
        EXPECT_EQ(http.lengthRequests, 1);
        holding.release = true;
        // Verified is read only after Running has cleared.
        while (first->Running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(first->Verified);
    }
}

TEST_F(SelfUpdateTest, VersionPanelClick) {
    // With these arguments, x = 700 still falls in panel 1 and 701 falls in the version panel.
    update.StatusMouseUp(700, 800, 100);
    EXPECT_TRUE(browser.navigations.empty()) << "panel 1: nothing happens";
    EXPECT_TRUE(window.balloons.empty());

    // Without a stored Size, the click requests the update page and reports that there is no new
    // version.
    update.StatusMouseUp(701, 800, 100);
    EXPECT_EQ(browser.navigations.size(), 1U);
    EXPECT_EQ(window.balloons, std::vector<std::string>{"Check update complete.: No new version."});

    RegIni.WriteString("UpExe", "Size", "200000");
    // A stored Size makes the click announce and start a download; the wait keeps the thread from
    // outliving the test.
    update.StatusMouseUp(790, 800, 100);
    ASSERT_EQ(window.balloons.size(), 2U);
    EXPECT_EQ(window.balloons[1], "Download new version.: Please wait.");
    WaitForThread();
}

TEST_F(SelfUpdateTest, ClickInstallsAWaitingNewVersion) {
    // With NewVersion present, the click installs it instead of checking.
    process.files.insert(NewVersion());
    update.StatusMouseUp(790, 800, 100);
    EXPECT_EQ(window.hideCount, 1);
    EXPECT_EQ(window.balloons,
              std::vector<std::string>{"Nimbix updated: Please wait a few seconds..."});
    // Settings are saved and services unloaded before the new file starts, and the process ends
    // last, after the 3000 ms pause recorded in sleptMs.
    EXPECT_EQ(process.log,
              (std::vector<std::string>{"save", "unload", "start " + NewVersion(), "end"}));
    EXPECT_EQ(process.sleptMs, 3000);
}

}  // namespace
}  // namespace nimbix
