/*
 * Builds the page that selects, rotates and splits the pages of one PDF: a page grid, a header and
 * three option sections. The selection, the range text, the action and the card size live in the
 * view model; controls write to it, and painted pieces read it back through functions each time
 * they are measured or drawn. refreshPage carries the view model's state to the widgets that hold
 * a copy of their own, such as the range field and the slider, and opens or closes the preview.
 * The constructor has to create all the widgets before it connects them and refreshes.
 */
#include "features/pdftools/views/PdfSplitView.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfPageGrid.h"
#include "features/pdftools/views/PdfPagePreviewDialog.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FormPieces.h"
#include "core/ui/HoverButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace PdfPageToolTexts;

namespace {

// A widget painted by a function, sized by another.
class Painted final : public QWidget
{
public:
    // Both functions are kept and run at later size requests and repaints, so whatever they
    // capture by pointer must live as long as this widget.
    Painted(std::function<QSize()> size, std::function<void(QPainter &, const QRectF &)> paint,
        QWidget *parent)
        : QWidget(parent)
        , m_size(std::move(size))
        , m_paint(std::move(paint))
    {
        Painting::repaintOnThemeChange(this);
    }
    QSize sizeHint() const override { return m_size(); }
    // The minimum width is 0 unless setMinimumHintWidth raises it, so a layout may squeeze the
    // piece; the height is not given up.
    QSize minimumSizeHint() const override { return QSize(m_minimumWidth, m_size().height()); }
    void setMinimumHintWidth(int width) { m_minimumWidth = width; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, QRectF(rect()));
    }

private:
    std::function<QSize()> m_size;
    std::function<void(QPainter &, const QRectF &)> m_paint;
    int m_minimumWidth = 0;
};

// Built anew on each call, so the colours are those of the theme at that moment. The padding is 8
// at the sides and 4 above and below.
Painting::Capsule toolCapsule(const QString &symbol, qreal symbolSize, const QString &text)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Painting::font(11, QFont::Medium);
    capsule.padding = QMarginsF(8, 4, 8, 4);
    capsule.symbol = symbol;
    capsule.symbolSize = symbolSize;
    capsule.spacing = 4;
    capsule.radius = 5;
    capsule.textColor = Theme::textPrimary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

QFont pdfSplitViewBadgeFont()
{
    return Painting::font(11, QFont::DemiBold);
}

// One of the four actions: the radio mark, the action's symbol and title over its description.
class ActionCard final : public HoverButton
{
public:
    // The card keeps no chosen state of its own: it asks the function at every repaint. Whoever
    // changes the action must therefore have the cards repainted, as refreshPage does.
    ActionCard(SplitAction action, std::function<bool()> chosen, QWidget *parent)
        : HoverButton(parent)
        , m_action(action)
        , m_chosen(std::move(chosen))
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
        setText(EnumText::label(action));
        Painting::repaintOnThemeChange(this);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Insets of 9 above and below, the title line, a gap of 3 and the wrapped description.
        // paintEvent uses the same figures, so a change here has to be made there too.
        return int(std::ceil(9 + titleHeight() + 3 + descriptionHeight(width) + 9));
    }
    QSize sizeHint() const override { return QSize(280, heightForWidth(280)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = m_chosen();
        Painting::paintRoundedRect(painter, QRectF(rect()), 8,
            chosen ? Painting::withOpacity(Theme::accentSoft(), 0.5)
                   : Painting::withOpacity(Theme::mutedSurface(), 0.3),
            chosen ? Painting::withOpacity(Theme::accent(), 0.6) : QColor(), 1);
        Painting::paintSymbol(painter, QRectF(9, 9 + 2, 13, 13),
            chosen ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
            chosen ? Theme::accent() : Theme::textTertiary());
        // Inset 9, radio mark 13 and gap 10 put the content at 32. The description starts there,
        // and the title follows the action's symbol of 11 and a gap of 6, at 49.
        const qreal left = 9 + 13 + 10;
        const qreal title = titleHeight();
        Painting::paintSymbol(painter, QRectF(left, 9 + title / 2 - 5.5, 11, 11),
            EnumText::icon(m_action), chosen ? Theme::accent() : Theme::textSecondary());
        painter.setFont(Painting::font(12, QFont::Bold));
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(left + 11 + 6, 9, width() - left - 17 - 9, title),
            Qt::AlignLeft | Qt::AlignVCenter, EnumText::label(m_action));
        const qreal textWidth = width() - left - 9;
        Painting::paintWrappedText(painter,
            QRectF(left, 9 + title + 3, textWidth, descriptionHeight(width())),
            PdfToolEnums::description(m_action), Painting::font(10.5), Theme::textSecondary());
    }

private:
    qreal titleHeight() const
    {
        return Painting::textSize(QStringLiteral("提"), Painting::font(12, QFont::Bold)).height();
    }
    qreal descriptionHeight(int width) const
    {
        // The same 32 at the left and 9 at the right come off as in paintEvent: a card 280 wide
        // wraps its description at 239. The floor of 20 keeps the wrapping width positive.
        return Painting::wrappedTextSize(PdfToolEnums::description(m_action), Painting::font(10.5),
            std::max(20, width - (9 + 13 + 10) - 9))
            .height();
    }

    SplitAction m_action;
    std::function<bool()> m_chosen;
};

} // namespace

PdfSplitView::PdfSplitView(PdfToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : PdfToolPageFrame(configFor(Page::split), viewModel, parent)
{
    // The grid in its scroll area.
    m_grid = new PdfPageGrid(m_viewModel);
    m_gridScroll = transparentScrollArea(m_grid, nullptr);
    setLoadedContent(m_gridScroll);

    setHeaderContent(buildHeader());

    addSelectionSection();
    addActionSection();
    addRotationSection();

    // valueChanged also fires when the value is set by code, which is why refreshPage blocks the
    // slider's signals while it writes to it.
    connect(m_size, &QSlider::valueChanged, this,
        [this](int value) { m_viewModel.setGridCardSize(value); });
    // Asks the view model at the moment of the click, by the same test that selectAllText uses for
    // the label, so the button does what it says.
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] {
        if (m_viewModel.isAllPagesSelected())
            m_viewModel.deselectAllPages();
        else
            m_viewModel.selectAllPages();
    });
    connect(
        m_invert, &QAbstractButton::clicked, this, [this] { m_viewModel.invertPageSelection(); });
    // The header's button turns clockwise, the same as m_rotateRight; false turns the other way.
    connect(m_rotateSelected, &QAbstractButton::clicked, this,
        [this] { m_viewModel.rotateSelectedPages(true); });
    connect(m_rotateLeft, &QAbstractButton::clicked, this,
        [this] { m_viewModel.rotateSelectedPages(false); });
    connect(m_rotateRight, &QAbstractButton::clicked, this,
        [this] { m_viewModel.rotateSelectedPages(true); });
    // textEdited fires for the user's typing and not for setText, so the rewriting in refreshPage
    // does not come back here. The text is noted as applied before the view model hears of it; a
    // refresh during these calls then finds nothing new to apply.
    connect(m_range, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Applied on every keystroke; the typed text stays as typed.
        m_appliedRange = text;
        m_viewModel.setSplitRangeText(text);
        m_viewModel.applyRangeText(text);
    });
    // The text the view model already holds counts as applied, so the first refresh shows it in
    // the field without applying it again.
    m_appliedRange = m_viewModel.splitRangeText();
    refresh();
}

// The header while loaded: summary, size, selection tools.
QWidget *PdfSplitView::buildHeader()
{
    auto *header = new QWidget;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    m_summary = buildSummary(header);
    headerRow->addWidget(m_summary, 1);

    auto *sizeControl = new QWidget(header);
    auto *sizeRow = new QHBoxLayout(sizeControl);
    sizeRow->setContentsMargins(6, 0, 6, 0);
    sizeRow->setSpacing(6);
    // The colour comes as a function and not as a value, so it is read at each repaint and follows
    // the theme.
    const auto mark = [sizeControl](
                          const QString &symbol, qreal size, std::function<QColor()> color) {
        return new Painted([size] { return QSize(int(std::ceil(size)), int(std::ceil(size))); },
            [symbol, color](QPainter &painter, const QRectF &rect) {
                Painting::paintSymbol(painter, rect, symbol, color());
            },
            sizeControl);
    };
    sizeRow->addWidget(
        mark(QStringLiteral("square.grid.3x3"), 10, [] { return Theme::textTertiary(); }));
    m_size = new QSlider(Qt::Horizontal, sizeControl);
    // The slider's value is the card size itself, in whole steps from 120 to 240.
    m_size->setRange(120, 240);
    m_size->setFixedWidth(80);
    m_size->setAttribute(Qt::WA_MacMiniSize);
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(
        mark(QStringLiteral("square.grid.2x2"), 11, [] { return Theme::textSecondary(); }));
    headerRow->addWidget(sizeControl);
    const auto divider = [header] {
        auto *line = new DividerLine(header, Qt::Vertical);
        line->setFixedHeight(16);
        return line;
    };
    headerRow->addWidget(divider());
    auto *tools = new QWidget(header);
    auto *toolsRow = new QHBoxLayout(tools);
    toolsRow->setContentsMargins(0, 0, 0, 0);
    toolsRow->setSpacing(4);
    // Symbol and text both depend on the selection, so refreshPage calls refresh() on this button.
    // The two after it have fixed content.
    m_selectAll = PdfToolPieces::capsuleButton(
        [this] {
            const bool all = m_viewModel.isAllPagesSelected();
            return toolCapsule(
                all ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle"),
                11, selectAllText());
        },
        false, tools);
    m_invert = PdfToolPieces::capsuleButton(
        [] {
            return toolCapsule(QStringLiteral("arrow.triangle.swap"), 10, QStringLiteral("反选"));
        },
        false, tools);
    m_rotateSelected = PdfToolPieces::capsuleButton(
        [] {
            return toolCapsule(QStringLiteral("rotate.right"), 10.5, QStringLiteral("旋转 90°"));
        },
        false, tools);
    toolsRow->addWidget(m_selectAll);
    toolsRow->addWidget(m_invert);
    toolsRow->addWidget(m_rotateSelected);
    headerRow->addWidget(tools);
    headerRow->addWidget(divider());
    return header;
}

// The options: selection and range.
void PdfSplitView::addSelectionSection()
{
    // Shows the number of selected pages in large figures with the total beside it, such as "3 /
    // 12 页". The counts are read while painting, so an update() is enough to bring them up to
    // date.
    m_selectionBox = new Painted(
        [] {
            const qreal caption
                = Painting::textSize(QStringLiteral("当"), Painting::font(11)).height();
            const qreal figure
                = Painting::textSize(QStringLiteral("0"), Painting::font(20, QFont::Bold)).height();
            return QSize(200, int(std::ceil(10 + caption + 3 + figure + 10)));
        },
        [this](QPainter &painter, const QRectF &rect) {
            Painting::paintRoundedRect(
                painter, rect, 8, Painting::withOpacity(Theme::mutedSurface(), 0.6));
            const QFont captionFont = Painting::font(11);
            const QFont figureFont = Painting::font(20, QFont::Bold);
            const QFont totalFont = Painting::font(12, QFont::Medium);
            const qreal caption = Painting::textSize(QStringLiteral("当"), captionFont).height();
            painter.setFont(captionFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(10, 10, rect.width() - 20, caption),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("当前已选中"));
            const QString count = QString::number(m_viewModel.selectedPageCount());
            const QFontMetricsF figureMetrics(figureFont);
            // The count and the total differ in font size and are drawn from a common baseline.
            // With a caption 14 high and an ascent of 19 it lies at 10 + 14 + 3 + 19 = 46.
            const qreal baseline = 10 + caption + 3 + figureMetrics.ascent();
            painter.setFont(figureFont);
            painter.setPen(Theme::accent());
            painter.drawText(QPointF(10, baseline), count);
            painter.setFont(totalFont);
            painter.setPen(Theme::textSecondary());
            // The total starts 4 after the measured width of the count, so it moves right as the
            // count gains digits.
            painter.drawText(QPointF(10 + figureMetrics.horizontalAdvance(count) + 4, baseline),
                QStringLiteral("/ ") + QString::number(m_viewModel.splitPages().size())
                    + QStringLiteral(" 页"));
        },
        nullptr);
    auto *quickRow = new QWidget;
    auto *quickLayout = new QHBoxLayout(quickRow);
    quickLayout->setContentsMargins(0, 0, 0, 0);
    quickLayout->setSpacing(5);
    // Each title is paired with its call on the view model. The array ends with this method, so
    // the buttons' functions take copies of the titles and actions.
    const std::pair<QString, std::function<void()>> quick[] = {
        { QStringLiteral("全选"), [this] { m_viewModel.selectAllPages(); } },
        { QStringLiteral("奇数页"), [this] { m_viewModel.selectOddPages(); } },
        { QStringLiteral("偶数页"), [this] { m_viewModel.selectEvenPages(); } },
        { QStringLiteral("反选"), [this] { m_viewModel.invertPageSelection(); } },
        { QStringLiteral("清空"), [this] { m_viewModel.deselectAllPages(); } },
    };
    for (const auto &[title, action] : quick) {
        auto *button = PdfToolPieces::capsuleButton(
            [title] {
                Painting::Capsule capsule;
                capsule.text = title;
                capsule.font = Painting::font(10.5, QFont::Medium);
                capsule.padding = QMarginsF(2, 5, 2, 5);
                capsule.radius = 5;
                capsule.textColor = Theme::textPrimary();
                capsule.fill = Theme::mutedSurface();
                return capsule;
            },
            true, quickRow);
        button->setText(title);
        connect(button, &QAbstractButton::clicked, this, action);
        // Equal stretch shares the row's width among the buttons.
        quickLayout->addWidget(button, 1);
        m_quick << button;
    }
    auto *rangeBlock = new QWidget;
    auto *rangeColumn = new QVBoxLayout(rangeBlock);
    rangeColumn->setContentsMargins(0, 0, 0, 0);
    rangeColumn->setSpacing(4);
    auto *rangeRow = new QHBoxLayout;
    rangeRow->setSpacing(6);
    auto *rangeLabel = new QLabel(QStringLiteral("选中的页码范围："), rangeBlock);
    rangeLabel->setFont(Painting::font(11));
    Painting::followThemeColor(rangeLabel, [] { return Theme::textSecondary(); });
    m_range = new QLineEdit;
    // Takes the monospaced family but the point size of the interface font at 11.5. pointSizeF()
    // is -1 for a font sized in pixels; the size of 12 then stays, as setPointSizeF needs a
    // positive value.
    QFont rangeFont = Fonts::monospaced(12);
    const QFont sized = Painting::font(11.5);
    if (sized.pointSizeF() > 0)
        rangeFont.setPointSizeF(sized.pointSizeF());
    m_range->setFont(rangeFont);
    m_range->setPlaceholderText(QStringLiteral("如 1-3, 5, 8"));
    // Something dropped on the field is not inserted as text but left to the widgets around it.
    m_range->setAcceptDrops(false);
    rangeRow->addWidget(rangeLabel);
    rangeRow->addWidget(FormPieces::formFieldFrame(m_range, rangeBlock), 1);
    rangeColumn->addLayout(rangeRow);
    auto *hint = new QLabel(QStringLiteral("可在左侧网格直接点选，或在此直接输入页码"), rangeBlock);
    hint->setFont(Painting::font(10));
    hint->setWordWrap(true);
    Painting::followThemeColor(hint, [] { return Theme::textTertiary(); });
    rangeColumn->addWidget(hint);
    addSection(QStringLiteral("checkmark.square"), QStringLiteral("页面选择与范围"),
        { m_selectionBox, quickRow, rangeBlock }, 11, 10);
}

// The actions.
void PdfSplitView::addActionSection()
{
    QList<QWidget *> cards;
    // One card for each value of the enum, so a new action gets its card here without further
    // code. The action is captured by value, because the functions run long after the loop has
    // ended.
    for (SplitAction action : EnumText::values<SplitAction>()) {
        auto *card = new ActionCard(
            action, [this, action] { return m_viewModel.splitAction() == action; }, nullptr);
        connect(card, &QAbstractButton::clicked, this,
            [this, action] { m_viewModel.setSplitAction(action); });
        m_cards << card;
        cards << card;
    }
    addSection(QStringLiteral("scissors"), QStringLiteral("执行操作"), cards, 11);
}

// The rotation of the selected pages.
void PdfSplitView::addRotationSection()
{
    auto *rotationRow = new QWidget;
    auto *rotationLayout = new QHBoxLayout(rotationRow);
    rotationLayout->setContentsMargins(0, 0, 0, 0);
    rotationLayout->setSpacing(8);
    const auto rotationButton = [rotationRow](const QString &symbol, const QString &title) {
        return PdfToolPieces::capsuleButton(
            [symbol, title] {
                // Starts from the header's capsule and changes only the padding and the radius, so
                // font and colours stay common to both.
                Painting::Capsule capsule = toolCapsule(symbol, 10, title);
                capsule.padding = QMarginsF(4, 6, 4, 6);
                capsule.radius = 6;
                return capsule;
            },
            true, rotationRow);
    };
    m_rotateLeft = rotationButton(QStringLiteral("rotate.left"), QStringLiteral("逆时针 90°"));
    m_rotateRight = rotationButton(QStringLiteral("rotate.right"), QStringLiteral("顺时针 90°"));
    rotationLayout->addWidget(m_rotateLeft, 1);
    rotationLayout->addWidget(m_rotateRight, 1);
    addSection(QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("方向修正"),
        { rotationRow }, 11);
}

// The source's name with the badge of the selected pages.
QWidget *PdfSplitView::buildSummary(QWidget *header)
{
    // Symbol, file name and badge are painted in one piece, because the badge follows directly
    // after the name as shown. The paint function reads m_summary through shownFileName, so it
    // depends on buildHeader having stored the widget returned here.
    auto *summary = new Painted(
        [this] {
            const auto &source = m_viewModel.splitSourceItem();
            const QString name = source ? source->fileName : QString();
            const QSizeF text = Painting::textSize(name, Painting::font(13, QFont::Bold));
            const QSizeF badge = Painting::textSize(badgeText(), pdfSplitViewBadgeFont());
            // Symbol 13, gap 8, the name, gap 8, then the badge: inset 8, dot 6, gap 4, its text
            // and inset 8. A name counts for at most 260, so a long one does not ask for the whole
            // header.
            return QSize(int(std::ceil(13 + 8 + std::min<qreal>(text.width(), 260) + 8 + 8 + 6 + 4
                             + badge.width() + 8)),
                30);
        },
        [this](QPainter &painter, const QRectF &rect) {
            const auto &source = m_viewModel.splitSourceItem();
            if (!source)
                return;
            const QFont badge = pdfSplitViewBadgeFont();
            // The local badgeText is a size and hides the method of that name, hence this-> for
            // the text itself.
            const QSizeF badgeText = Painting::textSize(this->badgeText(), badge);
            const qreal badgeWidth = 8 + 6 + 4 + badgeText.width() + 8;
            const qreal badgeHeight = badgeText.height() + 6;
            const qint64 selected = m_viewModel.selectedPageCount();
            Painting::paintSymbol(painter, QRectF(0, rect.center().y() - 6.5, 13, 13),
                QStringLiteral("doc.fill"), Theme::accent());
            const QFont nameFont = Painting::font(13, QFont::Bold);
            // Must agree with the room shownFileName elides to, otherwise the name would be cut
            // off or run under the badge.
            const qreal nameRoom = std::max<qreal>(0, rect.width() - 13 - 8 - 8 - badgeWidth);
            const QString name = shownFileName();
            const qreal nameWidth = Painting::textSize(name, nameFont).width();
            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(13 + 8, 0, nameRoom + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name);
            // Placed by the width of the name as drawn, so the badge stands 8 after a short name
            // and does not stick to the right edge.
            const QRectF capsule(13 + 8 + nameWidth + 8, rect.center().y() - badgeHeight / 2,
                badgeWidth, badgeHeight);
            Painting::paintRoundedRect(painter, capsule, std::min<qreal>(12, badgeHeight / 2),
                selected == 0 ? Theme::mutedSurface() : Theme::accentSoft());
            painter.setPen(Qt::NoPen);
            // With nothing selected the dot, the text and the fill are neutral; from one page on
            // they take the accent colours.
            painter.setBrush(selected == 0 ? Theme::textTertiary() : Theme::accent());
            painter.drawEllipse(QRectF(capsule.left() + 8, capsule.center().y() - 3, 6, 6));
            painter.setFont(badge);
            painter.setPen(selected == 0 ? Theme::textSecondary() : Theme::accent());
            painter.drawText(QRectF(capsule.left() + 8 + 6 + 4, capsule.top(),
                                 badgeText.width() + 1, capsule.height()),
                Qt::AlignLeft | Qt::AlignVCenter, this->badgeText());
        },
        header);
    summary->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Room for a few characters of the name beside the badge.
    summary->setMinimumHintWidth(int(13 + 8 + 40 + 8 + 8 + 6 + 4
        + Painting::textSize(QStringLiteral("已选中 00 / 00 页"), pdfSplitViewBadgeFont()).width()
        + 8));
    return summary;
}

PdfSplitView::~PdfSplitView()
{
    // Deletes a preview that is still open before the base destructors clean up the children,
    // while this page's own members still exist. Without a preview there is nothing to delete.
    delete m_preview;
}

QString PdfSplitView::badgeText() const
{
    return selectionBadgeText(m_viewModel.selectedPageCount(), m_viewModel.splitPages().size());
}

QString PdfSplitView::shownFileName() const
{
    const auto &source = m_viewModel.splitSourceItem();
    if (!source)
        return {};
    const qreal badgeWidth
        = 8 + 6 + 4 + Painting::textSize(badgeText(), pdfSplitViewBadgeFont()).width() + 8;
    // What the symbol, the gaps and the badge leave for the name: a summary 300 wide with a badge
    // text of 100 gives 300 - 29 - 126 = 145. It uses the current width, so the result changes
    // with resizing.
    const qreal nameRoom = std::max<qreal>(0, m_summary->width() - 13 - 8 - 8 - badgeWidth);
    // Elided in the middle, which keeps the beginning of the name and its extension readable.
    return Painting::elided(
        source->fileName, Painting::font(13, QFont::Bold), nameRoom + 1, Qt::ElideMiddle);
}

QString PdfSplitView::selectAllText() const
{
    return m_viewModel.isAllPagesSelected() ? QStringLiteral("取消全选") : QStringLiteral("全选");
}

void PdfSplitView::refreshPage()
{
    // A range text written by the view model (a selection made elsewhere) is applied as typed
    // text is; the field is rewritten only when its text differs, keeping the cursor.
    const QString range = m_viewModel.splitRangeText();
    if (range != m_appliedRange) {
        // Noted before it is applied, so a refresh that applyRangeText may set off does not apply
        // the same text again.
        m_appliedRange = range;
        m_viewModel.applyRangeText(range);
    }
    if (m_range->text() != range) {
        const int cursor = m_range->cursorPosition();
        m_range->setText(range);
        // setText moves the cursor to the end, so the old position is put back, limited to the new
        // length: a cursor at 6 in "1-3, 5" goes to 3 when the text becomes "1-3".
        m_range->setCursorPosition(std::min(cursor, int(range.size())));
    }
    const qint64 selected = m_viewModel.selectedPageCount();
    // Rotation acts on the selected pages, so its three buttons are off while none is selected.
    m_rotateSelected->setEnabled(selected > 0);
    m_rotateLeft->setEnabled(selected > 0);
    m_rotateRight->setEnabled(selected > 0);
    m_selectAll->refresh();
    // The name and the badge's figures change the summary's preferred width, so the layout has to
    // ask for it again; a repaint alone would keep the old width.
    m_summary->updateGeometry();
    m_summary->update();
    m_selectionBox->update();
    for (QAbstractButton *card : std::as_const(m_cards))
        card->update();
    // The slider holds whole numbers. Without the blocker a card size of 150.4 would be rounded to
    // 150 and written back to the view model by this refresh.
    const int size = int(std::lround(m_viewModel.gridCardSize()));
    if (m_size->value() != size) {
        const QSignalBlocker block(m_size);
        m_size->setValue(size);
    }
    m_grid->refresh();

    // The preview while a page is named.
    if (m_viewModel.previewPageItem()) {
        // One dialog serves the whole preview: it is created when a page is first named, and later
        // refreshes only update it. open() returns at once, so the refresh goes on while the
        // dialog is shown.
        if (!m_preview) {
            m_preview = new PdfPagePreviewDialog(m_viewModel, this);
            m_preview->setAttribute(Qt::WA_DeleteOnClose);
            m_preview->open();
        }
        m_preview->refresh();
    } else if (m_preview) {
        // No page is named any more. Closing also deletes the dialog, because of WA_DeleteOnClose.
        m_preview->close();
    }
}
