/*
 * Builds a row of theme-painted buttons and ties a sheet's keys to them. Clicks on cancel and an
 * Escape seen by the event filter meet in cancel(), while confirm runs its callback through the
 * button's clicked signal, so a disabled button blocks Return as well as the mouse. The filter
 * must sit on the current top-level window, so watchWindow runs at construction and again whenever
 * the footer is reparented or shown.
 */
#include "core/ui/StandardModalFooter.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kButtonHeight = 28;
constexpr int kButtonPaddingH = 14;
constexpr int kMinimumButtonWidth = 72;
constexpr qreal kButtonRadius = 6;
constexpr qreal kFontSize = 13;
constexpr int kSpacing = 8;
constexpr qreal kDisabledOpacity = 0.45;

// A push button painted from the theme: the plain bordered cancel, or the filled, tinted confirm.
class FooterButton final : public QPushButton
{
public:
    FooterButton(const QString &title, bool prominent, bool destructive, QWidget *parent)
        : QPushButton(title, parent)
        , m_prominent(prominent)
        , m_destructive(destructive)
    {
        setAttribute(Qt::WA_Hover);
        // Tab reaches the button but a click does not move focus to it, so a field being edited
        // keeps the focus.
        setFocusPolicy(Qt::TabFocus);
        // Only the confirm button is the dialog's default; Return must never reach cancel.
        setAutoDefault(false);
        setCursor(Qt::ArrowCursor);
    }

    QSize sizeHint() const override
    {
        // Text 30.2 wide needs 31 + 28 = 59 and is raised to 72; text 60 wide gives 88. The hint
        // doubles as the minimum size, so a layout does not squeeze the title.
        const qreal textWidth = Painting::textSize(text(), font()).width();
        return QSize(std::max(kMinimumButtonWidth, int(std::ceil(textWidth)) + 2 * kButtonPaddingH),
            kButtonHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(kDisabledOpacity);
        const bool hovered = isEnabled() && underMouse();
        const bool pressed = isDown();
        QColor fill;
        QColor border;
        QColor textColor;
        if (m_prominent) {
            fill = m_destructive ? Theme::danger() : Theme::accent();
            if (pressed)
                fill = fill.darker(115);
            else if (hovered)
                fill = fill.lighter(108);
            // Chosen after the fill is shaded, so it is derived from the colour really shown.
            textColor = Painting::textColorOn(fill);
        } else {
            fill = pressed ? Theme::selectedBackground()
                : hovered  ? Theme::hoverBackground()
                           : Theme::cardBackground();
            border = Theme::strongBorder();
            textColor = Theme::textPrimary();
        }
        // Inset by half a pixel so the 1-wide border, centred on the edge, stays inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        Painting::paintRoundedRect(painter, box, kButtonRadius, fill, border, 1,
            { Painting::withOpacity(QColor(Qt::black), 0.06), 1, QPointF(0, 0.5) });
        if (hasFocus() && m_keyboardFocus) {
            Painting::paintRoundedRect(painter, box, kButtonRadius, QColor(),
                Painting::withOpacity(Theme::accent(), 0.6), 2);
        }
        painter.setFont(font());
        painter.setPen(textColor);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // Focus arriving another way, such as window activation, clears the flag, so the ring
        // shows only after Tab or Shift+Tab.
        m_keyboardFocus
            = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QPushButton::focusInEvent(event);
    }

private:
    bool m_prominent = false;
    bool m_destructive = false;
    bool m_keyboardFocus = false;
};

} // namespace

StandardModalFooter::StandardModalFooter(const QString &cancelTitle,
    const std::optional<QString> &confirmTitle, bool confirmDisabled, bool isDestructive,
    std::function<void()> onCancel, std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent)
    , m_confirmDisabled(confirmDisabled)
    , m_onCancel(std::move(onCancel))
    , m_onConfirm(std::move(onConfirm))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addStretch(1);

    const QFont buttonFont = Painting::font(kFontSize, QFont::Normal);
    m_cancel = new FooterButton(cancelTitle, false, false, this);
    m_cancel->setFont(buttonFont);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    layout->addWidget(m_cancel);

    // At this point window() may still be the footer itself or a temporary parent; event() looks
    // again later.
    watchWindow();

    if (confirmTitle) {
        m_confirm = new FooterButton(*confirmTitle, true, isDestructive, this);
        m_confirm->setFont(Painting::font(kFontSize, QFont::Medium));
        // The dialog's default button: Return clicks it while it is enabled.
        m_confirm->setDefault(true);
        m_confirm->setEnabled(!confirmDisabled);
        connect(m_confirm, &QPushButton::clicked, this, [this] {
            // Calling an empty std::function throws, and onConfirm defaults to empty.
            if (m_onConfirm)
                m_onConfirm();
        });
        layout->addWidget(m_confirm);
    }
    Painting::repaintOnThemeChange(this);
    Painting::repaintOnThemeChange(m_cancel);
    if (m_confirm)
        Painting::repaintOnThemeChange(m_confirm);
}

void StandardModalFooter::setConfirmDisabled(bool disabled)
{
    // Stored even without a confirm button, so isConfirmDisabled still reports the last value set.
    m_confirmDisabled = disabled;
    if (m_confirm)
        m_confirm->setEnabled(!disabled);
}

// Escape is taken as a key press that reached the window, not as a shortcut: a drop-down's list
// closes itself on Escape without taking the key, and a shortcut would then still fire for the
// sheet under it.
void StandardModalFooter::watchWindow()
{
    QWidget *next = window();
    if (next == m_window)
        return;
    // The filter moves with the footer instead of piling up. m_window is a QPointer, so a
    // destroyed window reads as null here.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = next;
    // With no parent the footer is its own window and gets no filter.
    if (m_window && m_window != this)
        m_window->installEventFilter(this);
}

bool StandardModalFooter::event(QEvent *event)
{
    // The window it ends up in is known once it is placed, at the latest when it shows.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

bool StandardModalFooter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape with a modifier passes on; a plain one is consumed, so the dialog's own Escape
        // handling does not reject it behind onCancel's back.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            cancel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StandardModalFooter::cancel()
{
    // A given onCancel replaces the dismissal, so it has to close the sheet itself if that is
    // wanted. Without one, a window that is not a QDialog stays open.
    if (m_onCancel) {
        m_onCancel();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->reject();
}
