// TNimbixForm: the main window and the composition root of the program's logic. It builds the
// widgets, owns the logic (NimbixCore), forwards every event to it, draws its state and
// implements the window operations the logic asks for. It decides nothing itself.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/browser_features.h"
#include "app/nimbix_core.h"
#include "platform/qt/qt_ui_thread.h"
#include "ports/window.h"

class QWebEngineProfile;

namespace nimbix {

class AccountPanel;
class EngineSettingsDialog;
class LoginDialog;
class QtBrowser;
class TPopupForm;
class ServiceBarWidget;

struct FormServices {
    FileSystem& fileSystem;
    const Clock& clock;
    Autostart& autostart;
    const PasswordProtection& protection;
    QWebEngineProfile* profile;
    ProcessOps& process;
    HttpClient& http;
    const ReleaseSignature& signature;
    Registry& registry;
};

class TNimbixForm : public QMainWindow, public WindowPort {
    Q_OBJECT
  public:
    TNimbixForm(FormServices services, HostSettings hosts, CommandLine commandLine,
                CorePaths paths);
    ~TNimbixForm() override;

    // Runs the creation sequence and restores the window placement. Returns false when the
    // program is to end at once ("/silence").
    bool Create();

    NimbixCore& core() { return *core_; }
    // The popup window, for new windows kept inside the program.
    void SetPopup(TPopupForm* popup);
    QtBrowser* GeneralBrowser() const { return www_; }
    QtBrowser* ServiceBrowser(int index) const;
    ServiceBarWidget* bar() const { return bar_; }
    // The floating service toolbar and its buttons ("bRestart", "bRefresh", ...).
    QWidget* opPan() const { return opPan_; }
    AccountPanel* accountPanel() const { return accountPanel_; }
    QToolButton* ToolbarButton(const QString& name) const;
    QSystemTrayIcon* tray() const { return tray_; }
    QString StatusText(int panel) const;
    // The last balloon shown on the tray icon, as "header: text".
    QString LastBalloon() const { return lastBalloon_; }
    // The tray menu's actions by their captions ("Help", "Configuration", "Show", ...).
    QAction* TrayAction(const QString& caption) const;
    // The engine settings dialog once opened, else nullptr.
    EngineSettingsDialog* engineSettings() const { return engineSettings_; }

    // What ends the event loop once the window may close (the application's quit by default).
    std::function<void()> onQuit;
    // Replaces the desktop's default browser (tests use a fake one).
    std::function<void(const std::string& url)> openExternally;

    // Handlers of the platform's events.
    void OnShowRequest(const QByteArray& bytes);
    void OnSessionEnd();
    void ReportException(const QString& message);

    // WindowPort
    Browser* CreateServiceBrowser(int index, const std::string& name, int& tab) override;
    void ActivatePage(int tab) override;
    void SetApplicationTitle(const std::string& title) override;
    void SetWindowCaption(const std::string& caption) override;
    void SetStatusText(int panel, const std::string& text) override;
    void ProcessPendingEvents() override;
    bool HasServiceIcon(const std::string& name) const override;
    int BarWidth() const override;
    ScreenPoint CursorPos() const override;
    ScreenPoint BarOrigin() const override;
    void ShowDebugButton() override;
    void OpenInDefaultBrowser(const std::string& url, bool inBackground) override;
    bool IsCtrlDown() const override;
    bool IsShiftDown() const override;
    void ShowBalloon(const std::string& header, const std::string& text, BalloonIcon icon,
                     int milliseconds) override;
    int ShowMessageBox(const std::string& text, int type) override;
    void ShowMainWindow() override;
    void HideToTray() override;
    void ActivateTrayIcon() override;
    void SetTrayAnimated(bool animated) override;
    bool TrayAnimated() const { return trayAnimation_.isActive(); }
    bool IsShownNormally() const override;
    void CloseMainWindow() override;
    void TrimWorkingSet() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildWidgets();
    void BuildTray();
    void BuildToolbar();
    void BuildSideButtons();
    void BuildAccountPanel();
    // Fills the active service's sign-in page with the current account.
    void AutofillActiveService(bool forceSubmit);
    void WireNewWindows(QtBrowser* browser);
    // Draws the logic's state: bar buttons and heights.
    void Render();
    WindowPlacement CurrentPlacement() const;
    void SavePlacement();

    FormServices services_;
    // Declared before the logic, which waits for its download thread when it is destroyed.
    QtUiThread uiThread_;
    std::unique_ptr<NimbixCore> core_;
    ServiceBarWidget* bar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QtBrowser* www_ = nullptr;
    QtBrowser* wwwUpdate_ = nullptr;
    QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
    QToolButton* debugButton_ = nullptr;
    QWidget* opPan_ = nullptr;
    QToolButton* sbBack_ = nullptr;
    QToolButton* sbForward_ = nullptr;
    QToolButton* sbSend_ = nullptr;
    QToolButton* sbLogin_ = nullptr;
    QToolButton* sbGooglePlus_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer timerPan_;
    QTimer timerUpdate_;
    QTimer trayAnimation_;
    std::vector<QIcon> trayFrames_;
    int trayFrame_ = 0;
    std::vector<QtBrowser*> serviceBrowsers_;
    TPopupForm* popup_ = nullptr;
    AccountPanel* accountPanel_ = nullptr;
    EngineSettingsDialog* engineSettings_ = nullptr;
    std::unique_ptr<LoginDialog> loginDialog_;
    bool created_ = false;
    bool maximizeOnShow_ = false;
    QString lastBalloon_;
    bool closing_ = false;
};

}  // namespace nimbix
