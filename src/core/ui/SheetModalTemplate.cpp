#include "core/ui/SheetModalTemplate.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/InputFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHeaderLeft = 20;
constexpr int kHeaderRight = 20;
constexpr int kHeaderTop = 18;
constexpr int kHeaderBottom = 14;
constexpr int kHeaderSpacing = 8;
constexpr qreal kIconSide = 17;
constexpr qreal kTitleFontSize = 15;
constexpr int kCloseSide = 24;
constexpr qreal kCloseSymbolSide = 13;
constexpr int kFooterPaddingH = 20;
constexpr int kFooterPaddingV = 14;

QFont titleFont()
{
    return Painting::font(kTitleFontSize, QFont::Bold);
}

// The round close tile of the header: no hover effect, no tooltip.
class SheetCloseButton final : public QAbstractButton
{
public:
    explicit SheetCloseButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(kCloseSide, kCloseSide);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("关闭"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Painting::paintRoundedRect(painter, rect(), kCloseSide / 2.0, Theme::mutedSurface());
        const QRectF symbol((width() - kCloseSymbolSide) / 2.0, (height() - kCloseSymbolSide) / 2.0,
            kCloseSymbolSide, kCloseSymbolSide);
        Painting::paintSymbol(
            painter, symbol, QStringLiteral("xmark"), Theme::textTertiary(), QFont::Bold);
    }
};

// Symbol, title and the close button in one row.
class SheetHeader final : public QWidget
{
public:
    SheetHeader(const QString &title, const QString &icon, QWidget *parent)
        : QWidget(parent)
        , m_title(title)
        , m_icon(icon)
    {
        m_close = new SheetCloseButton(this);
        const int lineHeight = int(std::ceil(Painting::textSize(m_title, titleFont()).height()));
        setFixedHeight(
            kHeaderTop + std::max({ lineHeight, kCloseSide, int(kIconSide) }) + kHeaderBottom);
    }

    QAbstractButton *closeButton() const { return m_close; }

    void setIcon(const QString &icon)
    {
        m_icon = icon;
        update();
    }

    void setTitle(const QString &title)
    {
        m_title = title;
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_close->move(
            width() - kHeaderRight - kCloseSide, rowTop() + (rowHeight() - kCloseSide) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qreal x = kHeaderLeft;
        const qreal centerY = rowTop() + rowHeight() / 2.0;
        if (!m_icon.isEmpty()) {
            Painting::paintSymbol(painter, QRectF(x, centerY - kIconSide / 2, kIconSide, kIconSide),
                m_icon, Theme::accent(), QFont::DemiBold);
            x += kIconSide + kHeaderSpacing;
        }
        const qreal titleRight = width() - kHeaderRight - kCloseSide - kHeaderSpacing;
        const QFont font = titleFont();
        painter.setFont(font);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(x, rowTop(), std::max<qreal>(0, titleRight - x), rowHeight()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            Painting::elided(m_title, font, titleRight - x));
    }

private:
    int rowTop() const { return kHeaderTop; }
    int rowHeight() const { return height() - kHeaderTop - kHeaderBottom; }

    QString m_title;
    QString m_icon;
    SheetCloseButton *m_close = nullptr;
};

class SheetFooterStrip final : public QWidget
{
public:
    explicit SheetFooterStrip(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(
            kFooterPaddingH, kFooterPaddingV, kFooterPaddingH, kFooterPaddingV);
        layout->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::contentBackground());
    }
};

} // namespace

SheetModalTemplate::SheetModalTemplate(const Options &options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_options(options)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(options.title);
    // A window this sheet blocks that takes the keyboard (a click on it, which the window manager
    // answers by focusing it; an activation from code) gives it straight back: keys sent there
    // would reach neither window.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
        [this](QWindow *focused) { takeKeyboardFromBlocked(focused); });
    setFixedSize(options.width, options.height);
    setAutoFillBackground(false);

    m_layout = new QVBoxLayout(this);
    // One pixel all round for the card's edge (see paintEvent).
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    // Content taller than the card is clipped, never grows the card.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto *header = new SheetHeader(options.title, options.icon, this);
    connect(header->closeButton(), &QAbstractButton::clicked, this, [this] { closeClicked(); });
    m_header = header;
    m_layout->addWidget(m_header);
    m_layout->addWidget(new DividerLine(this));

    auto *holder = new QWidget;
    m_contentLayout = new QVBoxLayout(holder);
    const int padding = options.contentPadding;
    m_contentLayout->setContentsMargins(padding, padding, padding, padding);
    m_contentLayout->setSpacing(0);
    if (options.isScrollable) {
        // The card shows through.
        m_scrollArea = transparentScrollArea(holder, this);
        // The fields take the keyboard, not the area around them: it scrolls to the field that
        // Tab reaches, and a key typed into the area would go nowhere.
        m_scrollArea->setFocusPolicy(Qt::NoFocus);
        m_contentArea = m_scrollArea;
    } else {
        holder->setParent(this);
        m_contentArea = holder;
    }
    m_layout->addWidget(m_contentArea, 1);

    m_footerDivider = new DividerLine(this);
    m_footerStrip = new SheetFooterStrip(this);
    m_layout->addWidget(m_footerDivider);
    m_layout->addWidget(m_footerStrip);
    m_footerDivider->hide();
    m_footerStrip->hide();

    Painting::repaintOnThemeChange(this);
}

void SheetModalTemplate::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content)
        m_content->deleteLater();
    while (QLayoutItem *item = m_contentLayout->takeAt(0))
        delete item;
    m_content = content;
    if (!content)
        return;
    m_contentLayout->addWidget(content);
    // Content that does not ask to grow keeps its height at the top, as in a scrolling stack.
    if (!(content->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag))
        m_contentLayout->addStretch(1);
    content->show();
}

void SheetModalTemplate::setFooter(QWidget *footer)
{
    if (m_footer == footer)
        return;
    if (m_footer)
        m_footer->deleteLater();
    m_footer = footer;
    if (footer)
        m_footerStrip->layout()->addWidget(footer);
    m_footerDivider->setVisible(footer != nullptr);
    m_footerStrip->setVisible(footer != nullptr);
}

void SheetModalTemplate::setIcon(const QString &icon)
{
    if (m_options.icon == icon)
        return;
    m_options.icon = icon;
    static_cast<SheetHeader *>(m_header)->setIcon(icon);
}

void SheetModalTemplate::setTitle(const QString &title)
{
    if (m_options.title == title)
        return;
    m_options.title = title;
    setWindowTitle(title);
    static_cast<SheetHeader *>(m_header)->setTitle(title);
}

QAbstractButton *SheetModalTemplate::closeButton() const
{
    return static_cast<SheetHeader *>(m_header)->closeButton();
}

void SheetModalTemplate::closeClicked()
{
    if (m_onClose)
        m_onClose();
    else
        reject();
}

void SheetModalTemplate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Sent before the window maps: what is typed as soon as the sheet shows reaches its first
    // field, unless the sheet chose where typing starts itself.
    if (!focusWidget()) {
        if (QWidget *field = firstTextField())
            field->setFocus(Qt::OtherFocusReason);
    }
    m_takesKeyboard = true;
    // Where the keys were, to be given back there when the sheet closes.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() != this)
        m_focusBefore = focused;
    if (QWindow *window = windowHandle()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
    m_positionCheck.request();
}

QWidget *SheetModalTemplate::firstTextField() const
{
    for (QWidget *widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        if (!widget->isVisibleTo(this) || !widget->isEnabled()
            || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
            // A drop-down's own line edit belongs to the drop-down.
            if (!line->isReadOnly() && !qobject_cast<const QComboBox *>(widget->parentWidget()))
                return widget;
        } else if (const auto *text = qobject_cast<const QTextEdit *>(widget)) {
            if (!text->isReadOnly())
                return widget;
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget)) {
            if (!plain->isReadOnly())
                return widget;
        }
    }
    return nullptr;
}

void SheetModalTemplate::setVisible(bool visible)
{
    if (!visible && isVisible())
        handKeyboardBack();
    QDialog::setVisible(visible);
}

void SheetModalTemplate::handKeyboardBack()
{
    // Only a sheet that has the keyboard hands it on: the window under it takes it before this
    // one unmaps, so what is typed right after the sheet closes reaches that window's field
    // instead of falling into the gap until the window manager moves the focus.
    QWidget *under = parentWidget() ? parentWidget()->window() : nullptr;
    QWindow *own = windowHandle();
    // The widget that had the keys before the sheet opened has them again, whatever took the
    // focus of its window meanwhile (once that window is active).
    const QPointer<QWidget> before = m_focusBefore;
    m_focusBefore.clear();
    if (before && under && before->window() == under && before->isVisible() && before->isEnabled())
        before->setFocus(Qt::ActiveWindowFocusReason);
    if (!under || !under->isVisible() || !own || QGuiApplication::focusWindow() != own)
        return;
    InputFocus::give(under->windowHandle());
    under->activateWindow();
}

void SheetModalTemplate::takeKeyboardFromBlocked(QWindow *focused)
{
    if (!focused || !isVisible() || focused == windowHandle()
        || QApplication::activeModalWidget() != this)
        return;
    // Only a window under this sheet: another window of the program (a file dialog, a popup of
    // its own) keeps what it took.
    const auto windowUnder = [](const QWidget *widget) {
        return widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    };
    bool blocked = false;
    for (QWidget *under = windowUnder(this); under && !blocked; under = windowUnder(under))
        blocked = under->windowHandle() == focused;
    if (!blocked)
        return;
    // After the manager's own handling of the click that focused the window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible() || QApplication::activeModalWidget() != this)
                return;
            raise();
            InputFocus::give(windowHandle());
            activateWindow();
        },
        Qt::QueuedConnection);
}

bool SheetModalTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_takesKeyboard
        && windowHandle()->isExposed()) {
        // Shown on the screen: the sheet takes the keyboard from the window under it at once, so
        // what is typed as soon as it shows reaches its field, whenever the manager activates it.
        m_takesKeyboard = false;
        const QWidget *under = parentWidget() ? parentWidget()->window() : nullptr;
        if (under && QGuiApplication::focusWindow() == under->windowHandle()
            && QGuiApplication::focusWindow() != windowHandle())
            InputFocus::give(windowHandle());
    }
    if (watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move))
        m_positionCheck.request();
    return QDialog::eventFilter(watched, event);
}

void SheetModalTemplate::agreeOnPosition()
{
    // Under a window manager (openbox, metacity) the sheet's native window can keep the origin
    // of the screen as its position while the sheet stands where it was placed over its parent:
    // everything placed in screen coordinates from it (its drop-down menus and popovers) would
    // then open far from their buttons. Telling the window where the sheet stands brings both
    // to the same place; the manager leaves the sheet where it is.
    QWindow *window = windowHandle();
    if (window && isVisible() && window->position() != geometry().topLeft())
        window->setPosition(geometry().topLeft());
}

void SheetModalTemplate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    // A frameless window needs an edge of its own against what lies behind it.
    painter.setPen(QPen(Theme::strongBorder(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
