/*
 * Edits the selected node's title, accent colour and notes, and picks the theme of the whole map.
 * Typing marks a field dirty and restarts its timer; the timeout, loss of focus, another selection
 * or the destructor then writes it through the commit methods. The other way, the view model's
 * changed signal leads to refresh(), which spares a field that is being edited. m_nodeId names the
 * node the fields were loaded for, so late text still reaches that node. m_loading marks notes set
 * by code, which must not count as typing.
 */
#include "features/mindmap/views/MindMapInspectorView.h"

#include "features/mindmap/MindMapViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <cmath>

namespace {

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    // Upper case affects only the Latin letters: "详细备注 (Notes)" becomes "详细备注 (NOTES)", while the
    // Chinese stays as it is.
    auto *label = new QLabel(text.toUpper(), parent);
    label->setFont(Fonts::font(11, QFont::Bold));
    Painting::followThemeColor(label, [] { return Theme::textTertiary(); });
    return label;
}

// A field on a card: the card's rounded fill and strong border, the field inside its padding.
RoundedPanel *fieldCard(QWidget *field, const QMargins &padding, QWidget *parent)
{
    auto *card = new RoundedPanel(
        6, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, parent);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(padding);
    layout->addWidget(field);
    return card;
}

// Diameter of a colour circle. The frame below is 26 wide, which leaves 2 on each side.
constexpr int kSwatch = 22;
constexpr int kSwatchFrame = kSwatch + 4; // the circle and its mark's shadow

} // namespace

// Six hex digits in upper case without "#". A click passes exactly these strings to the view model
// and markedSwatch() compares them as text, so a node coloured "d97b29" would leave every swatch
// unmarked.
const QStringList &MindMapInspectorView::presetColors()
{
    static const QStringList colors { QStringLiteral("D97B29"), QStringLiteral("D32F2F"),
        QStringLiteral("E65100"), QStringLiteral("2E7D32"), QStringLiteral("1976D2"),
        QStringLiteral("8E24AA"), QStringLiteral("37474F") };
    return colors;
}

MindMapInspectorView::MindMapInspectorView(MindMapViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    // Each keystroke restarts this single-shot timer, so a title is written once, commitDelayMs
    // after the last key, and not letter by letter.
    m_titleTimer.setSingleShot(true);
    m_titleTimer.setInterval(commitDelayMs);
    connect(&m_titleTimer, &QTimer::timeout, this, &MindMapInspectorView::commitTitle);
    m_notesTimer.setSingleShot(true);
    m_notesTimer.setInterval(commitDelayMs);
    connect(&m_notesTimer, &QTimer::timeout, this, &MindMapInspectorView::commitNotes);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    outer->addWidget(transparentScrollArea(content, this));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(18);

    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look
                = EmptyStateView::noticeLook(QStringLiteral("cursorarrow.rays"), 24, 8,
                    QStringLiteral("请在画布中选中一个节点"), Fonts::font(12));
            look.titleColor = Theme::textTertiary();
            return look;
        },
        content);
    m_empty->setInsets(10);
    column->addWidget(m_empty);

    // Holds what concerns the selected node, so that refresh() can hide it in one call. The theme
    // section goes into the outer column instead, because it applies to the whole map and stays
    // visible without a selection.
    m_nodeSections = new QWidget(content);
    auto *sections = new QVBoxLayout(m_nodeSections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(18);

    sections->addLayout(buildTitleSection());
    sections->addLayout(buildColorSection());
    sections->addLayout(buildNotesSection());
    sections->addWidget(new DividerLine(m_nodeSections));
    column->addWidget(m_nodeSections);
    column->addLayout(buildThemeSection(content));
    column->addStretch(1);

    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // Sets the first state by hand; until then the empty notice and the node sections would both
    // be showing. It has to come last, since refresh() touches widgets from every section.
    refresh();
}

// The title field, written a moment after typing stops or on Return.
QVBoxLayout *MindMapInspectorView::buildTitleSection()
{
    auto *titleSection = new QVBoxLayout;
    titleSection->setSpacing(8);
    titleSection->addWidget(sectionLabel(QStringLiteral("当前选中节点"), m_nodeSections));
    m_title = new QLineEdit(m_nodeSections);
    m_title->setPlaceholderText(QStringLiteral("节点标题"));
    TextFieldLook::plain(m_title, Fonts::font(13, QFont::Medium));
    titleSection->addWidget(fieldCard(m_title, QMargins(10, 7, 10, 7), m_nodeSections));
    // textEdited is sent for typing but not for setText(), so loading a title does not mark it
    // dirty. The notes have no such signal and need m_loading instead.
    connect(m_title, &QLineEdit::textEdited, this, [this] {
        m_titleDirty = true;
        m_titleTimer.start();
    });
    connect(m_title, &QLineEdit::returnPressed, this, [this] {
        // Return ends the edit: the field shows the title as stored ("分支主题" for none).
        commitTitle();
        // refresh() leaves a focused field alone, so the stored title is put back here. The id
        // check keeps another node's title out, should the selection no longer be the node just
        // renamed.
        if (const std::optional<MindMapNode> node = m_viewModel.selectedNode();
            node && node->id == m_nodeId)
            m_title->setText(node->title);
    });
    // Lets eventFilter() see the field lose focus and write the title at once, without waiting for
    // the timer.
    m_title->installEventFilter(this);
    return titleSection;
}

// The colour swatches with the reset to the branch colour.
QVBoxLayout *MindMapInspectorView::buildColorSection()
{
    auto *colorSection = new QVBoxLayout;
    colorSection->setSpacing(8);
    colorSection->addWidget(sectionLabel(QStringLiteral("强调颜色"), m_nodeSections));
    // The eight circles share the panel's width: each button is the circle with room for the
    // mark's shadow, and the room left is spread evenly between them (about 8 between circles),
    // so the row never runs wider than the panel, with or without its scroll bar.
    auto *swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(0);
    m_reset = new PaintedButton(
        QSize(kSwatchFrame, kSwatchFrame),
        [](QPainter &painter, const QRectF &rect, bool) {
            const QRectF circle(
                rect.center() - QPointF(kSwatch / 2.0, kSwatch / 2.0), QSizeF(kSwatch, kSwatch));
            painter.setPen(QPen(Theme::strongBorder(), 1.5));
            painter.setBrush(Qt::white);
            // A pen 1.5 wide reaches 0.75 to each side of its line, so the ellipse is drawn that
            // much smaller: 20.5 plus 1.5 gives the full 22.
            painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
            Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(5, 5), QSizeF(10, 10)),
                QStringLiteral("slash.circle"), Theme::textTertiary());
        },
        m_nodeSections);
    m_reset->setToolTip(QStringLiteral("恢复分支默认色彩"));
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        // Stores no colour at all instead of a preset; markedSwatch() then returns an empty string
        // and no swatch is marked.
        if (!m_nodeId.isEmpty())
            m_viewModel.setNodeColor(m_nodeId, std::nullopt);
    });
    swatchRow->addWidget(m_reset);
    for (const QString &hex : presetColors()) {
        swatchRow->addStretch(1);
        auto *swatch = new PaintedButton(
            QSize(kSwatchFrame, kSwatchFrame),
            [this, hex](QPainter &painter, const QRectF &rect, bool) {
                const QRectF circle(rect.center() - QPointF(kSwatch / 2.0, kSwatch / 2.0),
                    QSizeF(kSwatch, kSwatch));
                // Worked out at each paint, so refresh() only has to call update() for the mark to
                // move to another swatch.
                const bool marked = markedSwatch() == hex;
                // The shadow is painted first, so that the circle covers its middle, and the white
                // ring last, on top of the fill.
                if (marked)
                    Painting::paintShadow(painter, circle, kSwatch / 2.0,
                        { Painting::withOpacity(Qt::black, 0.3), 2, QPointF(0, 0) });
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(hex));
                painter.drawEllipse(circle);
                if (marked) {
                    painter.setPen(QPen(Qt::white, 2));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
                }
            },
            m_nodeSections);
        swatch->setObjectName(hex);
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] {
            if (!m_nodeId.isEmpty())
                m_viewModel.setNodeColor(m_nodeId, hex);
        });
        swatchRow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    colorSection->addLayout(swatchRow);
    return colorSection;
}

// The notes with their clear button.
QVBoxLayout *MindMapInspectorView::buildNotesSection()
{
    auto *notesSection = new QVBoxLayout;
    notesSection->setSpacing(8);
    auto *notesHeader = new QHBoxLayout;
    notesHeader->addWidget(sectionLabel(QStringLiteral("详细备注 (Notes)"), m_nodeSections));
    notesHeader->addStretch(1);
    m_clearNotes = new PaintedButton(
        [] {
            // Text and font must match the paint function below, or the label no longer fits its
            // button.
            const QSizeF size = Painting::textSize(QStringLiteral("清除"), Fonts::font(10));
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(Fonts::font(10));
            painter.setPen(Theme::textTertiary());
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("清除"));
        },
        m_nodeSections);
    connect(m_clearNotes, &QAbstractButton::clicked, this, [this] {
        if (m_nodeId.isEmpty())
            return;
        // Text typed but not yet written is dropped, as it is being cleared anyway. m_loading
        // keeps the textChanged signal of setPlainText() from marking the notes dirty again; the
        // empty text is stored directly, without the delay.
        m_notesTimer.stop();
        m_notesDirty = false;
        m_loading = true;
        m_notes->setPlainText(QString());
        m_loading = false;
        m_viewModel.setNodeNotes(m_nodeId, QString());
    });
    notesHeader->addWidget(m_clearNotes);
    notesSection->addLayout(notesHeader);
    m_notes = new QPlainTextEdit(m_nodeSections);
    TextFieldLook::plain(m_notes, Fonts::font(12));
    // The card is at least 110 high and its padding takes 6 above and below, which leaves 98 for
    // the editor.
    m_notes->setMinimumHeight(110 - 12);
    auto *notesCard = fieldCard(m_notes, QMargins(6, 6, 6, 6), m_nodeSections);
    notesCard->setMinimumHeight(110);
    notesSection->addWidget(notesCard);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() also sends textChanged; without this check, loading a node's notes would
        // count as typing and write them back.
        if (m_loading)
            return;
        m_notesDirty = true;
        m_notesTimer.start();
    });
    m_notes->installEventFilter(this);
    return notesSection;
}

// The themes of the whole map, the current one checked.
QVBoxLayout *MindMapInspectorView::buildThemeSection(QWidget *content)
{
    auto *themeSection = new QVBoxLayout;
    themeSection->setSpacing(8);
    themeSection->addWidget(sectionLabel(QStringLiteral("全局配色风格"), content));
    auto *themeRows = new QVBoxLayout;
    themeRows->setSpacing(6);
    // The rows come from the enum's values, so a new theme needs no change here.
    for (MindMapThemeType theme : EnumText::values<MindMapThemeType>()) {
        auto *row = new PaintedButton(
            [] {
                // The height follows the font: a text 16.4 high is rounded up to 17 and gets 14 of
                // room, 31 in all. The width is only a starting value, as the Expanding policy set
                // below lets the row fill the panel.
                return QSize(200,
                    int(std::ceil(
                        Painting::textSize(QStringLiteral("主"), Fonts::font(12)).height()))
                        + 14);
            },
            [this, theme](QPainter &painter, const QRectF &rect, bool) {
                const bool current = m_viewModel.currentTheme() == theme;
                Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 6,
                    current ? Theme::mutedSurface() : Theme::cardBackground(),
                    current ? Painting::withOpacity(Theme::accent(), 0.4) : Theme::strongBorder(),
                    1);
                // In a row 200 wide the dot spans 10 to 24, the text 34 to 170 and the checkmark
                // 179 to 190. The text stops at 170 in unchecked rows too, so its room does not
                // change with the choice.
                qreal x = rect.left() + 10;
                painter.setPen(Qt::NoPen);
                painter.setBrush(colorFromHex(MindMapTheme::rootColorHex(theme)));
                painter.drawEllipse(QRectF(x, rect.center().y() - 7, 14, 14));
                x += 14 + 10;
                const QFont font = Fonts::font(12, current ? QFont::DemiBold : QFont::Medium);
                painter.setFont(font);
                painter.setPen(current ? Theme::accent() : Theme::textPrimary());
                painter.drawText(QRectF(x, rect.top(), rect.right() - x - 30, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, EnumText::label(theme));
                if (current)
                    Painting::paintSymbol(painter,
                        QRectF(rect.right() - 10 - 11, rect.center().y() - 5.5, 11, 11),
                        QStringLiteral("checkmark"), Theme::accent(), QFont::Bold);
            },
            content);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setObjectName(EnumText::text(theme));
        connect(row, &QAbstractButton::clicked, this, [this, theme] {
            // Without an open map there is nothing to give a theme to, and the click does nothing.
            if (m_viewModel.selectedDocument())
                m_viewModel.applyTheme(theme);
        });
        themeRows->addWidget(row);
        m_themeRows.append(row);
    }
    themeSection->addLayout(themeRows);
    return themeSection;
}

// The view model must outlive this panel, since the commit calls it. The fields can still be read
// here, because QWidget's destructor deletes the child widgets only after this body has run.
MindMapInspectorView::~MindMapInspectorView()
{
    // Nothing typed is lost when the panel closes.
    commitPending();
}

bool MindMapInspectorView::isEmptyStateShown() const
{
    // isHidden() reports what refresh() last set, whereas isVisible() would also be false while
    // the panel itself is off screen.
    return !m_empty->isHidden();
}

QString MindMapInspectorView::markedSwatch() const
{
    const std::optional<MindMapNode> node = m_viewModel.selectedNode();
    if (!node || !node->colorHex)
        return {};
    // A colour outside the presets gives an empty string, which equals no swatch's hex, so nothing
    // is marked.
    return presetColors().contains(*node->colorHex) ? *node->colorHex : QString();
}

// Several events can lead here for the same edit, such as Return and then the loss of focus. The
// dirty flag lets only the first of them write.
void MindMapInspectorView::commitTitle()
{
    m_titleTimer.stop();
    if (!m_titleDirty)
        return;
    // Cleared before the write, so that a commit reached again from within renameNode() finds
    // nothing left to do.
    m_titleDirty = false;
    if (!m_nodeId.isEmpty())
        m_viewModel.renameNode(m_nodeId, m_title->text());
}

void MindMapInspectorView::commitNotes()
{
    m_notesTimer.stop();
    if (!m_notesDirty)
        return;
    m_notesDirty = false;
    if (!m_nodeId.isEmpty())
        m_viewModel.setNodeNotes(m_nodeId, m_notes->toPlainText());
}

void MindMapInspectorView::commitPending()
{
    commitTitle();
    commitNotes();
}

bool MindMapInspectorView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_title)
            commitTitle();
        else if (watched == m_notes)
            commitNotes();
    }
    // The event is only watched, not consumed: the field still has to handle its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

// Brings the panel in line with the selection. With fields loaded for node a and b now selected,
// unwritten text goes to a, m_nodeId becomes b and b's texts are loaded. With the same node still
// selected, only fields nobody is editing are updated.
void MindMapInspectorView::refresh()
{
    // A copy, so the commit below can change the map without altering the values still to be
    // shown.
    const std::optional<MindMapNode> node = m_viewModel.selectedNode();
    const QString id = node ? node->id : QString();
    m_loading = true;
    if (id != m_nodeId) {
        // Another selection: what was typed for the previous node is stored first.
        commitPending();
        // Must follow the commit, which writes to the old id; set earlier, the previous node's
        // text would land on the new one.
        m_nodeId = id;
        // Without a selection the fields keep their old text, but they are hidden and the empty
        // m_nodeId stops the commits from writing it.
        if (node) {
            m_title->setText(node->title);
            m_notes->setPlainText(node->notes.value_or(QString()));
        }
    } else if (node) {
        // The title may have changed elsewhere, for example on the canvas. It is taken over only
        // when the field holds no unwritten text, has no focus and differs, because setText()
        // would reset the cursor and the undo history.
        if (!m_titleDirty && !m_title->hasFocus() && m_title->text() != node->title)
            m_title->setText(node->title);
        const QString notes = node->notes.value_or(QString());
        if (!m_notesDirty && !m_notes->hasFocus() && m_notes->toPlainText() != notes)
            m_notes->setPlainText(notes);
    }
    m_loading = false;
    m_empty->setVisible(!node);
    m_nodeSections->setVisible(node.has_value());
    // Goes by the stored notes, so while the first notes are being typed the button stays hidden
    // until they have been written.
    m_clearNotes->setVisible(node && node->notes && !node->notes->isEmpty());
    m_reset->update();
    // as_const keeps the loop from detaching the Qt container, which could copy it.
    for (PaintedButton *swatch : std::as_const(m_swatches))
        swatch->update();
    for (PaintedButton *row : std::as_const(m_themeRows))
        row->update();
}
