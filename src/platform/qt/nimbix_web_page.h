// The web page of every browser: the one gate all navigations pass (acceptNavigationRequest) and
// the script dialogs, both handed to the logic with the browser's tag.
#pragma once

#include <QWebEnginePage>

namespace nimbix {

class BrowserEvents;

class NimbixWebPage : public QWebEnginePage {
    Q_OBJECT
  public:
    NimbixWebPage(int tag, BrowserEvents& events, QWebEngineProfile* profile, QObject* parent);

    // True while the logic decides about a navigation of this page; a load started then must
    // wait until the decision has returned to the engine.
    bool DecidingNavigation() const { return deciding_; }

  signals:
    // A navigation to an "about:" address, which the browser shows itself.
    void aboutPageRequested(const QString& address);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;

  private:
    int tag_;
    BrowserEvents& events_;
    bool deciding_ = false;
};

}  // namespace nimbix
