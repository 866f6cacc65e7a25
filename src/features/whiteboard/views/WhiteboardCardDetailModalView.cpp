/*
 * Shows one whiteboard card in a rounded panel over a dimmed backdrop, to read or to edit as
 * Markdown. The view model decides what is open: its changed signal runs sync, which presents a
 * card, refreshes it or dismisses the view. Title and text drafts live in the input fields and the
 * colour draft in m_colorHexDraft, apart from the stored card in m_card, until saveAndClose or
 * commitDrafts hands them back. Closing goes through the view model too, so the panel leaves by
 * way of sync. Opening and closing animate a picture of the panel, with m_progress, m_snapshot and
 * m_presented shared between animate, the animation's handlers and paintEvent.
 */
#include "features/whiteboard/views/WhiteboardCardDetailModalView.h"

#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"
#include "features/whiteboard/views/WhiteboardCardAttachments.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/ui/CrossFade.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/DividerLine.h"
#include "core/ui/FilledWidget.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

using Mode = WhiteboardCardDetailModalView::Mode;

constexpr qreal kPanelRadius = 14;
constexpr qreal kStartScale = 0.97;

// Rounds up, since cutting the fraction would clip the last pixel of text: 55.2 by 21.6 becomes 56
// by 22.
QSize ceilSize(QSizeF size)
{
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

// Takes a function and not a fixed colour, so the value can be asked for again when the theme
// changes. Two palette roles are set because labels draw with WindowText while text inputs draw
// with Text.
void colour(QWidget *widget, std::function<QColor()> color)
{
    Painting::followThemeColor(widget, std::move(color), { QPalette::WindowText, QPalette::Text });
}

QLabel *whiteboardCardDetailModalViewTextLabel(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    colour(label, std::move(color));
    return label;
}

// A button that draws itself as a capsule. The capsule function is called for the size and again
// at each paint, so a look that depends on the theme or on drafts needs no setter. The shadow is
// part of the widget's size, because a widget can't paint outside its own rectangle.
PaintedButton *capsuleButton(std::function<Painting::Capsule()> capsule, QWidget *parent,
    const Painting::Shadow &shadow = Painting::Shadow())
{
    const QMarginsF margins = Painting::shadowMargins(shadow);
    return new PaintedButton(
        [capsule, margins] {
            return ceilSize(Painting::capsuleSize(capsule())
                + QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom()));
        },
        [capsule, margins, shadow](QPainter &painter, const QRectF &rect, bool) {
            // Takes off the same margins the size function added, which leaves the capsule at its
            // natural size with the shadow around it.
            const QRectF inner = rect.marginsRemoved(margins);
            const Painting::Capsule look = capsule();
            if (shadow.color.alpha() > 0)
                Painting::paintShadow(painter, inner, look.radius, shadow);
            Painting::paintCapsule(painter, inner, look);
        },
        parent);
}

// The footer's button looks.
Painting::Capsule footerCapsule(const QString &text, const QString &symbol, bool primary, bool save)
{
    Painting::Capsule capsule;
    capsule.text = text;
    // Normal weight is left for plain buttons with neither symbol nor save look; a symbol or the
    // save look gives medium.
    capsule.font = Fonts::font(12, symbol.isEmpty() && !save ? QFont::Normal : QFont::Medium);
    capsule.padding = save ? QMarginsF(18, 6, 18, 6) : QMarginsF(16, 6, 16, 6);
    capsule.symbol = symbol;
    capsule.symbolSize = symbol.isEmpty() ? 0 : 11;
    capsule.spacing = primary ? 5 : 4;
    capsule.radius = 6;
    // Primary and save buttons share the accent fill, and their text colour is worked out from
    // that fill so it stays readable whatever the accent is.
    if (primary || save) {
        capsule.fill = Theme::accent();
        capsule.textColor = Painting::textColorOn(Theme::accent());
    } else {
        capsule.fill = Theme::mutedSurface();
        capsule.textColor = Theme::textPrimary();
    }
    return capsule;
}

// The key hints: symbol and text, 11, tertiary.
Painting::Capsule hintCapsule(const QString &symbol, const QString &text)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Fonts::font(11);
    capsule.symbol = symbol;
    capsule.symbolSize = 11;
    capsule.spacing = 4;
    capsule.textColor = Theme::textTertiary();
    return capsule;
}

QFont editorFont()
{
    return Fonts::monospaced(13);
}

// A click or double click in the preview pane that is not on a control.
bool isPreviewPane(QObject *watched, QScrollArea *scroll)
{
    // Climbs from the watched widget to its parents. Reaching the scroll area first means the pane
    // was hit; meeting a button first means a control was hit, whose double click must not switch
    // to editing. Objects that are not widgets, and widgets outside the scroll area, end in false.
    for (auto *widget = qobject_cast<QWidget *>(watched); widget; widget = widget->parentWidget()) {
        if (widget == scroll)
            return true;
        if (qobject_cast<QAbstractButton *>(widget))
            return false;
    }
    return false;
}

// The panel's outline, drawn over its rows (whose fills reach into the rounded corners).
class PanelOutline final : public QWidget
{
public:
    explicit PanelOutline(QWidget *parent)
        : QWidget(parent)
    {
        // The outline covers the whole panel and lies on top of it, so without this it would
        // swallow the clicks meant for the rows and buttons below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::border(), 1));
        painter.setBrush(Qt::NoBrush);
        // The half pixel inset puts the 1 wide pen on whole pixels: a line centred at 0.5 covers 0
        // to 1. Without it half of the line would fall outside the widget.
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
    }
};

} // namespace

// Builds the whole panel once; later cards reuse the same widgets. The view stays hidden until
// sync finds an open card.
WhiteboardCardDetailModalView::WhiteboardCardDetailModalView(
    WhiteboardViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_panel = new QWidget(this);
    m_panel->setAttribute(Qt::WA_StyledBackground, false);
    auto *column = new QVBoxLayout(m_panel);
    // One pixel on each side keeps the rows' fills off the straight runs of the outline.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new DividerLine(m_panel));
    column->addWidget(buildTitleRow());
    column->addWidget(buildFormatRow());
    column->addWidget(new DividerLine(m_panel));
    // The content takes the stretch, so it absorbs the height left over when the format row, the
    // attachments or the panel's size change.
    column->addWidget(buildContent(), 1);
    m_attachments = new WhiteboardAttachmentStrip(m_viewModel, m_panel);
    connect(m_attachments, &WhiteboardAttachmentStrip::previewRequested, this,
        &WhiteboardCardDetailModalView::openQuickPreview);
    column->addWidget(m_attachments);
    column->addWidget(new DividerLine(m_panel));
    column->addWidget(buildFooter());
    // Lets eventFilter paint the panel's background, as m_panel is a plain QWidget with no paint
    // code of its own.
    m_panel->installEventFilter(this);
    // Not part of the layout: resizeEvent gives it the panel's size and raises it above the rows.
    m_outline = new PanelOutline(m_panel);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // The animated value is the share of opening, 0 for closed and 1 for open. paintEvent derives
    // backdrop, opacity and scale from it.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    // Ends both directions and tells them apart by m_presented, so that flag must be set before
    // the animation can finish. animate and finishAnimation also emit this signal by hand. The
    // steps can run twice in a row without a different result.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_snapshot = QPixmap();
        if (m_presented) {
            m_panel->show();
            // Focus that is already inside the panel, such as the editor's, is left alone.
            // Otherwise, also when nothing has focus, the view takes it so that typing doesn't go
            // on in whatever was focused behind the card.
            if (!m_panel->isAncestorOf(QApplication::focusWidget()))
                setFocus(Qt::OtherFocusReason);
        } else {
            hide();
        }
        update();
    });

    CrossFade::markArea(m_panel); // the switch between preview and edit

    // The keys of the whole window while the card is open, wherever they are sent, ahead of the
    // focused field and of shortcuts.
    new PageKeyMonitor(
        this, [this](QKeyEvent *event) { return handleKey(event); }, PageKeyMonitor::EveryDelivery);

    connect(
        &m_viewModel, &WhiteboardViewModel::changed, this, &WhiteboardCardDetailModalView::sync);
    Painting::repaintOnThemeChange(this);
    // Has to come after all the build calls, since it touches widgets from each of them.
    refreshMode();
}

WhiteboardCardDetailModalView::~WhiteboardCardDetailModalView() = default;

// Building

QWidget *WhiteboardCardDetailModalView::buildHeader()
{
    m_header = new FilledWidget([] { return Theme::toolbarBackground(); }, m_panel);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    // The colour draft is read while painting, so refreshColor needs no more than an update to
    // show a new one.
    m_badge = new PaintedButton(
        QSize(26, 26),
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 7,
                Painting::withOpacity(colorFromHex(m_colorHexDraft), 0.9),
                Painting::withOpacity(QColor(Qt::black), 0.12), 1);
            WhiteboardCanvasLook::paintSymbol(painter, rect, QStringLiteral("note.text"), 13,
                Painting::legibleOn(Theme::accent(), colorFromHex(m_colorHexDraft)), QFont::Bold);
        },
        m_header);
    // Disabled because it is just a picture: PaintedButton is used here for its drawing and takes
    // no clicks. The section chip, the colour chip, the empty state's symbol and the key hints are
    // treated the same way.
    m_badge->setEnabled(false);
    m_heading = whiteboardCardDetailModalViewTextLabel(
        QString(), Fonts::font(14, QFont::Bold), [] { return Theme::textPrimary(); }, m_header);
    // Asks sectionTitle at each call, so the chip follows the card without being told the text.
    // refreshCard hides it when that text is empty.
    const auto chip = [this] {
        Painting::Capsule capsule;
        capsule.text = sectionTitle();
        capsule.font = Fonts::font(11, QFont::Medium);
        capsule.padding = QMarginsF(7, 3, 7, 3);
        capsule.symbol = QStringLiteral("square.dashed");
        capsule.symbolSize = 9;
        capsule.spacing = 4;
        capsule.radius = 5;
        capsule.fill = Theme::mutedSurface();
        capsule.textColor = Theme::textSecondary();
        return capsule;
    };
    m_sectionChip = capsuleButton(chip, m_header);
    m_sectionChip->setEnabled(false);
    title->addWidget(m_badge);
    title->addWidget(m_heading);
    title->addWidget(m_sectionChip);
    row->addLayout(title);
    row->addStretch(1);
    m_close = new PaintedButton(
        QSize(26, 26),
        [](QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::mutedSurface());
            painter.drawEllipse(rect);
            WhiteboardCanvasLook::paintSymbol(
                painter, rect, QStringLiteral("xmark"), 11, Theme::textSecondary(), QFont::Bold);
        },
        m_header);
    m_close->setToolTip(withShortcut(QStringLiteral("关闭"), Qt::Key_Escape));
    // The round button keeps the drafts, unlike the footer's close button, which leaves without
    // saving.
    connect(m_close, &QAbstractButton::clicked, this, &WhiteboardCardDetailModalView::saveAndClose);
    row->addWidget(m_close);

    // The switch sits centred over the row, whatever the title group's width.
    m_modeSwitch = new DetailModeSwitchPicker(
        true, QStringLiteral("查看"), QStringLiteral("编辑"), m_header);
    m_modeSwitch->setLook(DetailModeSwitchPicker::Look::tabs);
    connect(m_modeSwitch, &DetailModeSwitchPicker::previewModeChanged, this,
        [this](bool preview) { setMode(preview ? Mode::preview : Mode::edit); });
    // The header gets its size from the panel's layout, later than the view's own resize. Watching
    // it lets eventFilter centre the switch again once the real width is known.
    m_header->installEventFilter(this);
    return m_header;
}

QWidget *WhiteboardCardDetailModalView::buildTitleRow()
{
    auto *holder = new FilledWidget([] { return Theme::cardBackground(); }, m_panel);
    auto *outer = new QHBoxLayout(holder);
    outer->setContentsMargins(20, 10, 20, 10);
    m_titleStack = new QStackedWidget(holder);
    outer->addWidget(m_titleStack);

    // Preview: the title and the colour chip.
    auto *preview = new QWidget(m_titleStack);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(8);
    m_previewTitle = whiteboardCardDetailModalViewTextLabel(
        QString(), Fonts::font(17, QFont::Bold), [] { return Theme::textPrimary(); }, preview);
    m_previewTitle->setTextInteractionFlags(Qt::NoTextInteraction);
    previewRow->addWidget(m_previewTitle, 1);
    m_colorChip = new PaintedButton(
        [this] {
            // Left padding, dot, gap, text and right padding, the same numbers the painting below
            // uses. A name 22 wide and 14 high gives 8 + 12 + 5 + 22 + 8 = 55 by 14 + 8 = 22.
            // Change both places together, or the text gets cut.
            const QSizeF text = Painting::textSize(colorName(), Fonts::font(11));
            return ceilSize(
                QSizeF(8 + 12 + 5 + text.width() + 8, std::max(12.0, text.height()) + 8));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 5, Theme::contentBackground());
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF dot(rect.left() + 8, rect.center().y() - 6, 12, 12);
            painter.setPen(QPen(Painting::withOpacity(QColor(Qt::gray), 0.35), 0.8));
            painter.setBrush(colorFromHex(m_colorHexDraft));
            painter.drawEllipse(dot);
            painter.setFont(Fonts::font(11));
            painter.setPen(Theme::textTertiary());
            painter.drawText(
                QRectF(dot.right() + 5, rect.top(), rect.right() - dot.right() - 5, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, colorName());
        },
        preview);
    m_colorChip->setEnabled(false);
    previewRow->addWidget(m_colorChip);
    m_titleStack->addWidget(preview);

    // Edit: the title field and the swatches.
    auto *edit = new QWidget(m_titleStack);
    auto *editRow = new QHBoxLayout(edit);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->setSpacing(16);
    auto *fieldBox = new QWidget(edit);
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(10, 6, 10, 6);
    m_titleField = new QLineEdit(fieldBox);
    m_titleField->setPlaceholderText(QStringLiteral("输入卡片标题..."));
    TextFieldLook::plain(m_titleField, Fonts::font(16, QFont::Bold));
    fieldLayout->addWidget(m_titleField);
    fieldBox->installEventFilter(this);
    // eventFilter finds the box by this name to draw the frame behind the title field, so the two
    // strings must stay equal.
    fieldBox->setObjectName(QStringLiteral("titleBox"));
    editRow->addWidget(fieldBox, 1);
    auto *picker = new QHBoxLayout;
    picker->setSpacing(7);
    picker->addWidget(whiteboardCardDetailModalViewTextLabel(
        QStringLiteral("底色:"), Fonts::font(11, QFont::Medium),
        [] { return Theme::textTertiary(); }, edit));
    for (const WhiteboardPresets::NamedColor &preset : WhiteboardPresets::cardColors()) {
        // Copied so that the paint and click functions own their value after the loop has moved
        // on.
        const QString hex = preset.hex;
        auto *swatch = new PaintedButton(
            QSize(24, 24),
            [this, hex](QPainter &painter, const QRectF &rect, bool) {
                const bool selected = WhiteboardPresets::isSameColor(m_colorHexDraft, hex);
                // The chosen swatch grows from 18 to 20.7. With half of its 2.2 pen on each side
                // it spans 22.9, which still fits the 24 pixel button.
                const qreal side = 18 * (selected ? 1.15 : 1.0);
                const QRectF circle(
                    rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
                painter.setRenderHint(QPainter::Antialiasing);
                Painting::paintShadow(painter, circle, side / 2,
                    { Painting::withOpacity(QColor(Qt::black), 0.10), 2, QPointF(0, 1) });
                painter.setBrush(colorFromHex(hex));
                if (selected)
                    painter.setPen(QPen(Theme::accent(), 2.2));
                else
                    painter.setPen(QPen(Painting::withOpacity(QColor(Qt::gray), 0.35), 0.8));
                painter.drawEllipse(circle);
            },
            edit);
        swatch->setToolTip(preset.name);
        // Changes the draft alone; the card keeps its colour until the drafts are saved.
        connect(swatch, &QAbstractButton::clicked, this, [this, hex] { setColorHexDraft(hex); });
        picker->addWidget(swatch);
        // Kept so that refreshColor can repaint the whole row: choosing one swatch also has to
        // unmark the previous one.
        m_swatches.append(swatch);
    }
    editRow->addLayout(picker);
    m_titleStack->addWidget(edit);
    return holder;
}

QWidget *WhiteboardCardDetailModalView::buildFormatRow()
{
    m_formatRow = new FilledWidget(
        [] { return Painting::withOpacity(Theme::contentBackground(), 0.55); }, m_panel);
    auto *row = new QHBoxLayout(m_formatRow);
    row->setContentsMargins(20, 6, 20, 6);
    row->setSpacing(4);
    const QList<WhiteboardPanelRules::FormatButton> &buttons
        = WhiteboardPanelRules::formatButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        // Puts a divider in front of a button whose index starts a group. A start of 3, for
        // example, draws the line between the third and the fourth button.
        for (const int start : WhiteboardPanelRules::kFormatGroupStarts) {
            if (i == start) {
                row->addSpacing(2);
                auto *line = new DividerLine(m_formatRow, Qt::Vertical);
                line->setFixedHeight(14);
                row->addWidget(line);
                row->addSpacing(2);
            }
        }
        const WhiteboardPanelRules::FormatButton button = buttons[i];
        PaintedButton *painted = nullptr;
        if (button.isSymbol) {
            painted = new PaintedButton(
                QSize(22, 20),
                [button](QPainter &painter, const QRectF &rect, bool) {
                    Painting::paintRoundedRect(painter, rect, 4, Theme::mutedSurface());
                    WhiteboardCanvasLook::paintSymbol(
                        painter, rect, button.label, 11, Theme::textSecondary());
                },
                m_formatRow);
        } else {
            painted = new PaintedButton(
                [button] {
                    // At least 24 wide, more for long labels: a text of 20.3 plus 8 is 28.3 and
                    // becomes 29, while a text of 10 stays at 24.
                    const qreal text
                        = Painting::textSize(button.label, Fonts::monospaced(11, QFont::Bold))
                              .width();
                    return QSize(int(std::ceil(std::max<qreal>(24, text + 8))), 20);
                },
                [button](QPainter &painter, const QRectF &rect, bool) {
                    Painting::paintRoundedRect(painter, rect, 4, Theme::mutedSurface());
                    painter.setFont(Fonts::monospaced(11, QFont::Bold));
                    painter.setPen(Theme::textSecondary());
                    painter.drawText(rect, Qt::AlignCenter, button.label);
                },
                m_formatRow);
        }
        painted->setToolTip(button.tooltip);
        // The index is the button's identity: applyFormat passes it to the rules, which read it
        // against the same list. It must therefore count the list's entries and not the widgets in
        // the row, which include dividers.
        connect(painted, &QAbstractButton::clicked, this, [this, i] { applyFormat(i); });
        row->addWidget(painted);
        m_formatButtons.append(painted);
    }
    row->addStretch(1);
    m_import = capsuleButton(
        [] {
            Painting::Capsule capsule;
            capsule.text = QStringLiteral("追加本地图片");
            capsule.font = Fonts::font(11, QFont::Medium);
            capsule.padding = QMarginsF(9, 4, 9, 4);
            capsule.symbol = QStringLiteral("photo.badge.plus");
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.radius = 6;
            capsule.fill = Theme::accentSoft();
            capsule.textColor = Theme::accent();
            return capsule;
        },
        m_formatRow);
    m_import->setToolTip(QStringLiteral("导入本地图片资源至卡片"));
    connect(m_import, &QAbstractButton::clicked, this,
        &WhiteboardCardDetailModalView::importLocalImage);
    row->addWidget(m_import);
    return m_formatRow;
}

QWidget *WhiteboardCardDetailModalView::buildContent()
{
    m_contentStack = new QStackedWidget(m_panel);

    // Preview: the rendered draft, or the invitation to write.
    m_previewScroll = new QScrollArea(m_contentStack);
    m_previewScroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, so with the horizontal bar switched off the
    // content is laid out to fit and not scrolled sideways.
    m_previewScroll->setWidgetResizable(true);
    m_previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new FilledWidget([] { return Theme::cardBackground(); }, m_previewScroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(24, 24, 24, 24);
    m_markdown = new MarkdownContentView(page);
    pageColumn->addWidget(m_markdown);
    m_emptyState = new QWidget(page);
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(8, 8, 8, 8);
    empty->setSpacing(12);
    auto *emptySymbol = new PaintedButton(
        QSize(44, 44),
        [](QPainter &painter, const QRectF &rect, bool) {
            WhiteboardCanvasLook::paintSymbol(painter, rect, QStringLiteral("doc.richtext"), 36,
                Painting::withOpacity(Theme::textTertiary(), 0.5));
        },
        m_emptyState);
    emptySymbol->setEnabled(false);
    empty->addStretch(1);
    empty->addWidget(emptySymbol, 0, Qt::AlignHCenter);
    empty->addWidget(whiteboardCardDetailModalViewTextLabel(
                         QStringLiteral("此卡片暂无详细内容"), Fonts::font(13, QFont::DemiBold),
                         [] { return Theme::textSecondary(); }, m_emptyState),
        0, Qt::AlignHCenter);
    m_startEditing = capsuleButton(
        [] {
            // Starts from the footer's primary look, so both ways into editing match, and enlarges
            // just the vertical padding from 6 to 8.
            Painting::Capsule capsule = footerCapsule(QStringLiteral("点击开始编辑 Markdown"),
                QStringLiteral("square.and.pencil"), true, false);
            capsule.padding = QMarginsF(16, 8, 16, 8);
            capsule.spacing = 5;
            return capsule;
        },
        m_emptyState);
    connect(m_startEditing, &QAbstractButton::clicked, this, [this] { setMode(Mode::edit); });
    empty->addWidget(m_startEditing, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    // The page's margins of 24 above and below count towards the 280, which leaves 232 for the
    // invitation itself.
    m_emptyState->setMinimumHeight(280 - 2 * 24);
    pageColumn->addWidget(m_emptyState);
    // Takes the spare height below short content, so the text starts at the top.
    pageColumn->addStretch(1);
    m_previewScroll->setWidget(page);
    // A double click anywhere on the pane edits, ahead of the text's word selection.
    m_previewScroll->viewport()->installEventFilter(this);
    page->installEventFilter(this);
    m_markdown->installEventFilter(this);
    m_contentStack->addWidget(m_previewScroll);

    // Edit: the source with its counter.
    auto *edit = new QWidget(m_contentStack);
    auto *editColumn = new QVBoxLayout(edit);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(0);
    auto *editorHeader = new FilledWidget(
        [] { return Painting::withOpacity(Theme::contentBackground(), 0.35); }, edit);
    auto *headerRow = new QHBoxLayout(editorHeader);
    headerRow->setContentsMargins(16, 6, 16, 6);
    headerRow->addWidget(whiteboardCardDetailModalViewTextLabel(
        QStringLiteral("MARKDOWN 源码编辑"), Fonts::font(10, QFont::Bold),
        [] { return Theme::textTertiary(); }, editorHeader));
    headerRow->addStretch(1);
    m_counter = whiteboardCardDetailModalViewTextLabel(
        WhiteboardPanelRules::counterText(QString()), Fonts::font(10),
        [] { return Theme::textTertiary(); }, editorHeader);
    headerRow->addWidget(m_counter);
    editColumn->addWidget(editorHeader);
    editColumn->addWidget(new DividerLine(edit));
    auto *editorBox = new FilledWidget([] { return Theme::cardBackground(); }, edit);
    auto *editorLayout = new QVBoxLayout(editorBox);
    editorLayout->setContentsMargins(16, 16, 16, 16);
    m_editor = new QPlainTextEdit(editorBox);
    TextFieldLook::plain(m_editor, editorFont());
    // Tab types a tab into the source and doesn't move the focus on.
    m_editor->setTabChangesFocus(false);
    editorLayout->addWidget(m_editor);
    editColumn->addWidget(editorBox, 1);
    // Hangs on the editor's own signal, so the counter also follows text set by present,
    // discardEdits and applyFormat, not just typing.
    connect(m_editor, &QPlainTextEdit::textChanged, this,
        [this] { m_counter->setText(WhiteboardPanelRules::counterText(m_editor->toPlainText())); });
    m_contentStack->addWidget(edit);
    return m_contentStack;
}

QWidget *WhiteboardCardDetailModalView::buildFooter()
{
    auto *footer = new FilledWidget([] { return Theme::contentBackground(); }, m_panel);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    m_hints = new QWidget(footer);
    auto *hints = new QHBoxLayout(m_hints);
    hints->setContentsMargins(0, 0, 0, 0);
    hints->setSpacing(12);
    const auto hint = [this, hints](const QString &symbol, const QString &text) {
        PaintedButton *label
            = capsuleButton([symbol, text] { return hintCapsule(symbol, text); }, m_hints);
        label->setEnabled(false);
        // footerHints reports the hint's text from the object name, as the painted button has no
        // text of its own here.
        label->setObjectName(text);
        hints->addWidget(label);
        return label;
    };
    hint(QStringLiteral("escape"), shortcutText(Qt::Key_Escape) + QStringLiteral(" 关闭"));
    hint(QStringLiteral("arrow.left.arrow.right"),
        shortcutText(Qt::CTRL | Qt::Key_E) + QStringLiteral(" 切换查看/编辑"));
    m_saveHint = hint(QStringLiteral("square.and.arrow.down"),
        shortcutText(Qt::CTRL | Qt::Key_S) + QStringLiteral(" 保存"));
    row->addWidget(m_hints);
    row->addStretch(1);

    // Adds the buttons in the order of the calls, which is also their order from left to right.
    // The buttons of both modes sit in the one row, and refreshMode shows the set that fits.
    const auto button = [this, footer, row](
                            const QString &text, const QString &symbol, bool primary, bool save) {
        const Painting::Shadow shadow = save
            ? Painting::Shadow { Painting::withOpacity(Theme::accent(), 0.35), 4, QPointF(0, 1) }
            : Painting::Shadow();
        PaintedButton *painted = capsuleButton(
            [text, symbol, primary, save] { return footerCapsule(text, symbol, primary, save); },
            footer, shadow);
        painted->setObjectName(text);
        row->addWidget(painted);
        return painted;
    };
    m_closeFooter = button(QStringLiteral("关闭"), QString(), false, false);
    connect(m_closeFooter, &QAbstractButton::clicked, this,
        &WhiteboardCardDetailModalView::closeWithoutSaving);
    m_editFooter
        = button(QStringLiteral("编辑卡片"), QStringLiteral("square.and.pencil"), true, false);
    connect(m_editFooter, &QAbstractButton::clicked, this, [this] { setMode(Mode::edit); });
    m_cancelFooter = button(QStringLiteral("取消"), QString(), false, false);
    connect(m_cancelFooter, &QAbstractButton::clicked, this,
        &WhiteboardCardDetailModalView::discardEdits);
    m_backFooter = button(QStringLiteral("切回查看"), QStringLiteral("eye"), false, false);
    connect(m_backFooter, &QAbstractButton::clicked, this, [this] { setMode(Mode::preview); });
    m_saveFooter = button(QStringLiteral("保存修改"), QString(), false, true);
    connect(m_saveFooter, &QAbstractButton::clicked, this,
        &WhiteboardCardDetailModalView::saveAndClose);
    return footer;
}

// State

void WhiteboardCardDetailModalView::sync()
{
    const bool open = m_viewModel.isCardDetailModalOpen() && m_viewModel.editingCard().has_value();
    if (!open) {
        if (m_presented)
            dismiss();
        return;
    }
    const WhiteboardCard &card = *m_viewModel.editingCard();
    // Presents when the view is closed or closing, or when another card has taken the place of the
    // shown one. The test is on the id, because the card's fields may differ while it is still the
    // same card.
    if (!m_presented || !m_card || m_card->id != card.id) {
        present(card);
        return;
    }
    // The same card changed (an image attached or removed): the drafts stay.
    m_card = card;
    refreshCard();
}

// Loads a card into the fields and starts in preview. It replaces the drafts without saving them,
// so whatever should be kept must be saved before the view model moves to another card.
void WhiteboardCardDetailModalView::present(const WhiteboardCard &card)
{
    m_card = card;
    // The fields are filled before refreshMode, since the preview is rendered from them and not
    // from m_card.
    m_titleField->setText(card.title);
    m_editor->setPlainText(card.content);
    applyLineSpacing();
    m_colorHexDraft = card.colorHex;
    // Set directly and not through setMode, so a new card appears without a cross-fade from the
    // old one.
    m_mode = Mode::preview;
    // Empties the strip of the previous card's pictures before refreshMode and refreshCard give it
    // this card's.
    m_attachments->setAttachments(QString(), {}, false);
    refreshMode();
    refreshCard();
    refreshColor();
    // If the panel is already open, the new card is swapped in where it is, with no second opening
    // animation.
    if (!m_presented) {
        m_presented = true;
        // The view covers its parent, and panelRect centres the panel in that area, so the size
        // has to be right before animate takes its picture.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        show();
        raise();
        animate(true);
    }
}

void WhiteboardCardDetailModalView::dismiss()
{
    // Completes a running switch between modes first, so the picture taken for closing shows the
    // final state and not one half faded.
    CrossFade::finish(m_panel);
    // Cleared ahead of animate, because the finished handler reads it to choose between showing
    // the panel and hiding the view, and animate may run that handler at once.
    m_presented = false;
    if (m_quickPreview)
        m_quickPreview->close();
    animate(false);
}

void WhiteboardCardDetailModalView::animate(bool in)
{
    m_animation->stop();
    m_panel->setGeometry(panelRect());
    // The panel is drawn from a picture of itself while it grows or shrinks.
    m_panel->show();
    // Rows may have just been shown or hidden. Without forcing the layout here, the picture would
    // show them at their old places.
    if (QLayout *layout = m_panel->layout())
        layout->activate();
    m_snapshot = m_panel->grab();
    // The real panel is out of the way while its picture is scaled; the finished handler shows it
    // again after opening.
    m_panel->hide();
    // Starts from the present progress and not from a fixed end. A card reopened when closing has
    // come down to 0.4 grows from 0.4 to 1, without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(in ? 1.0 : 0.0);
    // With the view not on screen, for instance in a hidden parent, there is nothing to animate.
    // The end value is set and the finished handler is run by hand, so the state ends up the same.
    if (!isVisible()) {
        m_progress = in ? 1.0 : 0.0;
        emit m_animation->finished();
        return;
    }
    m_animation->start();
}

bool WhiteboardCardDetailModalView::isSwitchingModes() const
{
    return CrossFade::isFading(m_panel);
}

// Brings a mode fade and an opening or closing to their end state at once. If neither is running,
// the view stays as it is.
void WhiteboardCardDetailModalView::finishAnimation()
{
    CrossFade::finish(m_panel);
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->setCurrentTime(m_animation->duration());
        m_animation->stop();
        // Set explicitly, so the backdrop and scale are at their exact end before the handler
        // repaints.
        m_progress = m_animation->endValue().toReal();
        emit m_animation->finished();
    }
}

void WhiteboardCardDetailModalView::setMode(Mode mode)
{
    // Every switch on the open panel cross-fades over 0.15 s, easing in and out.
    const bool animated = mode != m_mode && m_presented && m_panel->isVisible();
    // A second switch during a fade first completes the running one, so two fades don't overlap on
    // the same panel.
    CrossFade::finish(m_panel);
    // Captures by reference, so it has to run before setMode returns. m_mode is changed first
    // because refreshMode reads it.
    const auto change = [&] {
        m_mode = mode;
        refreshMode();
    };
    // Without a visible panel, as during the opening animation or before the first card, the
    // switch is made at once.
    if (animated)
        CrossFade::animate(m_panel, change);
    else
        change();
    // Comes after the change, when the editor's page is the current one. With no card presented,
    // focus is left where it is.
    if (mode == Mode::edit && m_presented)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void WhiteboardCardDetailModalView::toggleMode()
{
    setMode(m_mode == Mode::preview ? Mode::edit : Mode::preview);
}

QString WhiteboardCardDetailModalView::titleDraft() const
{
    return m_titleField->text();
}

QString WhiteboardCardDetailModalView::contentDraft() const
{
    return m_editor->toPlainText();
}

void WhiteboardCardDetailModalView::setColorHexDraft(const QString &hex)
{
    m_colorHexDraft = hex;
    refreshColor();
}

// An empty result means there is no section to show: no card, no section id, no document, or an id
// that the document doesn't hold. A section that exists without a title gets a placeholder, so it
// can't be mistaken for that case.
QString WhiteboardCardDetailModalView::sectionTitle() const
{
    if (!m_card || !m_card->sectionId || !m_viewModel.currentDocument())
        return QString();
    for (const WhiteboardSection &section : m_viewModel.currentDocument()->sections) {
        if (section.id == *m_card->sectionId)
            return section.title.isEmpty() ? QStringLiteral("未命名分组") : section.title;
    }
    return QString();
}

QString WhiteboardCardDetailModalView::colorName() const
{
    for (const WhiteboardPresets::NamedColor &preset : WhiteboardPresets::cardColors()) {
        if (WhiteboardPresets::isSameColor(m_colorHexDraft, preset.hex))
            return preset.name;
    }
    // A colour outside the presets has no name, so the chip shows a general word for the card's
    // colour.
    return QStringLiteral("底色");
}

void WhiteboardCardDetailModalView::refreshCard()
{
    if (!m_card)
        return;
    const QString section = sectionTitle();
    m_sectionChip->setVisible(!section.isEmpty());
    // Runs after a possible change of section, because the chip's width depends on its text.
    m_sectionChip->refresh();
    m_attachments->setVisible(!m_card->attachedResourceFileNames.isEmpty());
    m_attachments->setAttachments(
        m_card->id, m_card->attachedResourceFileNames, m_mode == Mode::edit);
}

void WhiteboardCardDetailModalView::refreshMode()
{
    // The one place that turns m_mode into visible widgets, so a widget that belongs to one mode
    // should be switched here.
    const bool edit = m_mode == Mode::edit;
    m_modeSwitch->setPreviewMode(!edit);
    m_heading->setText(edit ? QStringLiteral("编辑卡片") : QStringLiteral("卡片详情"));
    // In both stacks page 0 is the preview and page 1 the editor, by the order in which they were
    // added. Adding a page in front would break this and the same choice for the content below.
    m_titleStack->setCurrentIndex(edit ? 1 : 0);
    m_formatRow->setVisible(edit);
    m_contentStack->setCurrentIndex(edit ? 1 : 0);
    m_saveHint->setVisible(edit);
    m_closeFooter->setVisible(!edit);
    m_editFooter->setVisible(!edit);
    m_cancelFooter->setVisible(edit);
    m_backFooter->setVisible(edit);
    m_saveFooter->setVisible(edit);
    if (m_card)
        m_attachments->setAttachments(m_card->id, m_card->attachedResourceFileNames, edit);
    // The preview is rendered when it is entered and not while typing, so anything that changes
    // the drafts while in preview has to call refreshPreview itself.
    if (!edit)
        refreshPreview();
    // A null event runs just the placing part of resizeEvent, without the base class: panel, mask,
    // outline and switch are set again.
    if (m_header)
        resizeEvent(nullptr);
}

void WhiteboardCardDetailModalView::refreshPreview()
{
    const QString title = m_titleField->text();
    m_previewTitle->setText(title.isEmpty() ? QStringLiteral("未命名卡片") : title);
    const QString content = m_editor->toPlainText();
    // Text of nothing but spaces or line breaks counts as empty: a draft of two blank lines shows
    // the invitation to write and not a bare page.
    const bool blank = content.trimmed().isEmpty();
    m_markdown->setVisible(!blank);
    m_emptyState->setVisible(blank);
    if (!blank)
        m_markdown->setMarkdown(content);
}

void WhiteboardCardDetailModalView::refreshColor()
{
    m_badge->update();
    // The chip's width depends on the name of the colour, so it gets a refresh besides the
    // repaint. The badge and the swatches have fixed sizes and need just the repaint.
    m_colorChip->refresh();
    m_colorChip->update();
    for (PaintedButton *swatch : std::as_const(m_swatches))
        swatch->update();
}

void WhiteboardCardDetailModalView::applyLineSpacing()
{
    // 4 points between lines, also in blocks typed later (they take the block's format).
    QTextCursor cursor(m_editor->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    // Merging changes the line height and leaves the blocks' other settings alone. setPlainText
    // rebuilds the blocks, which is why present and discardEdits call this again after it.
    cursor.mergeBlockFormat(format);
}

// Actions

void WhiteboardCardDetailModalView::saveAndClose()
{
    if (!m_card)
        return;
    // The save comes before the close, while the card is still the open one, and its result picks
    // the message below.
    const bool saved
        = m_viewModel.saveCardDetail(m_card->id, titleDraft(), contentDraft(), m_colorHexDraft);
    m_viewModel.closeCardDetail();
    // The toast function may be unset; saving and closing have happened by then and don't depend
    // on it.
    if (m_viewModel.onShowToast) {
        if (saved)
            m_viewModel.onShowToast(QStringLiteral("卡片详情已保存"), ToastKind::success);
        else
            m_viewModel.onShowToast(QStringLiteral("卡片已不存在，未保存"), ToastKind::warning);
    }
}

// Saves without closing and without a toast.
void WhiteboardCardDetailModalView::commitDrafts()
{
    // m_card stays set after dismiss, so m_presented is needed to tell an open card from one
    // already closed.
    if (!m_presented || !m_card)
        return;
    // An untouched card isn't written. The colour is compared as text here, not by isSameColor as
    // for the swatches, so a different spelling of the same colour counts as a change.
    if (titleDraft() == m_card->title && contentDraft() == m_card->content
        && m_colorHexDraft == m_card->colorHex)
        return;
    m_viewModel.saveCardDetail(m_card->id, titleDraft(), contentDraft(), m_colorHexDraft);
}

void WhiteboardCardDetailModalView::closeWithoutSaving()
{
    m_viewModel.closeCardDetail();
}

void WhiteboardCardDetailModalView::discardEdits()
{
    if (m_card) {
        // Goes back to m_card, which sync keeps current while the card is open. The fields are
        // reset before setMode, because the preview it builds is rendered from them.
        m_titleField->setText(m_card->title);
        m_editor->setPlainText(m_card->content);
        applyLineSpacing();
        m_colorHexDraft = m_card->colorHex;
        refreshColor();
    }
    setMode(Mode::preview);
}

void WhiteboardCardDetailModalView::importLocalImage()
{
    if (!m_card)
        return;
    QFileDialog *dialog = createImageFileDialog(window(), ImageFileDialogFiles::one);
    // The dialog opens without blocking, so another card may be shown by the time a file is
    // chosen. The id taken here makes the picture go to the card the dialog was opened for.
    const QString cardId = m_card->id;
    connect(dialog, &QFileDialog::fileSelected, this, [this, cardId](const QString &path) {
        if (!path.isEmpty())
            m_viewModel.attachImage(cardId, path);
    });
    dialog->open();
}

void WhiteboardCardDetailModalView::applyFormat(int index)
{
    const QString content = m_editor->toPlainText();
    const QString changed = WhiteboardPanelRules::applyFormatButton(content, index);
    // The row only ever adds at the end: typed as one step the editor can undo.
    QTextCursor cursor(m_editor->document());
    cursor.movePosition(QTextCursor::End);
    // Relies on the changed text beginning with the old one: if "abc" becomes "abc****", the part
    // from position 3, "****", is inserted. Replacing the whole text would lose the undo history
    // and the line spacing.
    cursor.insertText(changed.mid(content.size()));
    // Moves the visible cursor to the end of the insertion, so typing goes on there.
    m_editor->setTextCursor(cursor);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void WhiteboardCardDetailModalView::openQuickPreview(const QString &fileName)
{
    if (!m_viewModel.currentDocument())
        return;
    const std::optional<QString> path = m_viewModel.resourcePath(fileName);
    if (!path)
        return;
    // One picture at a time: the earlier sheet is closed before the next one is presented, and the
    // callback stores the new one so that dismiss can close it.
    if (m_quickPreview)
        m_quickPreview->close();
    WhiteboardImageQuickPreview::present(
        *path, this, [this](WhiteboardImageQuickPreview *sheet) { m_quickPreview = sheet; });
}

QList<PaintedButton *> WhiteboardCardDetailModalView::footerButtons() const
{
    QList<PaintedButton *> shown;
    for (PaintedButton *button :
        { m_closeFooter, m_editFooter, m_cancelFooter, m_backFooter, m_saveFooter }) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false while
        // the whole panel is hidden during an animation, and the list would come out empty.
        if (!button->isHidden())
            shown.append(button);
    }
    return shown;
}

QStringList WhiteboardCardDetailModalView::footerHints() const
{
    QStringList texts;
    for (QWidget *hint : m_hints->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!hint->isHidden())
            texts.append(hint->objectName());
    }
    return texts;
}

// Keys

bool WhiteboardCardDetailModalView::handleKey(QKeyEvent *event)
{
    // Not while another dialog (a picture, a file) is up.
    if (!m_presented || QApplication::activeModalWidget())
        return false;
    // Escape counts with any modifiers, the other keys need Control, which Qt maps to the Command
    // key on macOS. Return and Enter on their own stay with the focused field.
    const int key = event->key();
    const bool ours = key == Qt::Key_Escape
        || ((event->modifiers() & Qt::ControlModifier)
            && (key == Qt::Key_E || key == Qt::Key_S || key == Qt::Key_Return
                || key == Qt::Key_Enter));
    if (!ours)
        return false;
    // Qt sends this event ahead of the key press for the same stroke. Acting on both would run the
    // action twice, and Ctrl+E would switch the mode and straight back.
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed ahead of shortcuts; acted on when the key press arrives.
        event->accept();
        return true;
    }
    // Steps back one level at a time: from the editor to the preview with the drafts still in the
    // fields, and from the preview out of the card without saving.
    if (key == Qt::Key_Escape) {
        if (m_mode == Mode::edit)
            setMode(Mode::preview);
        else
            closeWithoutSaving();
    } else if (key == Qt::Key_E) {
        toggleMode();
    } else {
        saveAndClose();
    }
    return true;
}

// Serves the preview pane, the title box, the panel and the header. The double click is consumed,
// so the text doesn't also select a word. The paint branches return false, so the widget's own
// painting and its children follow on top of what is drawn here.
bool WhiteboardCardDetailModalView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick && m_mode == Mode::preview
        && isPreviewPane(watched, m_previewScroll)) {
        setMode(Mode::edit);
        return true;
    }
    if (type == QEvent::Paint && watched->objectName() == QLatin1String("titleBox")) {
        auto *box = static_cast<QWidget *>(watched);
        // A local painter, ended before the widget's own paint handler runs, as two painters can't
        // be active on one widget.
        QPainter painter(box);
        Painting::paintRoundedRect(painter, QRectF(box->rect()), 6,
            Painting::withOpacity(Theme::contentBackground(), 0.6), Theme::border(), 1);
        return false;
    }
    if (type == QEvent::Paint && watched == m_panel) {
        QPainter painter(m_panel);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(
            painter, QRectF(m_panel->rect()), kPanelRadius, Theme::cardBackground());
        return false;
    }
    // This doesn't loop: the panel is given the geometry it already has, and setting an unchanged
    // geometry sends no new resize.
    if (type == QEvent::Resize && watched == m_header)
        resizeEvent(nullptr);
    return QWidget::eventFilter(watched, event);
}

// Painting and geometry

QRect WhiteboardCardDetailModalView::panelRect() const
{
    const QSizeF size = WhiteboardPanelRules::modalPanelSize(QSizeF(this->size()));
    return QRect(QPoint(int((width() - size.width()) / 2), int((height() - size.height()) / 2)),
        size.toSize());
}

void WhiteboardCardDetailModalView::resizeEvent(QResizeEvent *event)
{
    // Null when called from refreshMode or eventFilter, where just the placing is wanted.
    if (event)
        QWidget::resizeEvent(event);
    m_panel->setGeometry(panelRect());
    // Rounded corners: the panel's children are clipped to its shape.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_panel->rect()), kPanelRadius, kPanelRadius);
    // A mask has hard pixel edges, so the corners look stepped on their own; the antialiased
    // outline on top softens them.
    m_panel->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    m_outline->setGeometry(m_panel->rect());
    m_outline->raise();
    // The switch is in no layout, so it is centred by hand, and raised in case it overlaps the
    // title group.
    const QSize hint = m_modeSwitch->sizeHint();
    m_modeSwitch->setGeometry(QRect(
        QPoint((m_header->width() - hint.width()) / 2, (m_header->height() - hint.height()) / 2),
        hint));
    m_modeSwitch->raise();
}

void WhiteboardCardDetailModalView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The dimming grows with the opening: at a progress of 0.5 the black is at 0.24, fully open at
    // 0.48.
    painter.fillRect(rect(), Painting::withOpacity(QColor(Qt::black), 0.48 * m_progress));
    const QRectF panel = QRectF(panelRect());
    painter.save();
    painter.setOpacity(m_progress);
    // Runs from 0.97 to 1, so half way the panel is drawn at 0.985 of its size.
    const qreal scale = kStartScale + (1 - kStartScale) * m_progress;
    // Moving the origin to the panel's centre and back makes it grow from the middle and not from
    // the view's top left corner.
    painter.translate(panel.center());
    painter.scale(scale, scale);
    painter.translate(-panel.center());
    Painting::paintShadow(painter, panel, kPanelRadius,
        { Painting::withOpacity(QColor(Qt::black), 0.32), 30, QPointF(0, 12) });
    // The picture stands in just while the real panel is hidden. The source rectangle is in the
    // picture's own pixels: on a screen with a ratio of 2, a panel of 800 by 600 is grabbed at
    // 1600 by 1200 and drawn back into 800 by 600.
    if (!m_snapshot.isNull() && m_panel->isHidden())
        painter.drawPixmap(panel, m_snapshot, QRectF(m_snapshot.rect()));
    painter.restore();
}

void WhiteboardCardDetailModalView::mousePressEvent(QMouseEvent *event)
{
    // A click on the backdrop saves and closes.
    if (m_presented && event->button() == Qt::LeftButton
        && !panelRect().contains(event->position().toPoint())) {
        saveAndClose();
        event->accept();
        return;
    }
    // Presses inside the panel's rectangle end up here too: those its children ignore, those on
    // the corners cut off by the mask, and those made while the panel is hidden during an
    // animation. They must not close the card, hence the test on panelRect above.
    QWidget::mousePressEvent(event);
}
