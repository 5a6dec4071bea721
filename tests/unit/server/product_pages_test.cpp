/*
 * Tests ProductPages, which answers settings, update and download requests, both through Handle
 * directly and over HTTP via HttpTransport. The settings page is rendered from a state report that
 * the client posts. The update record and the downloads come from the release folder given to the
 * constructor. Download names are checked so that only plain files directly inside that folder are
 * served.
 */
#include "server/product_pages.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/http_transport.h"
#include "server/settings_page.h"
#include "server/state_report.h"
#include "update/md5.h"

namespace nimbix::server {
namespace {

namespace fs = std::filesystem;

// Builds a bare request with only method, path and body set.
HttpRequest Request(const std::string& method, const std::string& path, std::string body = "") {
    HttpRequest r;
    r.method = method;
    r.path = path;
    r.body = std::move(body);
    return r;
}

// A three-service report where "-1" means true and "0" false. The captions carry "&" and markup
// for the escaping checks, and the text ends in a zero byte that the parser has to accept.
const std::string kReport =
    "&lang=English (United States)&langID=1033&Srv_Count=3&AutoStart=0"
    "&Name_0=Gmail&Caption_0=Mail & more&Start_0=-1&Enable_0=-1"
    "&Name_1=Maps&Caption_1=<b>Maps</b>&Start_1=0&Enable_1=0"
    "&Name_2=Settings&Caption_2=Nimbix&Start_2=-1&Enable_2=-1" +
    std::string(1, '\0');

TEST(StateReport, ParsedBackWithTheZeroByte) {
    StateReportData report;
    ASSERT_TRUE(ParseStateReport(kReport, report));
    ASSERT_EQ(report.services.size(), 3u);
    EXPECT_EQ(report.services[0].name, "Gmail");
    EXPECT_TRUE(report.services[0].start);
    EXPECT_FALSE(report.services[1].enabled);
    EXPECT_EQ(report.services[2].caption, "Nimbix");
    EXPECT_FALSE(report.autoStart);
    // A report without Srv_Count is rejected, and so is one that claims 999 services while listing
    // none.
    EXPECT_FALSE(ParseStateReport("&lang=x", report));
    EXPECT_FALSE(ParseStateReport("&Srv_Count=999", report));
}

TEST(SettingsPage, CarriesEveryElementAndCommandEscaped) {
    ProductPages pages("https://nimbix.example.org/", "");
    const HttpResponse page = pages.Handle(Request("POST", "/settings/v1.0/", kReport));
    EXPECT_EQ(page.status, 200);
    for (const char* id :
         {"on_0", "off_0", "st_on_0", "st_off_0", "on_1", "off_1", "st_on_1", "st_off_1", "on_2",
          "off_2", "st_on_2", "st_off_2", "on_AutoStart", "off_AutoStart"}) {
        EXPECT_NE(page.body.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
    }
    EXPECT_NE(page.body.find("<title>Nimbix Settings</title>"), std::string::npos);
    // Maps has Enable_1=0, so its "off" toggle is the one displayed.
    EXPECT_NE(page.body.find("id=\"off_1\" class=\"toggle off\" style=\"display:inline\""),
              std::string::npos);
    EXPECT_NE(page.body.find("cmd('Hide:Maps')"), std::string::npos);
    EXPECT_NE(page.body.find("&lt;b&gt;Maps&lt;/b&gt;"), std::string::npos)
        << "captions are escaped";
    EXPECT_EQ(page.body.find("<b>Maps"), std::string::npos);
    // A GET carries no report to render, so it only returns a hint page.
    EXPECT_NE(
        pages.Handle(Request("GET", "/settings/v1.0/")).body.find("Open this page from Nimbix"),
        std::string::npos);
    EXPECT_EQ(pages.Handle(Request("DELETE", "/settings/v1.0/")).status, 405);
    EXPECT_EQ(pages.Handle(Request("GET", "/nothing")).status, 404);
}

class ReleaseFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("nimbix-release-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "release");
        // A file beside the release folder, not inside it, used to check that downloads cannot
        // reach it.
        std::ofstream(folder_ / "secret.txt") << "outside";
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(ReleaseFolderTest, UpdateRecordAndDownloadsStayInsideTheFolder) {
    ProductPages pages("https://nimbix.example.org/", (folder_ / "release").string());
    // With no program file in the folder, the update page offers no command.
    EXPECT_EQ(pages.Handle(Request("GET", "/update/")).body.find("nx-cmd"), std::string::npos)
        << "no release: no offer";
    const std::string program(200000, 'p');
    std::ofstream(folder_ / "release" / "Nimbix", std::ios::binary) << program;
    std::ofstream(folder_ / "release" / "version.txt") << "ver. 5.0.1\n";
    // The record is the size, the MD5 of the contents, the download URL and the version text, each
    // followed by "|".
    const std::string record =
        "200000|" + MD5Text(program) + "|https://nimbix.example.org/download/Nimbix|ver. 5.0.1|";
    EXPECT_EQ(pages.UpdateRecord(), record);
    EXPECT_NE(
        pages.Handle(Request("GET", "/update/")).body.find("<title>#nx-cmd=nxUpExeData:" + record),
        std::string::npos);

    const HttpResponse download = pages.Handle(Request("GET", "/download/Nimbix"));
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, program);
    EXPECT_TRUE(download.rangesAllowed);
    // Parent steps, encoded slashes, dot names, empty names, subfolders and missing files all give
    // 404.
    for (const char* bad :
         {"/download/../secret.txt", "/download/..%2Fsecret.txt", "/download/.hidden", "/download/",
          "/download/sub/Nimbix", "/download/missing"}) {
        EXPECT_EQ(pages.Handle(Request("GET", bad)).status, 404) << bad;
    }
    fs::create_symlink(folder_ / "secret.txt", folder_ / "release" / "link");
    EXPECT_EQ(pages.Handle(Request("GET", "/download/link")).status, 404)
        << "links are not followed";
}

TEST_F(ReleaseFolderTest, DownloadsResumeAtAByteOffsetOverHttp) {
    const std::string program(150000, 'q');
    std::ofstream(folder_ / "release" / "Nimbix", std::ios::binary) << program;
    ProductPages pages("https://nimbix.example.org/", (folder_ / "release").string());
    HttpTransport transport(pages, TransportOptions{});
    std::string error;
    ASSERT_TRUE(transport.Start(error)) << error;
    httplib::Client client("127.0.0.1", transport.Port());
    auto whole = client.Get("/download/Nimbix");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->get_header_value("Content-Length"), "150000");
    // Resuming at byte 100000 of 150000 returns 206 with the remaining 50000 bytes.
    auto rest = client.Get("/download/Nimbix", {{"Range", "bytes=100000-"}});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    EXPECT_EQ(rest->body.size(), 50000u);
    auto missing = client.Get("/download/../secret.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // 2 << 20 is a 2 MiB body, which is answered with 413.
    auto big = client.Post("/settings/v1.0/", std::string(2 << 20, 'x'),
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413) << "oversized reports are refused";
}

}  // namespace
}  // namespace nimbix::server
