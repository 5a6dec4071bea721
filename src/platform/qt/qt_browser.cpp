/*
 * Drives one browser as a widget whose stacked layout shows either a label for "about:" pages or,
 * once made, a QWebEngineView with a NimbixWebPage. The fields showingAbout_, busy_ and
 * aboutAddress_ decide which side is current and what Busy, LocationURL and HasDocument report.
 * Engine signals are forwarded to BrowserEvents with the browser's tag. Loads asked for while the
 * page is still deciding a navigation are retried from the event loop.
 */
#include "platform/qt/qt_browser.h"

#include <QAuthenticator>
#include <QChildEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>

#include "accounts/secure_wipe.h"
#include "platform/qt/nimbix_web_page.h"
#include "ports/browser_events.h"
#include "routing/page_scripts.h"

namespace nimbix {

namespace {

std::string ToStd(const QString& s) {
    return s.toStdString();
}

}  // namespace

QtBrowser::QtBrowser(int tag, QWebEngineProfile* profile, BrowserEvents& events, QWidget* parent)
    : QWidget(parent), tag_(tag), profile_(profile), events_(events) {
    // The layout and the label are children of this widget, so Qt deletes them with it.
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    aboutPage_ = new QLabel(this);
    aboutPage_->setTextFormat(Qt::RichText);
    aboutPage_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    aboutPage_->setAutoFillBackground(true);
    aboutPage_->setTextInteractionFlags(Qt::NoTextInteraction);
    aboutPage_->setContentsMargins(0, 40, 0, 0);
    stack_->addWidget(aboutPage_);
}

QtBrowser::~QtBrowser() = default;

void QtBrowser::ShowAbout(const QString& address) {
    aboutAddress_ = address;
    showingAbout_ = true;
    busy_ = false;
    // "about:" followed by markup: the markup is the page. Rich text in a label runs no script.
    const QString markup = address.mid(6);
    QPalette palette = aboutPage_->palette();
    // A case-insensitive match anywhere in the markup selects the light grey background.
    palette.setColor(QPalette::Window,
                     markup.contains(QLatin1String("Background:Silver"), Qt::CaseInsensitive)
                         ? QColor(Qt::lightGray)
                         : QColor(Qt::white));
    aboutPage_->setPalette(palette);
    aboutPage_->setText(markup.contains(QLatin1Char('<'))
                            ? markup
                            : QStringLiteral("<h3>%1</h3>").arg(markup.toHtmlEscaped()));
    stack_->setCurrentWidget(aboutPage_);
    if (view_ != nullptr) {
        view_->stop();
    }
    // The about address itself stands as the title, and 0 of 0 reports no progress.
    events_.wwwTitleChange(tag_, ToStd(address));
    events_.wwwProgressChange(tag_, 0, 0);
}

QWebEngineView* QtBrowser::EnsureView() {
    if (view_ != nullptr) {
        return view_;
    }
    view_ = new QWebEngineView(this);
    // The page's parent is the view, so the page goes when the view is deleted.
    auto* page = new NimbixWebPage(tag_, events_, profile_, view_);
    view_->setPage(page);
    stack_->addWidget(view_);
    // The engine paints into a child widget that it makes later; watch the children as they come.
    view_->installEventFilter(this);
    for (QObject* child : view_->children()) {
        child->installEventFilter(this);
    }

    connect(page, &NimbixWebPage::aboutPageRequested, this,
            [this](const QString& address) { ShowAbout(address); });
    // This also runs for loads the engine starts itself, such as links and history steps, so the
    // view becomes current then too.
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        busy_ = true;
        showingAbout_ = false;
        stack_->setCurrentWidget(view_);
    });
    connect(
        page, &QWebEnginePage::newWindowRequested, this,
        [this](QWebEngineNewWindowRequest& request) {
            const std::string url = ToStd(request.requestedUrl().toString(QUrl::FullyEncoded));
            const NewWindowTarget target = events_.wwwNewWindow3(tag_, url);
            // Only these two targets are offered to adoptWindow, and a nullptr from it also leaves
            // the request untaken.
            if (target == NewWindowTarget::kGeneralBrowser || target == NewWindowTarget::kPopup) {
                if (QWebEnginePage* adopter = adoptWindow(target)) {
                    request.openIn(adopter);
                }
            }
            // Anything else is refused: the request is simply not taken up.
        });
    connect(page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                std::string user;
                std::string password;
                if (events_.wwwAuthenticate(tag_, ToStd(url.toString(QUrl::FullyEncoded)), user,
                                            password)) {
                    authenticator->setUser(QString::fromStdString(user));
                    authenticator->setPassword(QString::fromStdString(password));
                } else {
                    // A null authenticator refuses the request.
                    *authenticator = QAuthenticator();
                }
                // The password is wiped after it has been copied into the authenticator, on both
                // paths; the user name is not wiped.
                SecureWipe(password);
            });
    connect(page, &QWebEnginePage::windowCloseRequested, this,
            [this] { events_.wwwWindowClosing(tag_); });
    connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& geometry) {
        events_.wwwWindowSetSize(tag_, geometry.width(), geometry.height());
    });
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int progress) { events_.wwwProgressChange(tag_, progress, 100); });
    connect(page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        // While an about page shows, its address stays the title, whatever the engine's page
        // reports.
        if (!showingAbout_) {
            events_.wwwTitleChange(tag_, ToStd(title));
        }
    });
    connect(page, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { events_.wwwStatusTextChange(tag_, ToStd(url)); });
    connect(page, &QWebEnginePage::urlChanged, this, [this] { ReportHistoryState(); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        busy_ = false;
        ReportHistoryState();
        // view_ is a QPointer and ReleaseEngine also clears it, so a finish that arrives after the
        // view is gone reports nothing further.
        if (view_ == nullptr) {
            return;
        }
        const std::string url = ToStd(view_->url().toString(QUrl::FullyEncoded));
        if (ok) {
            events_.wwwDocumentComplete(tag_, url);
        } else {
            // A failed load is reported with error code 0, since no engine error code is passed
            // on.
            events_.wwwNavigateError(tag_, url, 0);
        }
    });
    return view_;
}

bool QtBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded && watched == view_) {
        // This catches the child the engine makes for painting after the view exists, so clicks
        // inside it are seen too.
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // The codes are 2 for the middle button, 1 for the right and 0 for any other. Returning
        // false lets the page still get the press.
        events_.wwwClick(tag_, button == Qt::MiddleButton ? 2 : button == Qt::RightButton ? 1 : 0);
    }
    return false;
}

QWebEnginePage* QtBrowser::EnginePage() {
    QWebEngineView* view = EnsureView();
    return view->page();
}

void QtBrowser::ReportHistoryState() {
    if (view_ == nullptr) {
        return;
    }
    // Command 1 is forward and command 2 is back, each sent with whether that step is possible
    // now.
    events_.wwwCommandStateChange(tag_, 1, view_->history()->canGoForward());
    events_.wwwCommandStateChange(tag_, 2, view_->history()->canGoBack());
}

bool QtBrowser::DeferWhileDeciding(std::function<void()> load) {
    auto* page = view_ != nullptr ? static_cast<NimbixWebPage*>(view_->page()) : nullptr;
    if (page == nullptr || !page->DecidingNavigation()) {
        return false;
    }
    // A zero-delay single shot runs only after control returns to the event loop, so after
    // acceptNavigationRequest has answered. With this as its context, the call is dropped if the
    // browser is destroyed first.
    QTimer::singleShot(0, this, std::move(load));
    return true;
}

void QtBrowser::Navigate(const std::string& url) {
    // The retried call checks again, so it waits further if another decision is running by then.
    if (DeferWhileDeciding([this, url] { Navigate(url); })) {
        return;
    }
    const QString address = QString::fromStdString(url);
    if (address.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) || address.isEmpty()) {
        // An empty address or any "about:" address, in any letter case, never reaches the engine;
        // an empty one shows about:blank.
        ShowAbout(address.isEmpty() ? QStringLiteral("about:blank") : address);
        return;
    }
    QWebEngineView* view = EnsureView();
    showingAbout_ = false;
    busy_ = true;
    stack_->setCurrentWidget(view);
    // fromUserInput turns a bare host such as example.com into an http address.
    view->load(QUrl::fromUserInput(address));
}

void QtBrowser::NavigatePost(const std::string& url, const std::string& postData,
                             const std::string& headers) {
    if (DeferWhileDeciding(
            [this, url, postData, headers] { NavigatePost(url, postData, headers); })) {
        return;
    }
    QWebEngineHttpRequest request(QUrl::fromUserInput(QString::fromStdString(url)),
                                  QWebEngineHttpRequest::Post);
    request.setPostData(QByteArray::fromStdString(postData));
    // Headers are "Name: value" lines ended by CR LF.
    for (const QByteArray& line : QByteArray::fromStdString(headers).split('\n')) {
        // trimmed() drops the CR before the LF, and a line with no colon or starting with one is
        // skipped. "Content-Type: text/plain" gives the header Content-Type with the value
        // text/plain.
        const int colon = line.indexOf(':');
        if (colon > 0) {
            request.setHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
    }
    QWebEngineView* view = EnsureView();
    showingAbout_ = false;
    busy_ = true;
    stack_->setCurrentWidget(view);
    view->load(request);
}

void QtBrowser::Refresh() {
    // There is nothing to reload while an about page shows, so the about page stays as it is.
    if (view_ != nullptr && !showingAbout_) {
        view_->reload();
    }
}

bool QtBrowser::GoBack() {
    // Returns false without a view or without an earlier history entry; otherwise the view is made
    // current before the step.
    if (view_ == nullptr || !view_->history()->canGoBack()) {
        return false;
    }
    showingAbout_ = false;
    stack_->setCurrentWidget(view_);
    view_->back();
    return true;
}

bool QtBrowser::GoForward() {
    if (view_ == nullptr || !view_->history()->canGoForward()) {
        return false;
    }
    showingAbout_ = false;
    stack_->setCurrentWidget(view_);
    view_->forward();
    return true;
}

void QtBrowser::Stop() {
    if (view_ != nullptr) {
        view_->stop();
    }
}

std::string QtBrowser::LocationURL() const {
    // The about address also answers while no view exists, which is about:blank at the start.
    if (showingAbout_ || view_ == nullptr) {
        return ToStd(aboutAddress_);
    }
    return ToStd(view_->url().toString(QUrl::FullyEncoded));
}

bool QtBrowser::Busy() const {
    return !showingAbout_ && busy_;
}

bool QtBrowser::HasDocument() const {
    // A view counts as holding a document once it has any URL.
    return showingAbout_ || (view_ != nullptr && !view_->url().isEmpty());
}

void QtBrowser::ReleaseEngine() {
    if (view_ == nullptr) {
        return;
    }
    if (!showingAbout_) {
        // Switching to about:blank first leaves the label current, so the stack never shows a
        // removed view.
        ShowAbout(QStringLiteral("about:blank"));
    }
    stack_->removeWidget(view_);
    // The view owns its page; both go, and the renderer process with them.
    view_->deleteLater();
    // Cleared now, so every later call treats the browser as having no engine until EnsureView
    // makes a new one.
    view_ = nullptr;
}

void QtBrowser::ReadDocumentHtml(std::function<void(const std::string&)> done) {
    if (view_ == nullptr || showingAbout_) {
        return;
    }
    QPointer<QtBrowser> self(this);
    // The script reads the innerHTML of the root element, so the html tag itself is not part of
    // the text.
    view_->page()->runJavaScript(
        QStringLiteral("document.documentElement ? document.documentElement.innerHTML : ''"),
        QWebEngineScript::ApplicationWorld, [self, done](const QVariant& html) {
            // done runs only if the browser still exists and the script gave a value; without a
            // view or on an about page it never runs.
            if (self != nullptr && html.isValid()) {
                done(html.toString().toStdString());
            }
        });
}

void QtBrowser::RunPageScript(const std::string& script,
                              std::function<void(const std::string&)> done) {
    if (view_ == nullptr || showingAbout_) {
        return;
    }
    QPointer<QtBrowser> self(this);
    view_->page()->runJavaScript(QString::fromStdString(script), QWebEngineScript::ApplicationWorld,
                                 [self, done](const QVariant& result) {
                                     if (self != nullptr && result.isValid()) {
                                         done(result.toString().toStdString());
                                     }
                                 });
}

void QtBrowser::SetElementDisplay(const std::string& elementId, bool shown) {
    if (view_ == nullptr || showingAbout_) {
        return;
    }
    // The script from ElementDisplayScript runs with no callback, so its result is ignored.
    view_->page()->runJavaScript(QString::fromStdString(ElementDisplayScript(elementId, shown)),
                                 QWebEngineScript::ApplicationWorld);
}

}  // namespace nimbix
