/*
 * Shows details of the model's current selection in a strip of value cards or a range row, above a
 * status line that stays visible. All widgets are built once in the constructor; refresh then
 * fills, shows or hides them. Each change of the model leads to refresh, which asks
 * BinaryInspectorText for a new inspection, stores it and touches the widgets only if something
 * visible differs. The copy buttons take their text and toast from the stored inspection at the
 * moment of the click, so it has to be current even when nothing is redrawn.
 */
#include "features/binary/views/BinaryInspectorView.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TransparentScrollArea.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace {

// The number of card widgets made in advance for each row. refresh walks these widgets, not the
// inspection's cards, so cards beyond these counts would not appear; raise the constant when the
// inspection can return more.
constexpr int kMaxValueCards = 9;
constexpr int kRangeCards = 3;

// A band filled with a theme colour, without rounding.
RoundedPanel *band(std::function<QColor()> fill, QWidget *parent)
{
    return new RoundedPanel(
        0, std::move(fill), [] { return QColor(); }, parent, 0);
}

PaintedButton *chipButton(
    const QString &symbol, const QString &text, const QString &help, QWidget *parent)
{
    // The look comes from a function, so the theme colours are read when it runs and not fixed at
    // construction. The strings are captured by value because the function outlives this call.
    auto *button = PaintedButton::forCapsule(
        [symbol, text] {
            Painting::Capsule look = Painting::symbolTextCapsule(
                symbol, text, 11, QFont::Medium, Theme::textPrimary());
            look.spacing = 4;
            look.padding = QMarginsF(8, 4, 8, 4);
            look.radius = 5;
            look.fill = Theme::mutedSurface();
            return look;
        },
        parent);
    button->setToolTip(help);
    return button;
}

} // namespace

// A value card: the title over the value, on the muted surface at 60 %.
class BinaryInspectorView::Card final : public QWidget
{
public:
    explicit Card(QWidget *parent)
        : QWidget(parent)
    {
        // The colours are read in paintEvent, so a repaint is all a theme change needs.
        Painting::repaintOnThemeChange(this);
    }

    void setCard(const BinaryInspectorText::Card &card)
    {
        // An equal card costs neither a layout pass nor a repaint.
        if (card == m_card)
            return;
        m_card = card;
        // The size hint depends on the texts, so the layout has to be told to ask for it again.
        updateGeometry();
        update();
    }
    const BinaryInspectorText::Card &card() const { return m_card; }

    // Adds the paddings that paintEvent takes off again: 8 on each side, 4 above and below, and 2
    // between title and value. toSize rounds to the nearest whole number, so the extra 1 makes up
    // for a lost fraction: a text 52.4 wide gives 68.4, rounded to 68, then 69, which leaves 53
    // for the text. Without it the value could be elided in a card of its own preferred size.
    QSize sizeHint() const override
    {
        const QSizeF title = Painting::textSize(m_card.title, titleFont());
        const QSizeF value = Painting::textSize(m_card.value, valueFont());
        return QSizeF(std::max(title.width(), value.width()) + 16,
                   title.height() + 2 + value.height() + 8)
                   .toSize()
            + QSize(1, 1);
    }
    // Keeps the layout from squeezing a card below its texts; in the value strip the surplus width
    // is scrolled instead.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 5, Painting::withOpacity(Theme::mutedSurface(), 0.6));
        const QRectF inner = QRectF(rect()).adjusted(8, 4, -8, -4);
        const qreal titleHeight = Painting::textSize(m_card.title, titleFont()).height();
        painter.setFont(titleFont());
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), titleHeight),
            Qt::AlignLeft | Qt::AlignVCenter, m_card.title);
        painter.setFont(valueFont());
        painter.setPen(Theme::textPrimary());
        // The value gets the height left under the title and the gap of 2, and is centred
        // vertically in it.
        const QRectF value(inner.left(), inner.top() + titleHeight + 2, inner.width(),
            inner.height() - titleHeight - 2);
        // Elision matters only when the card ends up narrower than its size hint.
        painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(m_card.value, valueFont(), value.width()));
    }

private:
    static QFont titleFont() { return Painting::font(9, QFont::Medium); }
    static QFont valueFont() { return Fonts::monospaced(11, QFont::DemiBold); }

    BinaryInspectorText::Card m_card;
};

BinaryInspectorView::BinaryInspectorView(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto detailFill = [] { return Painting::withOpacity(Theme::toolbarBackground(), 0.85); };

    // One byte: the value cards, scrolled sideways without bars.
    m_cardsRow = new QWidget(this);
    auto *cardsColumn = new QVBoxLayout(m_cardsRow);
    cardsColumn->setContentsMargins(0, 0, 0, 0);
    cardsColumn->setSpacing(0);
    // Made without a parent because it becomes the scroll area's widget; refresh reaches it again
    // through m_cardsScroll.
    auto *strip = new QWidget;
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(16, 8, 16, 8);
    stripRow->setSpacing(16);
    for (int i = 0; i < kMaxValueCards; ++i) {
        auto *card = new Card(strip);
        m_valueCards.append(card);
        stripRow->addWidget(card);
    }
    // The stretch takes the spare width, so the visible cards keep their own size and stay at the
    // left.
    stripRow->addStretch();
    auto *cardsBand = band(detailFill, m_cardsRow);
    auto *cardsBandLayout = new QVBoxLayout(cardsBand);
    cardsBandLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsScroll = transparentScrollArea(strip, cardsBand, ScrollBars::hidden);
    cardsBandLayout->addWidget(m_cardsScroll);
    cardsColumn->addWidget(cardsBand);
    cardsColumn->addWidget(new DividerLine(m_cardsRow));
    column->addWidget(m_cardsRow);

    // Two or more bytes: the range, the previews and the copies.
    m_rangeRow = new QWidget(this);
    auto *rangeColumn = new QVBoxLayout(m_rangeRow);
    rangeColumn->setContentsMargins(0, 0, 0, 0);
    rangeColumn->setSpacing(0);
    auto *rangeBand = band(detailFill, m_rangeRow);
    auto *rangeRow = new QHBoxLayout(rangeBand);
    rangeRow->setContentsMargins(16, 8, 16, 8);
    rangeRow->setSpacing(16);
    for (int i = 0; i < kRangeCards; ++i) {
        auto *card = new Card(rangeBand);
        m_rangeCards.append(card);
        rangeRow->addWidget(card);
    }
    // Pushes the copy buttons to the right edge, away from the cards.
    rangeRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_copyHex = chipButton(QStringLiteral("doc.on.doc"), QStringLiteral("复制已选 Hex"),
        QStringLiteral("将选中的十六进制序列复制到剪贴板"), rangeBand);
    m_copyText = chipButton(QStringLiteral("text.alignleft"), QStringLiteral("复制文本"),
        QStringLiteral("将选中的解码文本复制到剪贴板"), rangeBand);
    buttons->addWidget(m_copyHex);
    buttons->addWidget(m_copyText);
    rangeRow->addLayout(buttons);
    rangeColumn->addWidget(rangeBand);
    rangeColumn->addWidget(new DividerLine(m_rangeRow));
    column->addWidget(m_rangeRow);

    // The status line.
    auto *status = band([] { return Theme::toolbarBackground(); }, this);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(16, 6, 16, 6);
    statusRow->setSpacing(4);
    m_statusLabel = new QLabel(status);
    m_statusLabel->setFont(Painting::font(11));
    statusRow->addWidget(m_statusLabel);
    m_statusValue = new QLabel(status);
    m_statusValue->setFont(Fonts::monospaced(11, QFont::Bold));
    Painting::followThemeColor(m_statusValue, [] { return Theme::accent(); });
    statusRow->addWidget(m_statusValue);
    m_copyByteHex = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look;
            look.text = QStringLiteral("复制Hex");
            look.font = Painting::font(10);
            look.padding = QMarginsF(4, 1, 4, 1);
            look.radius = 3;
            look.textColor = Theme::textSecondary();
            look.fill = Theme::mutedSurface();
            return look;
        },
        status);
    statusRow->addWidget(m_copyByteHex);
    statusRow->addStretch();
    auto *keys = new QLabel(BinaryInspectorText::keysText(), status);
    keys->setFont(Painting::font(10, QFont::Medium));
    Painting::followThemeColor(keys, [] { return Theme::textTertiary(); });
    statusRow->addWidget(keys);
    column->addWidget(status);

    // The three copy handlers test their optional first, so a click does nothing when the current
    // inspection offers no such text.
    connect(m_copyHex, &QAbstractButton::clicked, this, [this] {
        if (m_inspection.copyHex)
            m_model.copyToPasteboard(m_inspection.copyHex->text, m_inspection.copyHex->toast);
    });
    connect(m_copyText, &QAbstractButton::clicked, this, [this] {
        if (m_inspection.copyText)
            m_model.copyToPasteboard(m_inspection.copyText->text, m_inspection.copyText->toast);
    });
    connect(m_copyByteHex, &QAbstractButton::clicked, this, [this] {
        if (m_inspection.copyByteHex)
            m_model.copyToPasteboard(
                m_inspection.copyByteHex->text, m_inspection.copyByteHex->toast);
    });
    // The status label's colour is set only in refresh, which returns early when the content is
    // unchanged. Clearing the flag makes it run through and pick up the new theme.
    Painting::onThemeChange(this, [this] {
        m_shownOnce = false;
        refresh();
    });
    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryInspectorView::refresh);
    // Fills the widgets from the present selection, without waiting for the first change.
    refresh();
}

// Taken from the stored inspection, not from the labels, so it is the same line that refresh
// compares.
QString BinaryInspectorView::statusText() const
{
    return m_inspection.statusLine();
}

void BinaryInspectorView::refresh()
{
    using BinaryInspectorText::Appearance;
    // The selected range counts from the start of the page; the base offset is passed along to
    // place it in the file.
    BinaryInspectorText::Inspection inspection = BinaryInspectorText::inspect(
        m_model.pageData(), m_model.selectedRange(), m_model.baseOffset());
    // Compares what is on display: the appearance, the cards and the status line. The flag makes
    // the first call count as different, even if the inspection equals the default one.
    const bool same = m_shownOnce && inspection.appearance == m_inspection.appearance
        && inspection.cards == m_inspection.cards
        && inspection.statusLine() == m_inspection.statusLine();
    // Stored before the early return, because the copy texts are not part of the comparison and
    // the buttons must not hand out those of an earlier selection.
    m_inspection = std::move(inspection);
    if (same)
        return;
    m_shownOnce = true;

    const Appearance appearance = m_inspection.appearance;
    m_cardsRow->setVisible(appearance == Appearance::byte);
    m_rangeRow->setVisible(appearance == Appearance::range);
    // With nothing selected this picks the value cards, whose row has just been hidden.
    QList<Card *> &cards = appearance == Appearance::range ? m_rangeCards : m_valueCards;
    for (int i = 0; i < cards.size(); ++i) {
        // Surplus widgets are hidden, not deleted: with 5 cards in the inspection, the first 5 of
        // the 9 are filled and the other 4 disappear from the layout.
        const bool shown = i < m_inspection.cards.size();
        if (shown)
            cards[i]->setCard(m_inspection.cards[i]);
        cards[i]->setVisible(shown);
    }
    // Measured after the cards are filled and hidden, since both affect the strip's size hint. The
    // height has to be set by hand because a scroll area does not follow its content.
    if (appearance == Appearance::byte) {
        // The strip as high as its cards.
        m_cardsScroll->setFixedHeight(m_cardsScroll->widget()->sizeHint().height());
    }

    m_statusLabel->setText(m_inspection.statusLabel);
    QPalette palette = m_statusLabel->palette();
    // WindowText is the role a label draws its text in. With no selection the label stands alone
    // and gets the stronger colour; otherwise it steps back behind the value.
    palette.setColor(QPalette::WindowText,
        appearance == Appearance::none ? Theme::textSecondary() : Theme::textTertiary());
    m_statusLabel->setPalette(palette);
    m_statusValue->setText(m_inspection.statusValue);
    // A hidden label also gives up its spacing in the row.
    m_statusValue->setVisible(!m_inspection.statusValue.isEmpty());
    m_copyByteHex->setVisible(appearance == Appearance::byte);
}
