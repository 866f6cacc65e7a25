#include "core/ui/DocumentListWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kRowPadX = 10;
constexpr qreal kRowPadY = 8;
constexpr qreal kDot = 8;
constexpr qreal kTile = 22;
constexpr qreal kRowSpacing = 8;
constexpr qreal kColumnSpacing = 3;
constexpr qreal kMetaSpacing = 6;

QFont titleFont(bool selected)
{
    return Fonts::font(12, selected ? QFont::DemiBold : QFont::Medium);
}

QFont countFont()
{
    return Fonts::monospaced(10);
}

QFont bulletFont()
{
    return Fonts::font(8);
}

QFont timeFont()
{
    return Fonts::font(10);
}

qreal titleLineHeight()
{
    return std::max(Painting::textSize(QStringLiteral("导"), titleFont(true)).height(), 20.0);
}

qreal metaLineHeight()
{
    return Painting::textSize(QStringLiteral("0"), countFont()).height();
}

} // namespace

// MARK: DocumentSearchField

DocumentSearchField::DocumentSearchField(const QString &placeholder, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8 + 11 + 6, 5, 8, 5);
    row->setSpacing(6);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(placeholder);
    TextFieldLook::plain(m_field, Fonts::font(12));
    m_clear = new PaintedButton(QSize(14, 14),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(1.5, 1.5, -1.5, -1.5),
                QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        this);
    m_clear->hide();
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_clear->setVisible(m_clearable && !text.isEmpty());
        emit textEdited(text);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->clear();
        m_clear->hide();
        emit textEdited(QString());
    });
    Painting::repaintOnThemeChange(this);
}

void DocumentSearchField::setText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setText(text);
    m_clear->setVisible(m_clearable && !text.isEmpty());
}

void DocumentSearchField::setClearable(bool clearable)
{
    m_clearable = clearable;
    m_clear->setVisible(m_clearable && !m_field->text().isEmpty());
}

void DocumentSearchField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    Painting::paintRoundedRect(painter, box, 6, Theme::cardBackground(), Theme::border(), 1);
    Painting::paintSymbol(painter, QRectF(8, box.center().y() - 5.5, 11, 11),
        QStringLiteral("magnifyingglass"), Theme::textTertiary());
}

// MARK: DocumentListRow

DocumentListRow::DocumentListRow(const QString &id, const QString &renamePlaceholder, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_rename = new QLineEdit(this);
    m_rename->setPlaceholderText(renamePlaceholder);
    TextFieldLook::plain(m_rename, Fonts::font(12, QFont::Bold));
    m_rename->setTextMargins(4, 2, 4, 2);
    m_rename->hide();
    connect(m_rename, &QLineEdit::returnPressed, this,
        [this] { emit renameCommitted(m_rename->text()); });
    Painting::repaintOnThemeChange(this);
}

void DocumentListRow::setLook(const Look &look)
{
    m_look = look;
    update();
}

void DocumentListRow::startRename(const QString &text)
{
    m_rename->setText(text);
    m_rename->show();
    m_rename->setGeometry(titleRect().toAlignedRect());
    m_rename->setFocus(Qt::OtherFocusReason);
    m_rename->selectAll();
    update();
}

void DocumentListRow::endRename()
{
    m_rename->hide();
    update();
}

bool DocumentListRow::isRenaming() const
{
    return !m_rename->isHidden();
}

QString DocumentListRow::metaText() const
{
    QStringList parts { m_look.count };
    parts << m_look.moreCounts;
    if (!m_look.time.isEmpty())
        parts << m_look.time;
    return parts.join(QStringLiteral(" • "));
}

QRectF DocumentListRow::titleRect() const
{
    const qreal left = kRowPadX + (m_look.tileSymbol.isEmpty() ? kDot : kTile) + kRowSpacing;
    return QRectF(left, kRowPadY, std::max<qreal>(0, width() - left - kRowPadX), titleLineHeight());
}

QSize DocumentListRow::sizeHint() const
{
    const qreal height = kRowPadY + titleLineHeight() + kColumnSpacing + metaLineHeight() + kRowPadY;
    return QSize(200, int(std::ceil(height)));
}

QSize DocumentListRow::minimumSizeHint() const
{
    return QSize(60, sizeHint().height());
}

void DocumentListRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (m_look.isSelected)
        Painting::paintRoundedRect(painter, box, 6, Theme::mutedSurface(),
            Painting::withOpacity(Theme::accent(), 0.35), 1);

    const QRectF title = titleRect();
    const qreal contentTop = kRowPadY;
    const qreal contentHeight = title.height() + kColumnSpacing + metaLineHeight();
    if (m_look.tileSymbol.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.dot);
        painter.drawEllipse(QRectF(kRowPadX, contentTop + contentHeight / 2 - kDot / 2, kDot, kDot));
    } else {
        const QRectF tile(kRowPadX, contentTop + contentHeight / 2 - kTile / 2, kTile, kTile);
        Painting::paintRoundedRect(painter, tile, 4,
            m_look.isSelected ? Painting::withOpacity(Theme::accent(), 0.15)
                              : Painting::withOpacity(QColor(Qt::black), 0.04));
        // The symbol at type size 10: about 12 points.
        Painting::paintSymbol(painter, QRectF(tile.center() - QPointF(6, 6), QSizeF(12, 12)),
            m_look.tileSymbol, m_look.isSelected ? Theme::accent() : Theme::textSecondary(),
            QFont::DemiBold);
    }

    if (isRenaming()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::cardBackground());
        painter.drawRoundedRect(title, 4, 4);
    } else {
        const QFont font = titleFont(m_look.isSelected);
        painter.setFont(font);
        painter.setPen(m_look.isSelected ? Theme::accent() : Theme::textPrimary());
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(m_look.title, font, title.width()));
    }

    qreal x = title.left();
    const QRectF meta(x, title.bottom() + kColumnSpacing, title.width(), metaLineHeight());
    painter.setPen(Theme::textTertiary());
    const auto part = [&](const QString &text, const QFont &font) {
        const qreal width = Painting::textSize(text, font).width();
        painter.setFont(font);
        painter.drawText(QRectF(x, meta.top(), width + 1, meta.height()),
            Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + kMetaSpacing;
    };
    part(m_look.count, countFont());
    for (const QString &more : m_look.moreCounts) {
        part(QStringLiteral("•"), bulletFont());
        part(more, countFont());
    }
    if (!m_look.time.isEmpty()) {
        part(QStringLiteral("•"), bulletFont());
        part(m_look.time, timeFont());
    }
}

void DocumentListRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_rename->setGeometry(titleRect().toAlignedRect());
}

void DocumentListRow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DocumentListRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void DocumentListRow::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(event->globalPos());
    event->accept();
}
