// One browser of the program: a service's, the general one, the hidden one or the popup's.
// Navigation is asynchronous; its course comes back as events (see browser_events.h).
#pragma once

#include <functional>
#include <string>

namespace nimbix {

class Browser {
  public:
    virtual ~Browser() = default;

    // The record index this browser reports with: a service index, -1 for the general browser,
    // -2 for the hidden one.
    virtual int Tag() const = 0;

    // "about:" followed by markup shows that markup as the page, without the web engine.
    virtual void Navigate(const std::string& url) = 0;
    virtual void NavigatePost(const std::string& url, const std::string& postData,
                              const std::string& headers) = 0;
    virtual void Refresh() = 0;
    // Return false when there is no history in that direction.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Stop() = 0;

    virtual std::string LocationURL() const = 0;
    virtual bool Busy() const = 0;
    virtual bool HasDocument() const = 0;

    // Gives the web engine's view and its memory back; the next real navigation makes a new one.
    virtual void ReleaseEngine() = 0;

    // Shows ("inline") or hides ("none") the document element with that id; nothing happens
    // without a document or element.
    virtual void SetElementDisplay(const std::string& elementId, bool shown) = 0;
    // The inner HTML of the document element, handed to `done` when read (reads are
    // asynchronous); nothing is handed over for a page that cannot be read.
    virtual void ReadDocumentHtml(std::function<void(const std::string& html)> done) = 0;
    // Runs a script in the top document, apart from the page's own scripts; its result (a text)
    // reaches `done`, nothing when there is no document or the script fails.
    virtual void RunPageScript(const std::string& script,
                               std::function<void(const std::string& result)> done) = 0;
};

}  // namespace nimbix
