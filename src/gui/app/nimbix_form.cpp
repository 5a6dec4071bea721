/*
 * Builds the main window around NimbixCore and acts as the core's window port: the core decides
 * what happens, and this form turns the core's model into widgets and turns user input back into
 * core calls. The constructor creates the core with the form itself as the port. It then builds
 * the bar, toolbar, side buttons, account panel and tray in that order, because each later step
 * uses widgets made by an earlier one. Most input handlers call into core_ and then Render, which
 * copies the bar model, the account store and the toolbar state onto the widgets. Create must run
 * after construction: it starts the timers, restores the saved placement and sets created_, and
 * resizes do no layout before that.
 */
#include "gui/app/nimbix_form.h"

#include <malloc.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/window_life.h"
#include "gui/accounts/account_panel.h"
#include "gui/accounts/login_dialog.h"
#include "gui/app/engine_settings_dialog.h"
#include "gui/app/service_bar_widget.h"
#include "gui/popup/popup_form.h"
#include "platform/qt/qt_browser.h"

namespace nimbix {

namespace {

// The sky blue of the window and the bar.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

}  // namespace

TNimbixForm::TNimbixForm(FormServices services, HostSettings hosts, CommandLine commandLine,
                         CorePaths paths)
    : services_(services) {
    setObjectName(QStringLiteral("NimbixForm"));
    setWindowTitle(QString::fromStdString("Nimbix from " + hosts.ProductSiteAddress));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nimbix.svg")));
    // This default quits the application; it is a public hook, so whoever owns the form can
    // replace it before any close happens.
    onQuit = [] { QCoreApplication::quit(); };

    // The core is created before any widget because the widgets and their callbacks hold *core_.
    // The core receives the form itself as its window port, together with the services and the UI
    // thread object for updates.
    core_ = std::make_unique<NimbixCore>(
        CorePorts{*this, services.fileSystem, services.clock, services.autostart,
                  services.protection, services.registry,
                  UpdatePorts{services.process, services.http, services.signature, uiThread_}},
        std::move(hosts), std::move(commandLine), std::move(paths));
    BuildWidgets();
    BuildToolbar();
    // This must come after BuildWidgets, because the side buttons are children of bar_. It must
    // also come before BuildAccountPanel, which uses sbLogin_.
    BuildSideButtons();
    BuildAccountPanel();
    BuildTray();
    // Both browsers exist only after BuildWidgets, so this hand-off comes after all the widgets
    // are built.
    core_->SetWindowBrowsers(www_, wwwUpdate_);
    // The dialog is created once, on the first request, as a child of the form. Each later request
    // reloads the stored options and brings the same dialog to the front.
    core_->optimisation.ShowEngineSettings = [this] {
        if (!engineSettings_) {
            engineSettings_ = new EngineSettingsDialog(
                services_.registry,
                QFileInfo(QString::fromStdString(core_->paths.executable)).fileName().toStdString(),
                services_.profile, this);
        }
        engineSettings_->Reload();
        engineSettings_->show();
        engineSettings_->raise();
        engineSettings_->activateWindow();
    };

    // Single-shot mode lets each tick choose the delay to the next one, from the value that
    // TimerPanTimer returns.
    timerPan_.setSingleShot(true);
    connect(&timerPan_, &QTimer::timeout, this, [this] {
        // The handler never overlaps itself: the next tick is armed when it is done.
        const int next = core_->TimerPanTimer();
        Render();
        timerPan_.start(next);
    });
    // The update timer ticks once per second but is started only in Create.
    timerUpdate_.setInterval(1000);
    connect(&timerUpdate_, &QTimer::timeout, this, [this] { core_->TimerUpdateTimer(); });
}

TNimbixForm::~TNimbixForm() {
    // Both timers stop before the members go away, so no timeout can reach core_ during teardown.
    timerPan_.stop();
    timerUpdate_.stop();
}

void TNimbixForm::BuildWidgets() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kSkyBlue);
    setPalette(palette);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar_ = new ServiceBarWidget(central);
    bar_->setPalette(palette);
    // Each bar callback forwards the event to core_->bar and then re-renders; only a release does
    // not call Render.
    bar_->onClick = [this](int index) {
        core_->bar.BClick(index);
        Render();
    };
    bar_->onPress = [this](int index, MouseButton button, int screenX) {
        core_->bar.BMouseDown(index, button, screenX);
        Render();
    };
    bar_->onMove = [this](int index, bool leftHeld, int screenX) {
        core_->bar.BMouseMove(index, leftHeld, screenX);
        Render();
    };
    bar_->onRelease = [this] { core_->bar.BMouseUp(); };
    bar_->onEnter = [this](int index) {
        core_->bar.BMouseEnter(index);
        Render();
    };
    bar_->onDoubleClick = [this] {
        core_->bar.PanelBtnDblClick(true);
        Render();
    };
    layout->addWidget(bar_);

    debugButton_ = new QToolButton(bar_);
    debugButton_->setObjectName(QStringLiteral("DebugButton"));
    debugButton_->setText(QStringLiteral("Debug"));
    debugButton_->setGeometry(3, 3, 60, 20);
    // The button stays hidden until the core calls ShowDebugButton.
    debugButton_->hide();

    // The hidden browser for the mail feed and the update page: 1 x 1 on the bar.
    wwwUpdate_ = new QtBrowser(kUpdateBrowserIndex, services_.profile, *core_, bar_);
    wwwUpdate_->setObjectName(QStringLiteral("wwwUpdate"));
    wwwUpdate_->setGeometry(0, 0, 1, 1);
    // Registering the browser in Srv at kUpdateBrowserIndex lets the core reach it by index, like
    // any other service.
    core_->Srv[kUpdateBrowserIndex].Browser = wwwUpdate_;

    // Page 0 of the stack is pwww with the general browser. CreateServiceBrowser appends each
    // service page after it and reports that page's stack index as the tab.
    pages_ = new QStackedWidget(central);
    pages_->setObjectName(QStringLiteral("G"));
    www_ = new QtBrowser(kGeneralBrowserIndex, services_.profile, *core_, pages_);
    www_->setObjectName(QStringLiteral("www"));
    WireNewWindows(www_);
    auto* pwww = new QWidget(pages_);
    pwww->setObjectName(QStringLiteral("pwww"));
    auto* pwwwLayout = new QVBoxLayout(pwww);
    pwwwLayout->setContentsMargins(0, 0, 0, 0);
    pwwwLayout->addWidget(www_);
    pages_->addWidget(pwww);
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    // There are three status panels: 0 starts as "0%", 1 holds the status text and takes all spare
    // width (stretch 1), and 2 sits at the right edge. The filter on each panel and on the bar
    // catches mouse releases for eventFilter.
    const int widths[3] = {50, 480, 65};
    const char* texts[3] = {"0%", "Status", ""};
    for (int k = 0; k < 3; ++k) {
        statusPanels_[k] = new QLabel(QString::fromLatin1(texts[k]), this);
        statusPanels_[k]->setObjectName(QStringLiteral("StatusPanel%1").arg(k));
        statusPanels_[k]->setMinimumWidth(widths[k]);
        if (k != 1) {
            statusPanels_[k]->setAlignment(Qt::AlignCenter);
        }
        statusBar()->addWidget(statusPanels_[k], k == 1 ? 1 : 0);
        statusPanels_[k]->installEventFilter(this);
    }
    statusBar()->setObjectName(QStringLiteral("Status"));
    statusBar()->installEventFilter(this);
}

void TNimbixForm::BuildToolbar() {
    // The toolbar floats over the central widget outside the layout, so Render positions it from
    // model.OpPan. It stays hidden until the model marks it visible.
    opPan_ = new QFrame(centralWidget());
    opPan_->setObjectName(QStringLiteral("OpPan"));
    opPan_->setAutoFillBackground(true);
    QPalette palette = opPan_->palette();
    palette.setColor(QPalette::Window, QColor(0xC1, 0xE0, 0xFF));
    opPan_->setPalette(palette);
    static_cast<QFrame*>(opPan_)->setFrameShape(QFrame::StyledPanel);
    opPan_->resize(ServiceToolbarPanel::kWidth, ServiceToolbarPanel::kHeight);
    struct Spec {
        const char* name;
        int x, y;
        const char* hint;
        std::function<void()> handler;
    };
    // The toolbar's Back and Forward pass false while the side buttons pass true, so the core can
    // tell which control was used.
    const Spec specs[] = {
        {"bRestart", 3, 6, "Start and Restart", [this] { core_->toolbar.bRestartClick(); }},
        {"bRefresh", 25, 6, "Refresh Servise", [this] { core_->toolbar.bRefreshClick(); }},
        {"bUnload", 47, 6, "Stop Service", [this] { core_->toolbar.bUnloadClick(true); }},
        {"bBack", 3, 26, "Go to Back", [this] { core_->toolbar.bBackClick(false); }},
        {"bForward", 47, 27, "Go To Forward", [this] { core_->toolbar.bForwardClick(false); }},
    };
    for (const Spec& spec : specs) {
        auto* button = new QToolButton(opPan_);
        button->setObjectName(QLatin1String(spec.name));
        button->setGeometry(spec.x, spec.y, 20, 20);
        button->setToolTip(QLatin1String(spec.hint));
        button->setAutoRaise(true);
        // The icon path comes from the lowercased object name, for example "bRestart" gives
        // ":/icons/brestart.svg".
        button->setIcon(
            QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(spec.name).toLower())));
        // The handler is copied into the connection because specs is a local array that is gone
        // once BuildToolbar returns.
        std::function<void()> handler = spec.handler;
        connect(button, &QToolButton::clicked, this, [this, handler] {
            handler();
            Render();
        });
    }
    opPan_->hide();
}

void TNimbixForm::AutofillActiveService(bool forceSubmit) {
    const int active = core_->ActiveServiceIndex();
    // An active index of -1, or a service that has no browser yet, leaves nothing to fill, so the
    // call is skipped.
    if (active >= 0 && core_->Srv[active].Browser != nullptr) {
        core_->filler.AutofillSignIn(*core_->Srv[active].Browser, forceSubmit);
    }
}

void TNimbixForm::BuildAccountPanel() {
    accountPanel_ = new AccountPanel(centralWidget());
    loginDialog_ = std::make_unique<LoginDialog>(this);
    // Only a result of 1 from AddAccount or EditAccount leads to an autofill with forced submit;
    // any other result does nothing more.
    auto afterEdit = [this](int result) {
        if (result == 1) {
            AutofillActiveService(true);
        }
    };
    accountPanel_->onAdd = [this, afterEdit] {
        afterEdit(core_->accounts.AddAccount(*loginDialog_));
    };
    accountPanel_->onEdit = [this, afterEdit] {
        afterEdit(core_->accounts.EditAccount(*loginDialog_));
    };
    accountPanel_->onDelete = [this] { core_->accounts.DeleteCurrentAccount(); };
    accountPanel_->onRelogin = [this] { core_->ReloginCurrentService(); };
    accountPanel_->onSelect = [this](int row) {
        // The login button's tooltip changes only when SelectAccount returns a hint; otherwise the
        // old tooltip stays.
        if (const std::optional<std::string> hint = core_->SelectAccount(row)) {
            sbLogin_->setToolTip(QString::fromStdString(*hint));
        }
    };
    accountPanel_->onAdClicked = [this](bool checked) { core_->ADClick(checked); };
    accountPanel_->adCheckBox()->setToolTip(QStringLiteral("On/Off Ad Block"));
    // Mouse tracking makes move events arrive without a pressed button, so merely hovering the
    // login button triggers the filter in eventFilter.
    sbLogin_->setMouseTracking(true);
    sbLogin_->installEventFilter(this);
}

bool TNimbixForm::eventFilter(QObject* watched, QEvent* event) {
    // Every release on the status bar or on any of its panels is handled here and consumed.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == statusBar() || watched == statusPanels_[0] || watched == statusPanels_[1] ||
         watched == statusPanels_[2])) {
        // The version panel is everything right of panel 2's left edge.
        const auto* release = static_cast<QMouseEvent*>(event);
        // The point is mapped into status-bar coordinates because the release may land on a child
        // panel. For example, with a bar 600 wide and panel 2 at x 530, the core receives width
        // 600 and version width 70.
        const QPoint at =
            static_cast<QWidget*>(watched)->mapTo(statusBar(), release->position().toPoint());
        const int width = statusBar()->width();
        core_->update.StatusMouseUp(at.x(), width, width - statusPanels_[2]->x());
        return true;
    }
    // Hover and move events over the login button fill the sign-in form without submitting it.
    // They are not consumed, so the button still reacts normally.
    if (watched == sbLogin_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        AutofillActiveService(false);
    }
    return QMainWindow::eventFilter(watched, event);
}

QToolButton* TNimbixForm::ToolbarButton(const QString& name) const {
    // Looks the button up by object name, so the names used in Render must match the names in
    // BuildToolbar's specs.
    return opPan_->findChild<QToolButton*>(name);
}

void TNimbixForm::BuildSideButtons() {
    // Every side button is a child of bar_, shares one icon and size scheme, and re-renders after
    // its handler runs. Render places these buttons and decides which are shown.
    auto make = [this](const char* name, const char* hint, const char* icon,
                       std::function<void()> handler) {
        auto* button = new QToolButton(bar_);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(hint));
        button->setAutoRaise(true);
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        button->resize(BarSideButtons::kSize, BarSideButtons::kSize);
        connect(button, &QToolButton::clicked, this, [this, handler] {
            handler();
            Render();
        });
        return button;
    };
    sbBack_ = make("sbBack", "Go to Back", "back", [this] { core_->toolbar.bBackClick(true); });
    sbForward_ = make("sbForward", "Go To Forward", "forward",
                      [this] { core_->toolbar.bForwardClick(true); });
    sbSend_ = make("sbSend", "Create E-Mail", "send",
                   [this] { core_->mail.sbSendClick(true, core_->ActiveServiceIndex()); });
    sbLogin_ = make("sbLogin", "Gmail Notifier & Autofill Login", "login", [this] {
        // Only the flag changes here; Render then shows or hides the account panel from it.
        core_->bar.Side.PanelLoginVisible = !core_->bar.Side.PanelLoginVisible;
    });
    sbGooglePlus_ = make("sbGooglePlus", "Send to Google+. Thanks ;-)", "share", [this] {
        // Until SetPopup has run there is no popup, and the click does nothing.
        if (popup_ != nullptr) {
            popup_->logic().GooglePlusExecute();
        }
    });
}

// The tray icon's 21 frames: the program icon with an unread-mail dot that pulses.
static std::vector<QIcon> MakeTrayFrames() {
    // Frame 0 is the plain icon. Frames 1 to 20 add a dot whose size and opacity follow
    // sin(pi*k/21). For example, k=1 gives phase about 0.149, radius 5 and alpha 157, while k=10
    // gives phase about 0.997, radius 8 and alpha 254.
    constexpr int kFrames = 21;
    const QPixmap base = QIcon(QStringLiteral(":/icons/nimbix.svg")).pixmap(32, 32);
    std::vector<QIcon> frames;
    for (int k = 0; k < kFrames; ++k) {
        QPixmap frame = base;
        if (k > 0) {
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            const double phase = std::sin(3.14159265 * k / kFrames);
            const int radius = 5 + static_cast<int>(4 * phase);
            painter.setBrush(QColor(0xD9, 0x30, 0x25, 140 + static_cast<int>(115 * phase)));
            painter.setPen(Qt::white);
            // The centre (32-r-1, r+1) keeps the dot one pixel inside the top-right corner: with
            // r=8 it covers x 15 to 31 and y 1 to 17.
            painter.drawEllipse(QPoint(32 - radius - 1, radius + 1), radius, radius);
        }
        frames.emplace_back(frame);
    }
    return frames;
}

void TNimbixForm::BuildTray() {
    trayFrames_ = MakeTrayFrames();
    // At 100 ms per frame, the 21 frames make one full pulse every 2.1 seconds.
    trayAnimation_.setInterval(100);
    connect(&trayAnimation_, &QTimer::timeout, this, [this] {
        // The modulo wraps the index from the last frame back to frame 0.
        trayFrame_ = (trayFrame_ + 1) % static_cast<int>(trayFrames_.size());
        tray_->setIcon(trayFrames_[static_cast<std::size_t>(trayFrame_)]);
    });
    // The tray icon starts with the plain icon and appears only when ActivateTrayIcon calls show.
    tray_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/icons/nimbix.svg")), this);
    tray_->setObjectName(QStringLiteral("Tray"));
    tray_->setToolTip(QStringLiteral("Nimbix"));
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("TrayMenu"));
    auto add = [this](const char* name, const char* caption, const char* hint, const char* icon,
                      std::function<void()> handler) {
        QAction* action = trayMenu_->addAction(QIcon::fromTheme(QLatin1String(icon)),
                                               QString::fromLatin1(caption));
        action->setObjectName(QLatin1String(name));
        // Entries passed a null hint get no tooltip or status tip.
        if (hint != nullptr) {
            action->setToolTip(QString::fromLatin1(hint));
            action->setStatusTip(QString::fromLatin1(hint));
        }
        connect(action, &QAction::triggered, this, [this, handler] {
            handler();
            Render();
        });
        return action;
    };
    QAction* help =
        add("acHelp", "Help", nullptr, "help-contents", [this] { core_->life.acHelpExecute(); });
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // The action is also added to the window because a shortcut fires only for an action held by a
    // visible widget, so F1 works while the form has focus.
    addAction(help);
    trayMenu_->addSeparator();
    add("acConfig", "Configuration", "Configuration Nimbix", "preferences-system",
        [this] { core_->life.acConfigExecute(); });
    add("acIESetting", "Settings IE", "Open Internet Explorer Settings", "preferences-other",
        [this] { core_->optimisation.acIESettingExecute(); });
    // The optimisation is offered on the settings page, not in the tray menu.
    auto* optimize = new QAction(QIcon::fromTheme(QStringLiteral("preferences-web-browser")),
                                 QStringLiteral("Google+IE=Love ;-)"), this);
    optimize->setObjectName(QStringLiteral("acOptimizedIE"));
    optimize->setToolTip(QStringLiteral("Optimization Internet Explorer for Google service"));
    // Unlike the menu entries, this handler does not call Render afterwards.
    connect(optimize, &QAction::triggered, this,
            [this] { core_->optimisation.acOptimizedIEExecute(true); });
    addAction(optimize);
    trayMenu_->addSeparator();
    add("acShow", "Show", nullptr, "window-new", [this] { core_->life.acShowExecute(); });
    add("acHide", "Hide", nullptr, "window-close", [this] { core_->life.acHideExecute(); });
    trayMenu_->addSeparator();
    add("acExit", "Exit", nullptr, "application-exit", [this] { core_->life.acExitExecute(); });
    tray_->setContextMenu(trayMenu_);
    trayMenu_->setToolTipsVisible(true);

    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The context menu has its own actions; a click that opens it shows nothing else.
                if (reason != QSystemTrayIcon::Context) {
                    core_->life.TrayClick();
                    Render();
                }
            });
}

QAction* TNimbixForm::TrayAction(const QString& caption) const {
    // Returns the first action whose text matches the caption exactly, or null when none does;
    // separators also appear in actions() but have empty text.
    for (QAction* action : trayMenu_->actions()) {
        if (action->text() == caption) {
            return action;
        }
    }
    return nullptr;
}

bool TNimbixForm::Create() {
    try {
        // A silent exit returns false before the timers start or created_ is set, so the form
        // stays inert.
        if (core_->FormCreate() == FormCreateResult::kSilentExit) {
            return false;
        }
    } catch (const std::exception& e) {
        // The remaining creation steps are skipped and the program goes on.
        ReportException(QString::fromStdString(e.what()));
    }
    // Setting created_ lets resizeEvent lay out the bar from now on.
    created_ = true;
    timerUpdate_.start();
    if (core_->bar.TimerPanEnabled) {
        timerPan_.start(ServiceBar::kFirstTimerInterval);
    }

    // The automatic restore of the placement and the listed properties.
    const WindowPlacement placement = RestoreWindowPlacement(core_->RegIni, CurrentPlacement());
    core_->AdChecked = placement.AdChecked;
    // The saved rectangle is applied only when it is non-empty. For example, Left 100 and Right
    // 900 give a width of 800, while an all-zero placement leaves the default geometry.
    if (placement.Right > placement.Left && placement.Bottom > placement.Top) {
        setGeometry(placement.Left, placement.Top, placement.Right - placement.Left,
                    placement.Bottom - placement.Top);
    }
    // Maximizing is deferred to ShowMainWindow because the window may stay hidden in the tray.
    maximizeOnShow_ = placement.State == static_cast<int>(WindowState::kMaximized);
    Render();
    // The first resize decides between the tray and a shown window.
    QTimer::singleShot(0, this, [this] {
        core_->life.FormResize();
        Render();
    });
    return true;
}

WindowPlacement TNimbixForm::CurrentPlacement() const {
    WindowPlacement p;
    // normalGeometry keeps the restored rectangle of a maximized window; a hidden window reports
    // plain geometry.
    const QRect normal = isVisible() ? normalGeometry() : geometry();
    p.Left = normal.left();
    p.Top = normal.top();
    // Right and Bottom are exclusive edges, so Create's Right - Left gives the width back: left
    // 100 and width 800 save Right 900.
    p.Right = normal.left() + normal.width();
    p.Bottom = normal.top() + normal.height();
    // A hidden window that is due to open maximized is saved as maximized, so the state survives a
    // session spent in the tray.
    p.State = isMaximized() || (!isVisible() && maximizeOnShow_)
                  ? static_cast<int>(WindowState::kMaximized)
                  : static_cast<int>(WindowState::kNormal);
    p.AdChecked = core_->AdChecked;
    return p;
}

void TNimbixForm::SavePlacement() {
    try {
        // Errors are reported instead of thrown because this runs on the close and session-end
        // paths, which must go on.
        SaveWindowPlacement(core_->RegIni, CurrentPlacement());
    } catch (const std::exception& e) {
        ReportException(QString::fromStdString(e.what()));
    }
}

void TNimbixForm::Render() {
    const ServiceBar& model = core_->bar;
    bar_->Sync(core_->Srv, model.PanelHeight());
    // The side buttons sit 3 pixels above the bar's bottom edge: sbBack_, sbForward_ and sbSend_
    // at fixed x positions, and the other two where the model places them.
    const int sideTop = model.PanelHeight() - BarSideButtons::kSize - 3;
    sbBack_->move(3, sideTop);
    sbForward_->move(23, sideTop);
    sbSend_->move(45, sideTop);
    sbLogin_->move(model.Side.LoginLeft, sideTop);
    sbGooglePlus_->move(model.Side.GooglePlusLeft, sideTop);
    for (auto [button, visible] :
         {std::pair{sbBack_, model.Side.Back}, std::pair{sbForward_, model.Side.Forward},
          std::pair{sbSend_, model.Side.Send}, std::pair{sbLogin_, model.Side.Login},
          std::pair{sbGooglePlus_, model.Side.GooglePlus}}) {
        button->setVisible(visible);
        // Raising keeps each button above the bar's other children, such as the one-pixel update
        // browser.
        button->raise();
    }
    accountPanel_->Sync(core_->accounts);
    accountPanel_->adCheckBox()->setChecked(core_->AdChecked);
    if (model.Side.PanelLoginVisible) {
        accountPanel_->resize(
            model.Side.PanelLoginWidth,
            std::max(160, 22 * static_cast<int>(core_->accounts.Rows.size()) + 130));
        // The panel ends one side-button width from the right edge and starts 2 pixels above the
        // bar's bottom.
        accountPanel_->move(width() - accountPanel_->width() - BarSideButtons::kSize,
                            model.PanelHeight() - 2);
        accountPanel_->show();
        accountPanel_->raise();
        // The bar is raised after the panel so that its lower edge covers the panel's 2-pixel
        // overlap.
        bar_->raise();
    } else {
        accountPanel_->hide();
    }
    const ServiceToolbarPanel& panel = model.OpPan;
    opPan_->move(panel.Left, panel.Top);
    // Only these four buttons follow the model's enabled flags; bRestart is always enabled.
    ToolbarButton(QStringLiteral("bRefresh"))->setEnabled(panel.RefreshEnabled);
    ToolbarButton(QStringLiteral("bUnload"))->setEnabled(panel.UnloadEnabled);
    ToolbarButton(QStringLiteral("bBack"))->setEnabled(panel.BackEnabled);
    ToolbarButton(QStringLiteral("bForward"))->setEnabled(panel.ForwardEnabled);
    opPan_->setVisible(panel.Visible);
    if (panel.Visible) {
        opPan_->raise();
    }
}

void TNimbixForm::SetPopup(TPopupForm* popup) {
    popup_ = popup;
    // popup must not be null, since its logic is dereferenced at once. The popup's URL checks go
    // to the router for the active service.
    PopupWindow& logic = popup->logic();
    logic.IsIgnoredUrl = [this](const std::string& url) {
        return core_->router.IsIgnoredUrl(core_->ActiveServiceIndex(), url);
    };
    logic.OpenExternally = [this](const std::string& url) {
        return core_->router.OpenExternally(url);
    };
    popup->barHeight = [this] { return bar_->height(); };
}

void TNimbixForm::WireNewWindows(QtBrowser* browser) {
    // New windows aimed at the general browser reuse www_'s page. Those aimed at the popup go to
    // the popup when one is set, and null is returned otherwise.
    browser->adoptWindow = [this](NewWindowTarget target) -> QWebEnginePage* {
        if (target == NewWindowTarget::kGeneralBrowser) {
            return www_->EnginePage();
        }
        if (target == NewWindowTarget::kPopup && popup_ != nullptr) {
            return popup_->PrepareForNewWindow();
        }
        return nullptr;
    };
}

QtBrowser* TNimbixForm::ServiceBrowser(int index) const {
    // Indexes outside the vector, and slots whose browser has not been created yet, give null.
    return index >= 0 && index < static_cast<int>(serviceBrowsers_.size())
               ? serviceBrowsers_[static_cast<std::size_t>(index)]
               : nullptr;
}

QString TNimbixForm::StatusText(int panel) const {
    // There is no range check here, so panel must be 0, 1 or 2.
    return statusPanels_[panel]->text();
}

void TNimbixForm::OnShowRequest(const QByteArray& bytes) {
    // The view points into bytes without copying, so it is valid only for the duration of the
    // call.
    core_->life.OnShowRequest(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    Render();
}

void TNimbixForm::OnSessionEnd() {
    core_->life.QueryEndSession();
    SavePlacement();
    // closing_ is set before onQuit, so a closeEvent that follows is accepted without asking
    // FormCloseQuery or saving again.
    closing_ = true;
    onQuit();
}

void TNimbixForm::ReportException(const QString& message) {
    core_->life.ApplicationEventsException(message.toStdString());
}

void TNimbixForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The core can refuse the close, for example to hide to the tray instead; the event is then
    // ignored and the window stays.
    if (!core_->life.FormCloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    // closing_ is set first, so the onQuit below cannot re-enter the query, and the placement is
    // saved before the core's FormClose.
    SavePlacement();
    core_->life.FormClose();
    event->accept();
    onQuit();
}

void TNimbixForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (created_) {
        core_->bar.Layout();
        // Status panel 1 gets the width left after 190 pixels for the other panels: a window 800
        // wide gives 610, and the value is clamped at 0.
        statusPanels_[1]->setMinimumWidth(std::max(0, width() - 3 * 50 - 40));
        Render();
    }
}

// WindowPort

Browser* TNimbixForm::CreateServiceBrowser(int index, const std::string& name, int& tab) {
    // Each service gets its own page in the stack, and tab receives that page's index for
    // ActivatePage. The vector grows with null slots, so a first call with index 3 leaves slots 0
    // to 2 null.
    auto* page = new QWidget(pages_);
    page->setObjectName(QString::fromStdString("Tab" + name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QtBrowser(index, services_.profile, *core_, page);
    browser->setObjectName(QString::fromStdString("www" + name));
    WireNewWindows(browser);
    layout->addWidget(browser);
    tab = pages_->addWidget(page);
    if (static_cast<int>(serviceBrowsers_.size()) <= index) {
        serviceBrowsers_.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    serviceBrowsers_[static_cast<std::size_t>(index)] = browser;
    return browser;
}

void TNimbixForm::ActivatePage(int tab) {
    // Out-of-range tabs are ignored and the current page stays.
    if (tab >= 0 && tab < pages_->count()) {
        pages_->setCurrentIndex(tab);
    }
}

void TNimbixForm::SetApplicationTitle(const std::string& title) {
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void TNimbixForm::SetWindowCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TNimbixForm::SetStatusText(int panel, const std::string& text) {
    // Panels outside 0 to 2 are ignored.
    if (panel >= 0 && panel < 3) {
        statusPanels_[panel]->setText(QString::fromStdString(text));
    }
}

void TNimbixForm::ProcessPendingEvents() {
    // Pending paints and timers run, but clicks and key presses wait, so the user cannot re-enter
    // the core mid-operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TNimbixForm::HasServiceIcon(const std::string& name) const {
    // The service name is lowercased to form the resource path, for example "Mail" gives
    // ":/icons/mail.svg".
    return QFile::exists(
        QStringLiteral(":/icons/%1.svg").arg(QString::fromStdString(name).toLower()));
}

int TNimbixForm::BarWidth() const {
    return bar_->width();
}

ScreenPoint TNimbixForm::CursorPos() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

ScreenPoint TNimbixForm::BarOrigin() const {
    // Returns the bar's top-left corner in global screen coordinates, the same space as CursorPos.
    const QPoint p = bar_->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

void TNimbixForm::ShowDebugButton() {
    debugButton_->show();
}

bool TNimbixForm::IsCtrlDown() const {
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

bool TNimbixForm::IsShiftDown() const {
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

void TNimbixForm::OpenInDefaultBrowser(const std::string& url, bool) {
    // The desktop's URL handler decides how the browser appears; it is never asked to wait.
    if (openExternally) {
        openExternally(url);
        return;
    }
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void TNimbixForm::ShowBalloon(const std::string& header, const std::string& text, BalloonIcon icon,
                              int milliseconds) {
    const QSystemTrayIcon::MessageIcon kind =
        icon == BalloonIcon::kWarning ? QSystemTrayIcon::Warning
        : icon == BalloonIcon::kError ? QSystemTrayIcon::Critical
                                      : QSystemTrayIcon::Information;
    // lastBalloon_ keeps the most recent balloon as "header: text".
    lastBalloon_ = QString::fromStdString(header + ": " + text);
    tray_->showMessage(QString::fromStdString(header), QString::fromStdString(text), kind,
                       milliseconds);
}

int TNimbixForm::ShowMessageBox(const std::string& text, int type) {
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("Nimbix"));
    box.setText(QString::fromStdString(text));
    // The low four bits choose the buttons and the next four choose the icon. For example, 0x34
    // gives Yes and No with a warning icon, and unknown values give OK only with no icon.
    const int buttons = type & 0x0F;
    const int icon = type & 0xF0;
    box.setIcon(icon == 0x10   ? QMessageBox::Critical
                : icon == 0x20 ? QMessageBox::Question
                : icon == 0x30 ? QMessageBox::Warning
                : icon == 0x40 ? QMessageBox::Information
                               : QMessageBox::NoIcon);
    switch (buttons) {
        case 1:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case 3:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case 4:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return kIdOk;
        case QMessageBox::Cancel:
            return kIdCancel;
        case QMessageBox::Yes:
            return 6;
        case QMessageBox::No:
            return kIdNo;
        // Closing the box without any of the listed buttons counts as Cancel.
        default:
            return kIdCancel;
    }
}

void TNimbixForm::ShowMainWindow() {
    // A pending maximize is used only once and is cleared below, so later shows open the window
    // normally.
    if (maximizeOnShow_ && !isVisible()) {
        showMaximized();
    } else if (isMinimized() || !isVisible()) {
        showNormal();
    }
    maximizeOnShow_ = false;
    update();
    raise();
    activateWindow();
}

void TNimbixForm::HideToTray() {
    if (isVisible()) {
        // The maximized state is remembered only from a visible window, so hiding twice does not
        // lose it.
        maximizeOnShow_ = isMaximized();
    }
    hide();
}

void TNimbixForm::ActivateTrayIcon() {
    tray_->show();
}

void TNimbixForm::SetTrayAnimated(bool animated) {
    // Asking for the state already in effect does nothing, so repeated calls do not restart the
    // pulse.
    if (animated == trayAnimation_.isActive()) {
        return;
    }
    if (animated) {
        trayFrame_ = 0;
        trayAnimation_.start();
    } else {
        trayAnimation_.stop();
        // Stopping always brings back the plain icon, frame 0.
        tray_->setIcon(trayFrames_.front());
    }
}

bool TNimbixForm::IsShownNormally() const {
    return isVisible() && !isMinimized();
}

void TNimbixForm::CloseMainWindow() {
    // This goes through closeEvent, so the core may still refuse the close.
    close();
}

// malloc_trim(0) asks the allocator to return free heap memory to the system without keeping any
// extra padding.
void TNimbixForm::TrimWorkingSet() {
    ::malloc_trim(0);
}

}  // namespace nimbix
