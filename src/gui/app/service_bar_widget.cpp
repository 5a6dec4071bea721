/*
 * Mirrors the service table into one tool button per record. Sync only adds buttons, and on every
 * call it sets each button's position, visibility and pressed state. The costly restyle runs only
 * when the button's look key changes. Each button carries its index as a property and has this
 * widget as its event filter, so raw mouse events turn into the on* callbacks with that index and
 * a screen x. The logic sets those callbacks and gets its input back only through them.
 */
#include "gui/app/service_bar_widget.h"

#include <QFile>
#include <QIcon>
#include <QMouseEvent>

#include "app/service_bar.h"

namespace nimbix {

namespace {

// Maps a caption colour to a stylesheet colour; any value outside the four cases falls back to the
// first one.
const char* CaptionColorName(CaptionColor color) {
    switch (color) {
        case CaptionColor::kBlack:
            return "#000000";
        case CaptionColor::kGrey:
            return "#8c8c8c";
        case CaptionColor::kBlue:
            return "#1c4fa8";
        case CaptionColor::kRed:
            return "#c8102e";
    }
    return "#000000";
}

}  // namespace

ServiceBarWidget::ServiceBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelBtn"));
    setAutoFillBackground(true);
}

// Returns nullptr outside 0..buttons_.size()-1. Because buttons are never removed, an index past
// the current SrvCount can still return a button.
QToolButton* ServiceBarWidget::ButtonOf(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

void ServiceBarWidget::Sync(const ServiceTable& Srv, int panelHeight) {
    setFixedHeight(panelHeight);
    // Buttons are only created here, never deleted, so any past SrvCount keep their last state.
    while (static_cast<int>(buttons_.size()) < Srv.SrvCount) {
        const int index = static_cast<int>(buttons_.size());
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromStdString("btn" + Srv[index].Name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(32, 32));
        // eventFilter uses this property to tell service buttons from other watched objects.
        button->setProperty("serviceIndex", index);
        button->installEventFilter(this);
        // index is captured by value, so button i always reports i.
        connect(button, &QToolButton::clicked, this, [this, index] { onClick(index); });
        buttons_.push_back(button);
    }
    for (int i = 0; i < Srv.SrvCount; ++i) {
        const ServiceButton& model = Srv[i].Button;
        QToolButton* button = buttons_[static_cast<std::size_t>(i)];
        // Only the x position and the height come from the model; the top is fixed at 3 and the
        // width is the template width.
        button->setGeometry(model.Left, 3, ServiceBar::kTemplateWidth, model.Height);
        button->setVisible(model.Visible);
        button->setDown(model.Down);
        // The bar is drawn every tick; the costly parts only when they change.
        const QString look = QStringLiteral("%1|%2|%3|%4")
                                 .arg(QString::fromStdString(model.Caption))
                                 .arg(model.HasGlyph)
                                 .arg(model.Down)
                                 .arg(static_cast<int>(model.Color));
        // The key joins caption, glyph, pressed state and colour. Pressing a button changes the
        // key, so the button is restyled; an unchanged button is skipped.
        if (button->property("look").toString() == look) {
            continue;
        }
        button->setProperty("look", look);
        button->setText(QString::fromStdString(model.Caption));
        if (model.HasGlyph) {
            // The icon comes from the lower-cased service name, so "Mail" loads
            // ":/icons/mail.svg".
            const QString icon =
                QStringLiteral(":/icons/%1.svg").arg(QString::fromStdString(Srv[i].Name).toLower());
            button->setIcon(QIcon(icon));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        } else {
            button->setIcon(QIcon());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // The pressed state picks both the background and the border; the caption colour comes
        // from the model.
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; font-weight: bold; background: %2;"
                           " border: 2px solid %3; border-radius: 4px; }")
                .arg(QLatin1String(CaptionColorName(model.Color)),
                     model.Down ? QLatin1String("#dce8f7") : QLatin1String("#ffffff"),
                     model.Down ? QLatin1String("#1c4fa8") : QLatin1String("#6d7f99")));
    }
}

// Only double-clicks delivered to the bar itself reach here, not the filtered button events.
void ServiceBarWidget::mouseDoubleClickEvent(QMouseEvent*) {
    onDoubleClick();
}

bool ServiceBarWidget::eventFilter(QObject* watched, QEvent* event) {
    const QVariant index = watched->property("serviceIndex");
    // Objects without the index property pass through untouched.
    if (!index.isValid()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Any button other than middle or right is reported as left.
            const MouseButton button = mouse->button() == Qt::MiddleButton  ? MouseButton::kMiddle
                                       : mouse->button() == Qt::RightButton ? MouseButton::kRight
                                                                            : MouseButton::kLeft;
            onPress(index.toInt(), button, static_cast<int>(mouse->globalPosition().x()));
            break;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // leftHeld reads the buttons held during the move, not the button that caused the
            // event.
            onMove(index.toInt(), (mouse->buttons() & Qt::LeftButton) != 0,
                   static_cast<int>(mouse->globalPosition().x()));
            break;
        }
        case QEvent::MouseButtonRelease:
            onRelease();
            break;
        case QEvent::Enter:
            onEnter(index.toInt());
            break;
        default:
            break;
    }
    // Always false, so the button still handles the event and clicked still reaches onClick.
    return false;
}

}  // namespace nimbix
