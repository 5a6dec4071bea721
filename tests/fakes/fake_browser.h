// A browser that records what it was asked to do and reports a settable location.
#pragma once

#include <string>
#include <vector>

#include "ports/browser.h"

namespace nimbix::testing {

// The tag is what Tag returns; FakeWindow passes the service index as it.
class FakeBrowser : public Browser {
  public:
    explicit FakeBrowser(int tag) : tag_(tag) {}

    int Tag() const override { return tag_; }
    // Navigate and NavigatePost both append the URL to navigations and make it the location, so
    // HasDocument turns true after the first non-empty navigation.
    void Navigate(const std::string& url) override {
        navigations.push_back(url);
        location = url;
    }
    void NavigatePost(const std::string& url, const std::string& postData,
                      const std::string& headers) override {
        navigations.push_back(url);
        lastPostData = postData;
        lastHeaders = headers;
        location = url;
    }
    void Refresh() override { ++refreshes; }
    // History never moves: both directions report failure.
    bool GoBack() override { return false; }
    bool GoForward() override { return false; }
    void Stop() override {}
    std::string LocationURL() const override { return location; }
    bool Busy() const override { return busy; }
    bool HasDocument() const override { return !location.empty(); }
    void ReleaseEngine() override { ++releases; }
    // Records each call as "id=inline" or "id=none", in call order.
    void SetElementDisplay(const std::string& id, bool shown) override {
        elements.push_back(id + (shown ? "=inline" : "=none"));
    }

    // done runs at once, and only when documentHtml is set; with it empty the callback never runs,
    // as with a page that never answers.
    void ReadDocumentHtml(std::function<void(const std::string&)> done) override {
        if (!documentHtml.empty()) {
            done(documentHtml);
        }
    }

    void RunPageScript(const std::string& script,
                       std::function<void(const std::string&)> done) override {
        scripts.push_back(script);
        // The script is always recorded, but done runs only for a non-empty scriptResult.
        if (!scriptResult.empty()) {
            done(scriptResult);
        }
    }

    std::vector<std::string> scripts;
    std::string scriptResult;
    std::string documentHtml;
    std::vector<std::string> navigations;
    std::vector<std::string> elements;
    std::string location;
    std::string lastPostData;
    std::string lastHeaders;
    bool busy = false;
    int refreshes = 0;
    int releases = 0;

  private:
    int tag_;
};

}  // namespace nimbix::testing
