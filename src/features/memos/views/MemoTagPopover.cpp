/*
 * Builds the tag picker card and keeps its cells in step with two lists, the known tags and the
 * selected ones. setTags() stores the lists and rebuild() makes a new cell for each tag, then
 * shows either the grid or the hint. Clicks and entered text leave as signals, and a cell changes
 * its look only when the lists come back changed through setTags(). Each hide starts a timer,
 * which clickShouldOpen() uses to tell a press that has just closed the popover from a click meant
 * to open it.
 */
#include "features/memos/views/MemoTagPopover.h"

#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoTagGrid.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace {

// A cell of the grid: "#tag" on one line and, when selected, a check mark after it.
class TagCell final : public QAbstractButton
{
public:
    TagCell(const QString &tag, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_text(QStringLiteral("#") + tag)
        , m_selected(selected)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const QSizeF text = Painting::textSize(m_text, Painting::font(11));
        // The sums repeat the measures of paintEvent(): 6 at either side, and for a selected cell
        // a gap of 3 and a mark of 9. Change them together, or the text is elided at its preferred
        // width.
        return QSize(qCeil(text.width() + 12 + (m_selected ? 12 : 0)), qCeil(text.height() + 8));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_selected ? Theme::accent() : Theme::accentSoft();
        const QColor foreground
            = m_selected ? Painting::textColorOn(Theme::accent()) : Theme::accent();
        Painting::paintRoundedRect(painter, QRectF(rect()), 4, fill);
        const QFont font = Painting::font(11);
        const qreal mark = m_selected ? 9 + 3 : 0;
        const QRectF inner = QRectF(rect()).adjusted(6, 0, -6, 0);
        // The mark's space is taken off before eliding, so a long tag loses letters and the check
        // mark stays inside the cell.
        const QString text = Painting::elided(m_text, font, inner.width() - mark);
        const qreal textWidth = Painting::textSize(text, font).width();
        // Text and mark are centred as one block. With 62 inside, a text of 30 and a mark of 12,
        // the block starts (62 - 42) / 2 = 10 in from the inner edge; the lower bound of 0 keeps
        // it from starting left of that edge.
        const qreal left
            = inner.left() + std::max<qreal>(0, (inner.width() - textWidth - mark) / 2);
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(
            QRectF(left, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (m_selected)
            Painting::paintSymbol(painter, QRectF(left + textWidth + 3, (height() - 9) / 2.0, 9, 9),
                QStringLiteral("checkmark"), foreground, QFont::Bold);
    }

private:
    QString m_text;
    bool m_selected;
};

} // namespace

MemoTagPopover::MemoTagPopover(const Options &options, QWidget *parent)
    : Popover(parent)
    , m_options(options)
{
    setCardWidth(options.width);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(options.padding, options.padding, options.padding, options.padding);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = new QLabel(options.title, this);
    m_title->setFont(Painting::font(11, QFont::Bold));
    Painting::followThemeColor(m_title, [] { return Theme::textSecondary(); });
    auto *close = new MemoIconButton(
        QSize(16, 16),
        [] {
            return MemoIconButton::Look { QStringLiteral("xmark.circle.fill"), 12,
                Theme::textTertiary() };
        },
        this);
    // Hiding goes through hideEvent(), so the close button starts the same timer as every other
    // way of closing.
    connect(close, &QAbstractButton::clicked, this, &QWidget::hide);
    m_closeButton = close;
    header->addWidget(m_title);
    header->addStretch();
    header->addWidget(close);
    layout->addLayout(header);

    auto *input = new QHBoxLayout;
    input->setSpacing(6);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("输入新标签按回车..."));
    m_field->setFont(Painting::font(options.fieldFontSize));
    // The text is sent as typed, even when empty, and the field is not cleared here. Trimming,
    // rejecting and clearing are left to the receiver.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { emit submitted(m_field->text()); });
    m_addButton = new MemoCapsuleButton(
        [](const MemoCapsuleButton::State &) {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("添加");
            capsule.font = Painting::font(11, QFont::DemiBold);
            capsule.padding = QMarginsF(8, 4, 8, 4);
            capsule.radius = 4;
            capsule.fill = Theme::accent();
            capsule.textColor = Painting::textColorOn(Theme::accent());
            return capsule;
        },
        this);
    connect(
        m_addButton, &QAbstractButton::clicked, this, [this] { emit submitted(m_field->text()); });
    input->addWidget(m_field, 1);
    input->addWidget(m_addButton);
    layout->addLayout(input);

    m_hint = new QLabel(options.emptyHint, this);
    m_hint->setFont(Painting::font(11));
    Painting::followThemeColor(m_hint, [] { return Theme::textTertiary(); });
    m_hint->setWordWrap(true);
    m_hint->setContentsMargins(0, options.emptyHintPadding, 0, options.emptyHintPadding);
    layout->addWidget(m_hint);

    m_caption = new QLabel(options.caption, this);
    m_caption->setFont(Painting::font(10));
    Painting::followThemeColor(m_caption, [] { return Theme::textTertiary(); });
    layout->addWidget(m_caption);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    MemoTagGrid::Options grid;
    grid.minColumnWidth = options.minColumnWidth;
    grid.maxColumnWidth = options.maxColumnWidth;
    // Spacing, padding and centring stay at the grid's defaults; rebuild() relies on its left and
    // right padding being 0 only in so far as heightForWidth() subtracts them itself.
    m_grid = new MemoTagGrid(grid, m_scroll);
    m_grid->setAutoFillBackground(false);
    m_scroll->setWidget(m_grid);
    layout->addWidget(m_scroll);

    TextFieldLook::follow(m_field);
    refreshColors();
    Painting::onThemeChange(this, [this] { refreshColors(); });
    // With no tags set yet, this first pass leaves the hint showing and the caption and grid
    // hidden.
    rebuild();
}

void MemoTagPopover::refreshColors()
{
    QPalette scroll = m_scroll->palette();
    scroll.setColor(QPalette::Window, Theme::cardBackground());
    m_scroll->setPalette(scroll);
    m_grid->setPalette(scroll);
    update();
}

QWidget *MemoTagPopover::cell(const QString &tag) const
{
    return m_grid->cell(tag);
}

void MemoTagPopover::setTags(const QStringList &tags, const QStringList &selected)
{
    // The order of the tags counts in this comparison. Equal lists leave the present cells alone,
    // so repeated calls with the same state cost no rebuild.
    if (tags == m_tags && selected == m_selected)
        return;
    m_tags = tags;
    m_selected = selected;
    rebuild();
}

void MemoTagPopover::rebuild()
{
    QList<QPair<QString, QAbstractButton *>> cells;
    for (const QString &tag : std::as_const(m_tags)) {
        const bool selected = m_selected.contains(tag);
        auto *button = new TagCell(tag, selected, m_grid);
        button->setToolTip(QStringLiteral("#") + tag);
        // The tag is captured by value, since m_tags may be replaced by a setTags() call made
        // while this signal is being handled.
        connect(button, &QAbstractButton::clicked, this, [this, tag] { emit tagClicked(tag); });
        cells.append({ tag, button });
    }
    m_grid->setCells(cells);
    const bool empty = m_tags.isEmpty();
    m_hint->setVisible(empty);
    m_caption->setVisible(!empty);
    m_scroll->setVisible(!empty);
    // The width comes from the options and not from the widget, which may not have been laid out
    // yet. If cells were 22 high, three rows would need 2 + 66 + 12 + 2 = 82 and fit; five rows
    // would need 138, so the area stops at the default 120 and scrolls.
    const int inner = m_options.width - 2 * m_options.padding;
    m_scroll->setFixedHeight(std::min(m_options.maxGridHeight, m_grid->heightForWidth(inner)));
    if (isVisible())
        adjustSize();
}

void MemoTagPopover::showBelow(QWidget *anchor)
{
    showFor(anchor);
    m_field->setFocus();
}

bool MemoTagPopover::wasJustClosed() const
{
    // Before the first hide the timer has never been started and is not valid, so a popover that
    // was never closed does not count as just closed.
    return m_sinceClosed.isValid() && m_sinceClosed.elapsed() < 250;
}

bool MemoTagPopover::clickShouldOpen(MemoTagPopover *popover)
{
    if (!popover)
        return true;
    if (popover->isVisible()) {
        popover->hide();
        return false;
    }
    // If the press closes the popover and the click arrives 80 ms later, the popover is already
    // hidden but still counts as just closed, so the answer is false. After 400 ms the same click
    // opens it.
    return !popover->wasJustClosed();
}

void MemoTagPopover::hideEvent(QHideEvent *event)
{
    // Started before the base class handles the hide, so that anything it triggers already finds
    // wasJustClosed() true.
    m_sinceClosed.start();
    Popover::hideEvent(event);
}
