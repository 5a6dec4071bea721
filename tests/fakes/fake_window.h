// A main window without a display: pages and browsers are fakes, everything else is recorded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fake_browser.h"
#include "ports/window.h"

namespace nimbix::testing {

class FakeWindow : public WindowPort {
  public:
    // Each service browser is a FakeBrowser tagged with index and a page named "Tab" plus the
    // name; tab is that page's position in pageNames, so the first call gives tab 0. The window
    // owns the browsers, so they live as long as it does.
    Browser* CreateServiceBrowser(int index, const std::string& name, int& tab) override {
        browsers.push_back(std::make_unique<FakeBrowser>(index));
        pageNames.push_back("Tab" + name);
        tab = static_cast<int>(pageNames.size()) - 1;
        return browsers.back().get();
    }
    void ActivatePage(int tab) override { activePage = tab; }
    void SetApplicationTitle(const std::string& title) override { applicationTitle = title; }
    void SetWindowCaption(const std::string& text) override { caption = text; }
    // Keeps only the last text of each panel.
    void SetStatusText(int panel, const std::string& text) override { status[panel] = text; }
    // Counts the run, then runs the test's action, letting a test act each time the code under
    // test pumps events.
    void ProcessPendingEvents() override {
        ++pendingEventRuns;
        if (onProcessEvents) {
            onProcessEvents();
        }
    }
    // Every icon exists except names a test puts in missingIcons.
    bool HasServiceIcon(const std::string& name) const override {
        return missingIcons.count(name) == 0;
    }
    int BarWidth() const override { return barWidth; }
    ScreenPoint CursorPos() const override { return cursor; }
    ScreenPoint BarOrigin() const override { return barOrigin; }
    void ShowDebugButton() override { debugButtonShown = true; }
    // Only the last inBackground flag is kept, while every URL is recorded.
    void OpenInDefaultBrowser(const std::string& url, bool inBackground) override {
        opened.push_back(url);
        openedInBackground = inBackground;
    }
    bool IsCtrlDown() const override { return ctrlDown; }
    bool IsShiftDown() const override { return shiftDown; }
    void ShowBalloon(const std::string& header, const std::string& text, BalloonIcon,
                     int) override {
        balloons.push_back(header + ": " + text);
    }
    // Records the text and returns messageBoxAnswer, 1 by default, whatever buttons were asked
    // for.
    int ShowMessageBox(const std::string& text, int) override {
        messageBoxes.push_back(text);
        return messageBoxAnswer;
    }
    // shown is what IsShownNormally reports, so showing and hiding switch it; showCount and
    // hideCount count every call, repeated ones included.
    void ShowMainWindow() override {
        shown = true;
        ++showCount;
    }
    void HideToTray() override {
        shown = false;
        ++hideCount;
    }
    void ActivateTrayIcon() override { trayActive = true; }
    void SetTrayAnimated(bool animated) override { trayAnimated = animated; }
    bool IsShownNormally() const override { return shown; }
    void CloseMainWindow() override { ++closeRequests; }
    void TrimWorkingSet() override { ++trims; }

    // Looks up by creation order in browsers, which equals the service index only when browsers
    // were created in index order; at() throws std::out_of_range past the end.
    FakeBrowser& BrowserOf(int index) { return *browsers.at(static_cast<std::size_t>(index)); }

    std::vector<std::unique_ptr<FakeBrowser>> browsers;
    std::vector<std::string> pageNames;
    int activePage = -1;
    std::string applicationTitle;
    std::string caption;
    std::map<int, std::string> status;
    int pendingEventRuns = 0;
    std::function<void()> onProcessEvents;
    std::set<std::string> missingIcons;
    int barWidth = 2000;
    ScreenPoint cursor;
    ScreenPoint barOrigin;
    bool debugButtonShown = false;
    std::vector<std::string> opened;
    bool openedInBackground = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    std::vector<std::string> balloons;
    std::vector<std::string> messageBoxes;
    int messageBoxAnswer = 1;
    bool shown = false;
    int showCount = 0;
    int hideCount = 0;
    bool trayActive = false;
    bool trayAnimated = false;
    int closeRequests = 0;
    int trims = 0;
};

}  // namespace nimbix::testing
