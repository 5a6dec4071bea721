// TPopupForm: the popup window. It draws and carries out what the popup logic (PopupWindow)
// decides; its browser is made anew for every request.
#pragma once

#include <QTimer>
#include <QWidget>

#include "popup/popup_window.h"

class QWebEngineProfile;
class QWebEnginePage;

namespace nimbix {

class QtBrowser;

class TPopupForm : public QWidget, public PopupPort {
    Q_OBJECT
  public:
    TPopupForm(QWebEngineProfile* profile, QWidget* mainWindow, int barHeightHint,
               const HostSettings& hosts);
    ~TPopupForm() override;

    PopupWindow& logic() { return logic_; }
    QtBrowser* browser() const { return browser_; }
    // Prepares a fresh browser and returns its page, for a new-window request to open in.
    QWebEnginePage* PrepareForNewWindow();
    std::function<int()> barHeight = [] { return 0; };

    // PopupPort
    Browser* RecreateBrowser() override;
    Browser* CurrentBrowser() override;
    int MainWindowWidth() const override;
    int MainWindowHeight() const override;
    int BarHeight() const override { return barHeight(); }
    void SetWindowSize(int width, int height) override;
    int WindowHeight() const override { return height(); }
    void SetClientSize(int width, int height) override;
    void BringUp(bool show, bool stayOnTop) override;
    void FocusPage() override;
    void FitBrowser() override;
    void Hide() override { hide(); }
    void ActivateMainWindow() override;
    void SetCaption(const std::string& caption) override;
    void StartHideTimer() override { timerHide_.start(); }
    void StopHideTimer() override { timerHide_.stop(); }
    bool HideTimerRunning() const override { return timerHide_.isActive(); }
    void ClickShareButton() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CenterOnScreen();

    QWebEngineProfile* profile_;
    QWidget* mainWindow_;
    PopupWindow logic_;
    QtBrowser* browser_ = nullptr;
    QTimer timerHide_;
};

}  // namespace nimbix
