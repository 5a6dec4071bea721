#include "popup/popup_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_browser.h"

namespace nimbix {
namespace {

class FakePopup : public PopupPort {
  public:
    Browser* RecreateBrowser() override {
        browser = std::make_unique<testing::FakeBrowser>(kPopupBrowserIndex);
        ++browsersMade;
        return browser.get();
    }
    Browser* CurrentBrowser() override { return browser.get(); }
    int MainWindowWidth() const override { return 1200; }
    int MainWindowHeight() const override { return 900; }
    int BarHeight() const override { return 59; }
    void SetWindowSize(int w, int h) override {
        width = w < 0 ? width : w;
        height = h < 0 ? height : h;
    }
    int WindowHeight() const override { return height; }
    void SetClientSize(int w, int h) override {
        width = w;
        height = h;
    }
    void BringUp(bool show, bool stayOnTop) override {
        shown = shown || show;
        onTop = stayOnTop;
    }
    void FocusPage() override {}
    void FitBrowser() override {}
    void Hide() override { shown = false; }
    void ActivateMainWindow() override {}
    void SetCaption(const std::string& c) override { caption = c; }
    void StartHideTimer() override { timer = true; }
    void StopHideTimer() override { timer = false; }
    bool HideTimerRunning() const override { return timer; }
    void ClickShareButton() override { ++shareClicks; }

    std::unique_ptr<testing::FakeBrowser> browser;
    int browsersMade = 0, width = 0, height = 0, shareClicks = 0;
    bool shown = false, onTop = false, timer = false;
    std::string caption;
};

class PopupWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hosts.SharePagePrefix = "https://plus.example.com/share?url=";
        hosts.ProductSiteAddress = "http://nimbix.example.org/";
        popup.IsIgnoredUrl = [this](const std::string& url) {
            return url.find("/blocked") != std::string::npos;
        };
        popup.OpenExternally = [this](const std::string& url) {
            handedOut.push_back(url);
            return true;
        };
    }
    HostSettings hosts;
    FakePopup port;
    PopupWindow popup{port, hosts};
    std::vector<std::string> handedOut;
};

TEST_F(PopupWindowTest, ShownOnTheFirstRealNavigationAndSizedByItsFirstDocument) {
    popup.PrepareBrowser();
    EXPECT_EQ(port.width, 1200 - 150);
    EXPECT_EQ(port.height, 900 - 59 - 100);
    EXPECT_FALSE(popup.wwwBeforeNavigate2(kPopupBrowserIndex, "about:blank", true));
    EXPECT_FALSE(port.shown) << "about:blank shows nothing";
    EXPECT_FALSE(popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/event", true));
    EXPECT_TRUE(port.shown);
    EXPECT_TRUE(port.onTop);
    popup.wwwDocumentComplete(kPopupBrowserIndex, "https://x.example/event");
    EXPECT_EQ(port.height, 900 - 59 - 100 + 30);
    EXPECT_FALSE(port.onTop);
    popup.wwwDocumentComplete(kPopupBrowserIndex, "https://x.example/event");
    EXPECT_EQ(port.height, 900 - 59 - 100 + 30) << "only the first document grows it";
    // A link followed later puts it on top again.
    popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/next", true);
    EXPECT_TRUE(port.onTop);
    popup.wwwWindowSetSize(kPopupBrowserIndex, 400, 300);
    EXPECT_EQ(port.width, 400);
    EXPECT_EQ(port.height, 300);
}

TEST_F(PopupWindowTest, ClosingHidesAndTheTimerBlanks) {
    popup.PrepareBrowser();
    popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/event", true);
    EXPECT_FALSE(popup.FormCloseQuery());
    EXPECT_FALSE(port.shown);
    EXPECT_TRUE(port.timer);
    // While the timer runs, navigations do not show the window.
    popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/late", true);
    EXPECT_FALSE(port.shown);
    popup.TimerHideTimer();
    EXPECT_EQ(port.browser->location, "about:blank");
    EXPECT_FALSE(port.timer);
    // Refused addresses hide it; windows from inside go to the default browser.
    popup.PrepareBrowser();
    popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/a", true);
    EXPECT_TRUE(popup.wwwBeforeNavigate2(kPopupBrowserIndex, "https://x.example/blocked", true));
    EXPECT_FALSE(port.shown);
    EXPECT_EQ(popup.wwwNewWindow3(kPopupBrowserIndex, "https://y.example/"),
              NewWindowTarget::kRefused);
    EXPECT_EQ(handedOut, std::vector<std::string>{"https://y.example/"});
    EXPECT_EQ(port.browsersMade, 2);
}

TEST_F(PopupWindowTest, ShareAction) {
    popup.GooglePlusExecute();
    EXPECT_EQ(port.width, 500);
    EXPECT_EQ(port.height, 350);
    EXPECT_EQ(port.browser->location,
              "https://plus.example.com/share?url=http%3A%2F%2Fnimbix.example.org%2F");
    popup.wwwDocumentComplete(kPopupBrowserIndex, port.browser->location);
    EXPECT_EQ(port.shareClicks, 1);
    popup.wwwDocumentComplete(kPopupBrowserIndex, "https://other.example/");
    EXPECT_EQ(port.shareClicks, 1);
    EXPECT_EQ(ShareTarget("http://a.b/c"), "http%3A%2F%2Fa.b%2Fc%2F");
}

}  // namespace
}  // namespace nimbix
