// A browser on QtWebEngine. "about:" pages are shown natively without the engine, and the
// engine's view is made on the first real navigation and given back by ReleaseEngine, so only
// services that were opened cost engine memory. All views share one profile.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QWebEngineView>
#include <QWidget>
#include <functional>

#include "ports/browser.h"
#include "ports/browser_events.h"

class QWebEngineProfile;

namespace nimbix {

class BrowserEvents;
class NimbixWebPage;

class QtBrowser : public QWidget, public Browser {
    Q_OBJECT
  public:
    QtBrowser(int tag, QWebEngineProfile* profile, BrowserEvents& events, QWidget* parent);
    ~QtBrowser() override;

    int Tag() const override { return tag_; }
    void Navigate(const std::string& url) override;
    void NavigatePost(const std::string& url, const std::string& postData,
                      const std::string& headers) override;
    void Refresh() override;
    bool GoBack() override;
    bool GoForward() override;
    void Stop() override;
    std::string LocationURL() const override;
    bool Busy() const override;
    bool HasDocument() const override;
    void ReleaseEngine() override;
    void SetElementDisplay(const std::string& elementId, bool shown) override;
    void ReadDocumentHtml(std::function<void(const std::string& html)> done) override;
    void RunPageScript(const std::string& script,
                       std::function<void(const std::string& result)> done) override;

    // The engine's view, or nullptr while none exists.
    QWebEngineView* view() const { return view_; }
    bool HasEngine() const { return view_ != nullptr; }
    // The engine's page, its view made first when there is none (for a new window to open in).
    QWebEnginePage* EnginePage();

    // Where a new window that the logic keeps inside the program opens: the page that adopts it,
    // or nullptr to refuse it.
    std::function<QWebEnginePage*(NewWindowTarget)> adoptWindow = [](NewWindowTarget) {
        return static_cast<QWebEnginePage*>(nullptr);
    };

  protected:
    // Mouse presses inside the page, for the click event.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowAbout(const QString& address);
    QWebEngineView* EnsureView();
    void ReportHistoryState();
    // Runs `load` later when the engine is waiting for a navigation decision of this browser.
    bool DeferWhileDeciding(std::function<void()> load);

    int tag_;
    QWebEngineProfile* profile_;
    BrowserEvents& events_;
    QStackedLayout* stack_;
    QLabel* aboutPage_;
    QPointer<QWebEngineView> view_;
    bool showingAbout_ = true;
    bool busy_ = false;
    QString aboutAddress_ = QStringLiteral("about:blank");
};

}  // namespace nimbix
