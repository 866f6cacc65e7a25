/*
 * Builds small form parts from Theme colours and Painting calls, some by assembling Qt widgets,
 * others as widgets that paint themselves. In the painted ones, the size and paint code share
 * paddings and fonts and have to change together, or text gets cut. A pick in TextPicker's menu
 * goes through textPickerOption() to setCurrent(), whose signal choicePicker() turns into an index
 * for its caller.
 */
#include "core/ui/FormPieces.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "platform/Symbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace FormPieces {

namespace {

// Shared by browseButton()'s size and paint functions, so that what is drawn fits what was
// measured.
const QMarginsF kBrowsePadding(10, 7, 10, 7);
constexpr qreal kBrowseSymbol = 12;
constexpr qreal kBrowseSpacing = 4;

QFont browseFont()
{
    return Painting::font(12, QFont::Medium);
}

} // namespace

QLabel *formCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(12, QFont::Bold));
    Painting::followThemeColor(label, [] { return Theme::textSecondary(); });
    return label;
}

QWidget *captionedBlock(QWidget *parent, const QString &caption, QWidget *body, int spacing)
{
    auto *block = new QWidget(parent);
    auto *stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    stack->addWidget(formCaption(caption, block));
    // From here the block owns body and deletes it along with itself.
    body->setParent(block);
    stack->addWidget(body);
    return block;
}

QWidget *formFieldFrame(QLineEdit *field, QWidget *parent)
{
    auto *frame = RoundedPanel::card(6, parent);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 8, 10, 8);
    field->setParent(frame);
    // Passes on the font the field has now, so a caller who wants another one sets it before this
    // call.
    TextFieldLook::plain(field, field->font());
    row->addWidget(field);
    return frame;
}

BrowseButtonLabel browseButtonLabel()
{
    return { QStringLiteral("folder"), QStringLiteral("浏览...") };
}

PaintedButton *browseButton(QWidget *parent)
{
    const BrowseButtonLabel label = browseButtonLabel();
    const auto size = [label] {
        // A text 40 wide and 15 high gives 10 + 12 + 4 + 40 + 10 = 76 by 7 + 15 + 7 = 29. The
        // symbol sets the height only when it is taller than the text.
        const QSizeF text = Painting::textSize(label.text, browseFont());
        return QSize(qCeil(kBrowsePadding.left() + kBrowseSymbol + kBrowseSpacing + text.width()
                         + kBrowsePadding.right()),
            qCeil(kBrowsePadding.top() + std::max(text.height(), kBrowseSymbol)
                + kBrowsePadding.bottom()));
    };
    auto *button = new PaintedButton(
        size,
        [label](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 6, Theme::contentBackground(), Theme::border(), 1);
            // The panel is already painted at this point, so this capsule sets no fill.
            Painting::Capsule capsule;
            capsule.text = label.text;
            capsule.font = browseFont();
            capsule.symbol = label.symbol;
            capsule.symbolSize = kBrowseSymbol;
            capsule.spacing = kBrowseSpacing;
            capsule.padding = kBrowsePadding;
            capsule.textColor = Theme::textPrimary();
            Painting::paintCapsule(painter, rect, capsule);
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QAction *textPickerOption(QMenu &menu, const QString &text, const QString &current,
    const std::function<void(const QString &)> &choose)
{
    QAction *action = menu.addAction(text);
    // Only an entry equal to current is made checkable; the others are plain actions with no check
    // state.
    if (text == current) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // choose and text are copied, since the caller's may be gone when the user picks. With the
    // menu as context, the connection ends when the menu does.
    QObject::connect(action, &QAction::triggered, &menu, [choose, text] { choose(text); });
    return action;
}

// The size and paint functions read m_current, which is constructed after the base class, so they
// can run only once it exists.
TextPicker::TextPicker(QStringList options, QString current, QWidget *parent)
    : PaintedButton(
        [this] {
            const QSizeF text = Painting::textSize(m_current, Painting::font(13));
            // Left margin 10, text, gap 6, chevron 9, right margin 10: a text 50 wide gives 85.
            // Painting keeps the last 25 (6 + 9 + 10) free of text.
            return QSize(qCeil(10 + text.width() + 6 + 9 + 10), qCeil(text.height() + 10));
        },
        [this](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(painter, rect, 6,
                hovered ? Theme::hoverBackground() : Theme::cardBackground(), Theme::border(), 1);
            painter.setFont(Painting::font(13));
            painter.setPen(Theme::textPrimary());
            painter.drawText(
                rect.adjusted(10, 0, -25, 0), Qt::AlignLeft | Qt::AlignVCenter, m_current);
            Painting::paintSymbol(painter,
                QRectF(rect.right() - 10 - 9, rect.center().y() - 4.5, 9, 9),
                QStringLiteral("chevron.down"), Theme::textSecondary(), QFont::Bold);
        },
        parent)
    , m_options(std::move(options))
    , m_current(std::move(current))
{
    setCursor(Qt::PointingHandCursor);
    // The builder reads m_options and m_current when it runs, so the check mark follows the latest
    // choice.
    setMenuBuilder([this](QMenu &menu) {
        for (const QString &option : std::as_const(m_options))
            textPickerOption(
                menu, option, m_current, [this](const QString &value) { setCurrent(value); });
    });
}

void TextPicker::setCurrent(const QString &value)
{
    if (value == m_current)
        return;
    // Stored before the signal, so a slot that asks the picker gets the new value. The value is
    // not checked against m_options.
    m_current = value;
    refresh();
    emit currentChanged(value);
}

TextPicker *choicePicker(const QStringList &options, const QString &current,
    std::function<void(qsizetype)> choose, QWidget *parent)
{
    auto *picker = new TextPicker(options, current, parent);
    picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(picker, &TextPicker::currentChanged, picker,
        [picker, choose = std::move(choose)](const QString &value) {
            // With options A, B and C, picking C calls choose(2). Duplicate texts report the first
            // one's index, and a value that is not among the options reports nothing.
            const qsizetype index = picker->options().indexOf(value);
            if (index >= 0)
                choose(index);
        });
    return picker;
}

PathStatusLine::PathStatusLine(QWidget *parent)
    : QWidget(parent)
{
    Painting::repaintOnThemeChange(this);
}

void PathStatusLine::setExists(bool exists)
{
    if (exists == m_exists)
        return;
    m_exists = exists;
    update();
}

QString PathStatusLine::text() const
{
    return m_exists ? QStringLiteral("文件已找到，支持实时高亮读取")
                    : QStringLiteral("提示: 指定路径文件当前不存在");
}

QSize PathStatusLine::sizeHint() const
{
    const QSizeF text = Painting::textSize(this->text(), Painting::font(11));
    // The symbol's 10 and a gap of 5 make the 15 that painting skips before the text; the 2 is the
    // strip paintEvent() leaves free at the top.
    return QSize(qCeil(10 + 5 + text.width()), qCeil(2 + text.height()));
}

void PathStatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_exists ? Theme::success() : Theme::warning();
    const QRectF area = QRectF(rect()).adjusted(0, 2, 0, 0);
    Painting::paintSymbol(painter, QRectF(0, area.center().y() - 5, 10, 10),
        m_exists ? QStringLiteral("checkmark.circle.fill")
                 : QStringLiteral("exclamationmark.triangle.fill"),
        colour);
    painter.setFont(Painting::font(11));
    painter.setPen(colour);
    painter.drawText(area.adjusted(15, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

ColorSwatch::ColorSwatch(
    QString hex, std::function<bool()> isSelected, QWidget *parent, int diameter)
    : QAbstractButton(parent)
    , m_hex(std::move(hex))
    , m_isSelected(std::move(isSelected))
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, for instance in a text field.
    setFocusPolicy(Qt::NoFocus);
    setObjectName(m_hex);
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(m_hex));
    painter.drawEllipse(circle);
    // Asked at each paint and not watched, so whoever changes the selection has to call update()
    // on the swatches concerned.
    if (m_isSelected && m_isSelected()) {
        painter.setBrush(Qt::NoBrush);
        // A pen 2.5 wide reaches 1.25 to each side of its path, so the ring is inset by 1.25 to
        // lie inside the circle. An alpha of 102 out of 255 is 40% black.
        painter.setPen(QPen(QColor(0, 0, 0, 102), 2.5));
        painter.drawEllipse(circle.adjusted(1.25, 1.25, -1.25, -1.25));
    }
}

} // namespace FormPieces
