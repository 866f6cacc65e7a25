/*
 * Builds the inspector's widgets once and from then on shows, hides and refills them as the view
 * model's selection changes. Typed text waits: an edit notes the element's id and starts a timer,
 * and commitPendingEdits() later writes the field to that id. The timers, Enter, loss of focus, a
 * changed selection and the destructor lead there too, and the click handlers call it before
 * making their own change. Controls that mark a current value ask the view model while painting,
 * and refresh() repaints them.
 */
#include "features/flowchart/views/FlowchartInspectorView.h"

#include "features/flowchart/FlowchartPalette.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The colour comes as a function, not as a value, so that it can be asked for again when the theme
// changes.
QLabel *themedLabel(const QString &text, qreal size, QFont::Weight weight,
    std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Painting::font(size, weight));
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    // Upper-casing changes Latin letters only; the Chinese titles passed in here stay as they are.
    return themedLabel(
        text.toUpper(), 11, QFont::Bold, [] { return Theme::textTertiary(); }, parent);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return themedLabel(
        text, 11, QFont::DemiBold, [] { return Theme::textSecondary(); }, parent);
}

// A plain field on a card with a strong border, as the panel's two text fields look.
QLineEdit *cardField(const QString &placeholder, qreal fontSize, QFont::Weight weight,
    QMargins padding, QWidget *parent, QWidget **card)
{
    auto *panel = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, parent, 1);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(padding);
    auto *field = new QLineEdit(panel);
    TextFieldLook::plain(field, Painting::font(fontSize, weight));
    field->setPlaceholderText(placeholder);
    layout->addWidget(field);
    *card = panel;
    // Two widgets go back to the caller: the field, to read and connect, and through card the
    // panel around it, which is the one to put into a layout.
    return field;
}

// A full-width delete button: trash and the text in the danger colour on its 8 % tint.
PaintedButton *deleteButton(const QString &text, QWidget *parent)
{
    const QFont font = Painting::font(12);
    // The height follows the font: a text 15 high gives a button of 27, which leaves 6 above and
    // below.
    const int height = int(Painting::textSize(text, font).height()) + 12;
    return stretchingPaintedButton(
        height,
        [text, font](QPainter &painter, const QRectF &rect, bool hovered) {
            QPainterPath path;
            path.addRoundedRect(rect, 6, 6);
            painter.fillPath(path, Painting::withOpacity(Theme::danger(), hovered ? 0.14 : 0.08));
            const double textWidth = Painting::textSize(text, font).width();
            // Symbol, gap and text are centred as one block. With a text 60 wide the block is 79,
            // so in a button 200 wide it starts at 60.5 and the text at 79.5, 19 further on. The 2
            // added to the text's width keep rounding from cutting off its end.
            const double total = 13 + 6 + textWidth;
            const double x = rect.center().x() - total / 2;
            Painting::paintSymbol(painter, QRectF(x, rect.center().y() - 6.5, 13, 13),
                QStringLiteral("trash"), Theme::danger());
            painter.setFont(font);
            painter.setPen(Theme::danger());
            painter.drawText(QRectF(x + 19, rect.top(), textWidth + 2, rect.height()),
                Qt::AlignVCenter | Qt::AlignLeft, text);
        },
        parent);
}

QWidget *row(QWidget *parent, int spacing, QHBoxLayout **layout)
{
    // The caller gets the widget to place and, through layout, the layout to fill.
    auto *widget = new QWidget(parent);
    *layout = new QHBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

} // namespace

const QStringList &FlowchartInspectorView::presetColors()
{
    // These strings are compared with the node's stored colour character by character and also
    // form the swatches' object names, so an entry must be spelled as the model stores it: six
    // upper-case digits, no leading hash. A different spelling would still paint correctly but
    // never show as chosen.
    static const QStringList colors { QStringLiteral("FFFFFF"), QStringLiteral("E8F5E9"),
        QStringLiteral("E1F5FE"), QStringLiteral("FFF3E0"), QStringLiteral("FFF8E1"),
        QStringLiteral("FFEBEE"), QStringLiteral("EDE7F6"), QStringLiteral("ECEFF1") };
    return colors;
}

const QStringList &FlowchartInspectorView::strokeColors()
{
    static const QStringList colors { QStringLiteral("4B5563"), QStringLiteral("2E7D32"),
        QStringLiteral("0288D1"), QStringLiteral("E65100"), QStringLiteral("F57C00"),
        QStringLiteral("D32F2F"), QStringLiteral("5E35B1"), QStringLiteral("263238") };
    return colors;
}

const QStringList &FlowchartInspectorView::quickLabels()
{
    // Each text is both what its chip shows and what a click stores as the edge's label, so a
    // changed entry no longer marks edges that carry the old one.
    static const QStringList labels { QStringLiteral("是"), QStringLiteral("否"),
        QStringLiteral("通过"), QStringLiteral("失败"), QStringLiteral("超时") };
    return labels;
}

FlowchartInspectorView::FlowchartInspectorView(FlowchartViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
    , m_refresh([this] { refresh(); })
{
    // Being single-shot and restarted by each edit, a timer fires once, commitDelayMs after the
    // last keystroke, so a quickly typed word is stored once and not letter by letter.
    m_nodeTimer.setSingleShot(true);
    m_nodeTimer.setInterval(commitDelayMs);
    m_edgeTimer.setSingleShot(true);
    m_edgeTimer.setInterval(commitDelayMs);
    connect(&m_nodeTimer, &QTimer::timeout, this, &FlowchartInspectorView::commitPendingEdits);
    connect(&m_edgeTimer, &QTimer::timeout, this, &FlowchartInspectorView::commitPendingEdits);
    // Must come before the first refresh(), which uses the sections, fields and menus without
    // checking that they exist.
    build();
    connect(&viewModel, &FlowchartViewModel::changed, this, [this] { m_refresh.request(); });
    refresh();
}

FlowchartInspectorView::~FlowchartInspectorView()
{
    // Stores text whose timer has not fired yet. The fields are still alive here, as QWidget
    // deletes its children only after this body; the view model must outlive the panel for the
    // same reason.
    commitPendingEdits();
}

bool FlowchartInspectorView::showsEmptyState() const
{
    // isHidden() tells whether the section itself was hidden. isVisible() would also be false
    // while the panel or its window is not on screen, whatever refresh() had decided.
    return !m_empty->isHidden();
}

bool FlowchartInspectorView::showsNodeSection() const
{
    return !m_nodeSection->isHidden();
}

bool FlowchartInspectorView::showsEdgeSection() const
{
    return !m_edgeSection->isHidden();
}

QWidget *FlowchartInspectorView::section(QVBoxLayout *into)
{
    auto *widget = new QWidget(this);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    into->addWidget(widget);
    return widget;
}

void FlowchartInspectorView::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    outer->addWidget(transparentScrollArea(content, this));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(18);
    // All four blocks stay in the stack, and refresh() switches the first three by visibility. The
    // theme list is not tied to the selection, and the stretch at the end keeps what is visible at
    // the top.
    stack->addWidget(buildEmptyState(content));
    stack->addWidget(buildNodeSection(content));
    stack->addWidget(buildEdgeSection(content));
    stack->addWidget(buildThemeList(content));
    stack->addStretch();
}

// Shown while nothing is selected.
QWidget *FlowchartInspectorView::buildEmptyState(QWidget *parent)
{
    m_empty = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_empty);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(8);
    auto *icon = stretchingPaintedButton(
        26,
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, QRectF(rect.center().x() - 12, rect.top(), 24, 24),
                QStringLiteral("cursorarrow.rays"), Theme::textTertiary());
        },
        m_empty);
    // The button serves as a drawing surface only: mouse events pass through it, so it neither
    // reacts to hovering nor takes clicks.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setCursor(Qt::ArrowCursor);
    layout->addWidget(icon);
    auto *text = themedLabel(
        QStringLiteral("请在画布中选中图元或连线"), 12, QFont::Normal,
        [] { return Theme::textTertiary(); }, m_empty);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addSpacing(10);
    layout->addWidget(new DividerLine(m_empty));
    return m_empty;
}

// The selected node: its text, its colours and its deletion.
QWidget *FlowchartInspectorView::buildNodeSection(QWidget *parent)
{
    m_nodeSection = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_nodeSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QHBoxLayout *header = nullptr;
    layout->addWidget(row(m_nodeSection, 6, &header));
    header->addWidget(sectionLabel(QStringLiteral("选中图元"), m_nodeSection));
    header->addStretch();
    // Stays empty until refresh() puts in the label of the selected node's shape.
    m_shapeName = themedLabel(
        QString(), 11, QFont::DemiBold, [] { return Theme::accent(); }, m_nodeSection);
    header->addWidget(m_shapeName);
    QWidget *card = nullptr;
    m_nodeText = cardField(QStringLiteral("图元文字说明"), 13, QFont::Medium,
        QMargins(10, 7, 10, 7), m_nodeSection, &card);
    m_nodeText->setObjectName(QStringLiteral("inspectorNodeText"));
    layout->addWidget(card);
    // textEdited reports the user's typing but not setText(), so refresh() can fill the field
    // without starting a commit. The id is noted now because the selection may be another one when
    // the timer fires.
    connect(m_nodeText, &QLineEdit::textEdited, this, [this] {
        if (const auto node = m_viewModel.selectedNode()) {
            m_pendingNodeId = node->id;
            m_nodeTimer.start();
        }
    });
    connect(
        m_nodeText, &QLineEdit::returnPressed, this, &FlowchartInspectorView::commitPendingEdits);
    // Lets eventFilter() see the field lose focus, which commits without waiting for the timer.
    m_nodeText->installEventFilter(this);

    // Builds one titled row of swatches. The fill flag decides which of the node's colours a click
    // sets, which one is compared for the mark, and how the mark is drawn.
    const auto swatchRow = [&](const QString &title, const QStringList &colors, bool fill) {
        auto *group = new QWidget(m_nodeSection);
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        groupLayout->setSpacing(6);
        groupLayout->addWidget(caption(title, group));
        QHBoxLayout *swatches = nullptr;
        groupLayout->addWidget(row(group, 6, &swatches));
        for (const QString &hex : colors) {
            auto *swatch = new PaintedButton(
                QSize(22, 22),
                [this, hex, fill](QPainter &painter, const QRectF &rect, bool) {
                    // The circle leaves 1 px on each side of the 22 px button: it runs from 1 to
                    // 21, so the 2 px accent ring, centred on its edge, reaches from 0 to 22 and
                    // is not cut off.
                    const QRectF circle(rect.center() - QPointF(10, 10), QSizeF(20, 20));
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(colorFromHex(hex));
                    painter.drawEllipse(circle);
                    painter.setBrush(Qt::NoBrush);
                    const std::optional<FlowchartNode> node = m_viewModel.selectedNode();
                    if (fill) {
                        // The thin outline is drawn for each fill colour, chosen or not; without
                        // it a white or very pale swatch would fade into a light panel.
                        painter.setPen(QPen(Theme::strongBorder(), 1));
                        painter.drawEllipse(circle);
                        if (node && node->fillColorHex == hex) {
                            painter.setPen(QPen(Theme::accent(), 2));
                            painter.drawEllipse(circle);
                        }
                    } else if (node && node->strokeColorHex == hex) {
                        painter.setPen(QPen(Qt::white, 2));
                        // Moved in by 1 px, the 2 px white ring lies wholly inside the coloured
                        // disc, where it stands out from the dark stroke colours.
                        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
                    }
                },
                group);
            swatch->setObjectName(
                (fill ? QStringLiteral("fill:") : QStringLiteral("stroke:")) + hex);
            connect(swatch, &QAbstractButton::clicked, this, [this, hex, fill] {
                // Typed text is stored before the colour, and the node is read after that, so the
                // change goes to whatever is selected once the commit is done.
                commitPendingEdits();
                if (const auto node = m_viewModel.selectedNode()) {
                    if (fill)
                        m_viewModel.setNodeFillColor(node->id, hex);
                    else
                        m_viewModel.setNodeStrokeColor(node->id, hex);
                }
            });
            // Nothing tells a swatch that the selection or the colour has changed; being in this
            // list is what gets it repainted by refresh().
            m_repaintOnChange.append(swatch);
            swatches->addWidget(swatch);
        }
        swatches->addStretch();
        layout->addWidget(group);
    };
    swatchRow(QStringLiteral("填充底色"), presetColors(), true);
    swatchRow(QStringLiteral("边框色彩"), strokeColors(), false);
    layout->addSpacing(4);
    auto *remove = deleteButton(QStringLiteral("删除此图元"), m_nodeSection);
    remove->setObjectName(QStringLiteral("deleteNode"));
    connect(remove, &QAbstractButton::clicked, this, [this] {
        // Clears the pending id while the node still exists. Otherwise the timer could fire after
        // the deletion and set the text of a node that is gone.
        commitPendingEdits();
        m_viewModel.deleteSelection();
    });
    layout->addWidget(remove);
    layout->addSpacing(8);
    layout->addWidget(new DividerLine(m_nodeSection));
    return m_nodeSection;
}

// The selected edge: its label, its anchors, its line style and its deletion.
QWidget *FlowchartInspectorView::buildEdgeSection(QWidget *parent)
{
    m_edgeSection = new QWidget(parent);
    auto *layout = new QVBoxLayout(m_edgeSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(sectionLabel(QStringLiteral("连线设置"), m_edgeSection));

    // The three groups take m_edgeSection as their parent, so it has to be set before they are
    // built.
    layout->addWidget(buildEdgeLabelGroup());
    layout->addWidget(buildEdgeAnchorGroup());
    layout->addWidget(buildEdgeStyleGroup());

    auto *remove = deleteButton(QStringLiteral("删除此连线"), m_edgeSection);
    remove->setObjectName(QStringLiteral("deleteEdge"));
    connect(remove, &QAbstractButton::clicked, this, [this] {
        commitPendingEdits();
        m_viewModel.deleteSelection();
    });
    layout->addWidget(remove);
    layout->addSpacing(8);
    layout->addWidget(new DividerLine(m_edgeSection));
    return m_edgeSection;
}

// The label field with its quick labels.
QWidget *FlowchartInspectorView::buildEdgeLabelGroup()
{
    auto *labelGroup = new QWidget(m_edgeSection);
    auto *labelLayout = new QVBoxLayout(labelGroup);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(6);
    labelLayout->addWidget(caption(QStringLiteral("连线标签文字"), labelGroup));
    QWidget *card = nullptr;
    m_edgeLabel = cardField(
        QStringLiteral("无文字标签"), 12, QFont::Normal, QMargins(8, 6, 8, 6), labelGroup, &card);
    m_edgeLabel->setObjectName(QStringLiteral("inspectorEdgeLabel"));
    labelLayout->addWidget(card);
    // Works as the node's field does, but with its own id and timer, so an edit waiting for a node
    // and one waiting for an edge do not overwrite each other.
    connect(m_edgeLabel, &QLineEdit::textEdited, this, [this] {
        if (const auto edge = m_viewModel.selectedEdge()) {
            m_pendingEdgeId = edge->id;
            m_edgeTimer.start();
        }
    });
    connect(
        m_edgeLabel, &QLineEdit::returnPressed, this, &FlowchartInspectorView::commitPendingEdits);
    m_edgeLabel->installEventFilter(this);
    QHBoxLayout *chips = nullptr;
    labelLayout->addWidget(row(labelGroup, 5, &chips));
    for (const QString &chipText : quickLabels()) {
        const QFont font = Painting::font(10, QFont::Medium);
        const QSizeF size = Painting::textSize(chipText, font);
        // Sizes are rounded up before the padding is added, so the text is not clipped: 20.3 by
        // 12.2 gives a chip of 33 by 17.
        auto *chip = new PaintedButton(
            QSize(int(std::ceil(size.width())) + 12, int(std::ceil(size.height())) + 4),
            [this, chipText, font](QPainter &painter, const QRectF &rect, bool) {
                const std::optional<FlowchartEdge> edge = m_viewModel.selectedEdge();
                // An edge without a label equals no chip text, so no chip is marked for it.
                const bool chosen = edge && edge->label == chipText;
                Painting::paintRoundedRect(
                    painter, rect, 4, chosen ? Theme::accent() : Theme::toolbarBackground());
                painter.setFont(font);
                painter.setPen(chosen ? QColor(Qt::white) : Theme::textSecondary());
                painter.drawText(rect, Qt::AlignCenter, chipText);
            },
            labelGroup);
        chip->setObjectName(QStringLiteral("chip:") + chipText);
        connect(chip, &QAbstractButton::clicked, this, [this, chipText] {
            // The order decides which text wins. The half-typed label is stored first and then
            // replaced by the chip's; with the edit still pending, the timer would later write the
            // typed text over the chosen one.
            commitPendingEdits();
            if (const auto edge = m_viewModel.selectedEdge())
                m_viewModel.setEdgeLabel(edge->id, chipText);
        });
        m_repaintOnChange.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch();
    return labelGroup;
}

// The source and target anchors with the reverse button between them.
QWidget *FlowchartInspectorView::buildEdgeAnchorGroup()
{
    auto *anchorGroup = new QWidget(m_edgeSection);
    auto *anchorLayout = new QVBoxLayout(anchorGroup);
    anchorLayout->setContentsMargins(0, 0, 0, 0);
    anchorLayout->setSpacing(6);
    anchorLayout->addWidget(caption(QStringLiteral("连接端点位置"), anchorGroup));
    QHBoxLayout *anchors = nullptr;
    anchorLayout->addWidget(row(anchorGroup, 8, &anchors));
    // Builds a titled menu for one end of the edge and returns it, so that refresh() can set its
    // choice. The source flag fixes which end it changes; for the other end it passes nullopt.
    const auto anchorMenu = [&](const QString &title, bool source) {
        auto *column = new QWidget(anchorGroup);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(3);
        columnLayout->addWidget(themedLabel(
            title, 10, QFont::Normal, [] { return Theme::textTertiary(); }, column));
        auto *menu = new QComboBox(column);
        // The anchor's value travels as item data, so neither the handler nor refresh() relies on
        // an item's position matching the enum's numbers.
        for (const FlowchartAnchor anchor : EnumText::values<FlowchartAnchor>())
            menu->addItem(EnumText::label(anchor), int(anchor));
        // activated reports a choice made by the user, not a setCurrentIndex() call. It also comes
        // when the current item is picked again. While refresh() is writing to the menus, the
        // handler does nothing.
        connect(menu, &QComboBox::activated, this, [this, menu, source](int index) {
            if (m_refreshing)
                return;
            commitPendingEdits();
            const auto edge = m_viewModel.selectedEdge();
            if (!edge)
                return;
            const auto anchor = FlowchartAnchor(menu->itemData(index).toInt());
            if (source)
                m_viewModel.setEdgeAnchors(edge->id, anchor, std::nullopt);
            else
                m_viewModel.setEdgeAnchors(edge->id, std::nullopt, anchor);
        });
        columnLayout->addWidget(menu);
        anchors->addWidget(column);
        return menu;
    };
    m_fromAnchor = anchorMenu(QStringLiteral("起点端点"), true);
    auto *reverse = new PaintedButton(
        QSize(26, 40),
        [](QPainter &painter, const QRectF &rect, bool) {
            // The button is 40 high but paints only its lowest 26, from 14 down, which puts the
            // box beside the menus and not beside their titles. An inset of 7 on each side leaves
            // 12 for the symbol.
            const QRectF box(rect.left(), rect.bottom() - 26, 26, 26);
            Painting::paintRoundedRect(painter, box, 6, Theme::accentSoft());
            Painting::paintSymbol(painter, box.adjusted(7, 7, -7, -7),
                QStringLiteral("arrow.left.arrow.right"), Theme::accent());
        },
        anchorGroup);
    reverse->setObjectName(QStringLiteral("reverseEdge"));
    reverse->setToolTip(QStringLiteral("反转连线方向 ⇄"));
    connect(reverse, &QAbstractButton::clicked, this, [this] {
        commitPendingEdits();
        m_viewModel.reverseSelectedEdge();
    });
    // Only the source column is in the row at this point, so index 1 is right after it; the target
    // column, added next, ends up on the other side.
    anchors->insertWidget(1, reverse, 0, Qt::AlignBottom);
    m_toAnchor = anchorMenu(QStringLiteral("终点端点"), false);
    anchors->addStretch();
    return anchorGroup;
}

// The line styles as one segmented row.
QWidget *FlowchartInspectorView::buildEdgeStyleGroup()
{
    auto *styleGroup = new QWidget(m_edgeSection);
    auto *styleLayout = new QVBoxLayout(styleGroup);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    styleLayout->setSpacing(4);
    styleLayout->addWidget(caption(QStringLiteral("连线风格"), styleGroup));
    QHBoxLayout *segments = nullptr;
    auto *segmentRow = row(styleGroup, 0, &segments);
    segments->addWidget(themedLabel(
        QStringLiteral("风格"), 12, QFont::Normal, [] { return Theme::textPrimary(); },
        segmentRow));
    segments->addSpacing(8);
    const QList<FlowchartLineStyle> styles = EnumText::values<FlowchartLineStyle>();
    for (qsizetype i = 0; i < styles.size(); ++i) {
        const FlowchartLineStyle style = styles.at(i);
        const QString text = EnumText::label(style);
        const QFont font = Painting::font(11, QFont::Medium);
        // Whether a segment is first or last is worked out now and captured by value, since i and
        // styles are gone by the time it paints.
        auto *segment = stretchingPaintedButton(
            24,
            [this, style, text, font, first = i == 0, last = i + 1 == styles.size()](
                QPainter &painter, const QRectF &rect, bool) {
                const std::optional<FlowchartEdge> edge = m_viewModel.selectedEdge();
                const bool chosen = edge && edge->lineStyle == style;
                // A 1 px pen is centred on its path, so the outer sides move in by 0.5 to stay
                // whole. Sides between segments stay on the edge, where the two neighbours each
                // paint half of one common line instead of a double one.
                QRectF box = rect.adjusted(first ? 0.5 : 0, 0.5, last ? -0.5 : 0, -0.5);
                painter.fillRect(box, chosen ? Theme::accent() : Theme::cardBackground());
                painter.setPen(QPen(Theme::strongBorder(), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                painter.setFont(font);
                painter.setPen(
                    chosen ? Painting::textColorOn(Theme::accent()) : Theme::textPrimary());
                painter.drawText(rect, Qt::AlignCenter, text);
            },
            segmentRow);
        segment->setObjectName(QStringLiteral("style:") + EnumText::text(style));
        connect(segment, &QAbstractButton::clicked, this, [this, style] {
            commitPendingEdits();
            if (const auto edge = m_viewModel.selectedEdge())
                m_viewModel.setEdgeLineStyle(edge->id, style);
        });
        m_repaintOnChange.append(segment);
        // An equal stretch factor shares the remaining width evenly among the segments.
        segments->addWidget(segment, 1);
    }
    styleLayout->addWidget(segmentRow);
    return styleGroup;
}

// The canvas themes, the current one checked.
QWidget *FlowchartInspectorView::buildThemeList(QWidget *parent)
{
    auto *themes = new QWidget(parent);
    auto *layout = new QVBoxLayout(themes);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(sectionLabel(QStringLiteral("画布与主题"), themes));
    auto *rows = new QWidget(themes);
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(6);
    for (const FlowchartThemeType theme : EnumText::values<FlowchartThemeType>()) {
        const QString name = EnumText::label(theme);
        // Measured at the default weight for all rows, so a row keeps its height when it becomes
        // current and its name turns bolder.
        const int height = int(Painting::textSize(name, Painting::font(12)).height()) + 14;
        auto *button = stretchingPaintedButton(
            height,
            [this, theme, name](QPainter &painter, const QRectF &rect, bool) {
                const bool current = m_viewModel.currentTheme() == theme;
                const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
                Painting::paintRoundedRect(painter, box, 6,
                    current ? Theme::mutedSurface() : Theme::cardBackground(),
                    current ? Painting::withOpacity(Theme::accent(), 0.4) : Theme::strongBorder(),
                    1);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(FlowchartPalette::swatchColorHex(theme)));
                // From the left: a margin of 10, then the disc of radius 7, so its centre is at 17
                // and it ends at 24.
                painter.drawEllipse(QPointF(box.left() + 10 + 7, box.center().y()), 7, 7);
                painter.setFont(Painting::font(12, current ? QFont::DemiBold : QFont::Medium));
                painter.setPen(current ? Theme::accent() : Theme::textPrimary());
                // The name starts at 34, 10 after the disc. The 30 kept free on the right hold the
                // 11 px check mark and its margin of 10, with 9 between name and mark, and are
                // reserved in unmarked rows as well.
                painter.drawText(
                    box.adjusted(10 + 14 + 10, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
                if (current)
                    Painting::paintSymbol(painter,
                        QRectF(box.right() - 10 - 11, box.center().y() - 5.5, 11, 11),
                        QStringLiteral("checkmark"), Theme::accent(), QFont::Bold);
            },
            rows);
        button->setObjectName(QStringLiteral("theme:") + EnumText::text(theme));
        connect(button, &QAbstractButton::clicked, this, [this, theme] {
            commitPendingEdits();
            m_viewModel.switchTheme(theme);
        });
        m_repaintOnChange.append(button);
        rowsLayout->addWidget(button);
    }
    layout->addWidget(rows);
    return themes;
}

// Writes waiting text to the elements it was typed for, which need not be the selected ones.
// Without a pending id it only stops the timers, so callers need not check first. Both fields are
// handled together, whichever timer fired.
void FlowchartInspectorView::commitPendingEdits()
{
    m_nodeTimer.stop();
    m_edgeTimer.stop();
    // The id is cleared before the view model is called. The call may lead back into refresh(),
    // which would see an id still pending and commit the same text again.
    if (const std::optional<QString> nodeId = std::exchange(m_pendingNodeId, std::nullopt))
        m_viewModel.setNodeText(*nodeId, m_nodeText->text());
    if (const std::optional<QString> edgeId = std::exchange(m_pendingEdgeId, std::nullopt))
        m_viewModel.setEdgeLabel(*edgeId, m_edgeLabel->text());
}

// Only looks on: the commit happens, and the event still goes to the field, which needs it to drop
// its cursor and focus look.
bool FlowchartInspectorView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_nodeText || watched == m_edgeLabel) && event->type() == QEvent::FocusOut)
        commitPendingEdits();
    return QWidget::eventFilter(watched, event);
}

// Brings the panel in line with the view model: settles text of a former selection, switches the
// sections, fills the fields and menus, then repaints the buttons that mark a current value.
void FlowchartInspectorView::refresh()
{
    const std::optional<FlowchartNode> node = m_viewModel.selectedNode();
    const std::optional<FlowchartEdge> edge = m_viewModel.selectedEdge();
    // Text typed for an element that is no longer selected is stored before the fields move on.
    if ((m_pendingNodeId && (!node || node->id != *m_pendingNodeId))
        || (m_pendingEdgeId && (!edge || edge->id != *m_pendingEdgeId))) {
        // For example, text is typed for node A and node B is then selected: the pending id is A,
        // the field still holds A's text, and the commit stores it under A. Filling the field with
        // B's text first would lose it.
        commitPendingEdits();
        return; // the commit publishes a change, which refreshes again
    }
    m_refreshing = true;
    // The hint needs both to be missing; a selected node or edge replaces it with its own section.
    m_empty->setVisible(!node && !edge);
    m_nodeSection->setVisible(node.has_value());
    m_edgeSection->setVisible(edge.has_value());
    if (node) {
        m_shapeName->setText(EnumText::label(node->shapeType));
        // A field being typed in keeps its text (the stored one may be trimmed or older).
        if (!m_pendingNodeId && m_nodeText->text() != node->text)
            m_nodeText->setText(node->text);
    }
    if (edge) {
        // A missing label is shown as an empty field, which then displays its placeholder.
        const QString label = edge->label.value_or(QString());
        // Keeps spaces at the end while the user is still typing. If "通过 " was committed and is
        // stored as "通过", the trimmed field equals the label, so it is left alone; resetting it
        // would remove the space before the next word. Once the focus is gone, the field takes the
        // stored form.
        const bool typing = m_edgeLabel->hasFocus() && m_edgeLabel->text().trimmed() == label;
        if (!m_pendingEdgeId && !typing && m_edgeLabel->text() != label)
            m_edgeLabel->setText(label);
        // findData() looks up the item by the stored anchor value; for a value not in the menu it
        // gives -1, which leaves the menu without a choice.
        m_fromAnchor->setCurrentIndex(m_fromAnchor->findData(int(edge->fromAnchor)));
        m_toAnchor->setCurrentIndex(m_toAnchor->findData(int(edge->toAnchor)));
    }
    // as_const keeps the loop from detaching the shared list. update() merely schedules a paint,
    // so several refreshes in a row can end in one repaint.
    for (PaintedButton *button : std::as_const(m_repaintOnChange))
        button->update();
    m_refreshing = false;
}
