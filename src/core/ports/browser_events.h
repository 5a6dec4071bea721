// The events every browser reports, each with the sending browser's tag. The Qt browser adapter
// calls them on the UI thread, one at a time.
#pragma once

#include <string>

namespace nimbix {

// Where a page's request for a new window goes.
enum class NewWindowTarget {
    kRefused,         // cancelled (handed elsewhere, or to nobody)
    kEngineDefault,   // left to the engine, which opens no window of its own here
    kGeneralBrowser,  // adopted by the general browser, whose page becomes the active one
    kPopup,           // adopted by a fresh browser of the popup window
};

class BrowserEvents {
  public:
    virtual ~BrowserEvents() = default;

    // Before any request leaves; true cancels the navigation. Frames report topLevel false.
    virtual bool wwwBeforeNavigate2(int tag, const std::string& url, bool topLevel) = 0;
    virtual NewWindowTarget wwwNewWindow3(int tag, const std::string& url) = 0;
    virtual void wwwDocumentComplete(int tag, const std::string& url) = 0;
    // A script closes the window: true when it may (only the popup's may).
    virtual bool wwwWindowClosing(int tag) = 0;
    // A script asks for a window size.
    virtual void wwwWindowSetSize(int tag, int width, int height) = 0;
    virtual void wwwTitleChange(int tag, const std::string& title) = 0;
    virtual void wwwProgressChange(int tag, int progress, int progressMax) = 0;
    virtual void wwwStatusTextChange(int tag, const std::string& text) = 0;
    // command 1: forward, 2: back.
    virtual void wwwCommandStateChange(int tag, int command, bool enabled) = 0;
    // A failed navigation; true keeps the engine's own error page away.
    virtual bool wwwNavigateError(int tag, const std::string& url, int statusCode) = 0;
    // A script's alert (kMbOk) or confirm (kMbOkCancel): the answer the script gets.
    virtual int wwwShowMessage(int tag, const std::string& text, int type) = 0;
    // A mouse button pressed inside a page: 0 left, 1 right, 2 middle.
    virtual void wwwClick(int tag, int button) = 0;
    // A server asks for credentials: true with `user` and `password` filled to answer, false to
    // refuse. The password is the plain one: the caller wipes it after use.
    virtual bool wwwAuthenticate(int tag, const std::string& url, std::string& user,
                                 std::string& password) {
        (void)tag, (void)url, (void)user, (void)password;
        return false;
    }
};

}  // namespace nimbix
