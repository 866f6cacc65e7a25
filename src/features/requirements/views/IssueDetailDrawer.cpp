/*
 * Shows one issue in a drawer and lets the user edit it as a draft. showIssue() stores the issue,
 * and loadFromIssue() copies its editable fields into draft members that the title field, the
 * editor and the chips then change. Nothing reaches the view model until saveChanges() or
 * commitPendingEdits() sends editedIssue(), which lays the draft over the stored issue.
 * refreshMode() switches between preview and editing, refreshCard() renews the property chips, and
 * applyWidth() fixes the column width. The build functions must run before any of these, since
 * they create the widgets that the refresh functions use.
 */
#include "features/requirements/views/IssueDetailDrawer.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsChip.h"
#include "features/requirements/views/RequirementsForm.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/DividerLine.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/Symbols.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The side padding appears both in the layout margins and in columnWidth(), and the preview
// padding both in the preview box and in applyWidth(). Sharing the constants keeps the computed
// widths equal to the real ones.
constexpr int kSidePadding = 24;
constexpr int kMinColumn = 280;
constexpr int kCaptionWidth = 82;
constexpr int kPreviewPadding = 18;

using RequirementsForm::label;

// The header: symbol, "任务详情", "•" and the identifier badge, painted.
class DrawerHeaderTitle final : public QWidget
{
public:
    // Keeps the address of the drawer's issue instead of a copy. When showIssue() assigns a new
    // issue to that member, this widget needs only a repaint to show it.
    explicit DrawerHeaderTitle(const Issue *issue, QWidget *parent)
        : QWidget(parent)
        , m_issue(issue)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMinimumWidth(0);
        Painting::repaintOnThemeChange(this);
    }
    QSize sizeHint() const override { return QSize(200, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal centreY = height() / 2.0;
        qreal x = 0;
        Painting::paintSymbol(painter, QRectF(x, centreY - 6.5, 13, 13),
            QStringLiteral("sidebar.right"), Theme::accent(), QFont::DemiBold);
        // The symbol takes 13 and the gap 8, so the text or the badge starts at 21.
        x += 13 + 8;
        const QFont titleFont = Painting::font(13, QFont::Bold);
        const qreal titleWidth = Painting::textSize(QStringLiteral("任务详情"), titleFont).width();
        const QFont idFont = Fonts::monospaced(11, QFont::Bold);
        const QSizeF idSize = Painting::textSize(m_issue->identifier, idFont);
        // Leaves 6 on each side of the identifier.
        const qreal badgeWidth = idSize.width() + 12;
        const qreal dotWidth = Painting::textSize(QStringLiteral("•"), Painting::font(13)).width();
        // A narrow header keeps the badge: the title goes first.
        if (x + titleWidth + 8 + dotWidth + 8 + badgeWidth <= width()) {
            painter.setFont(titleFont);
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignVCenter,
                QStringLiteral("任务详情"));
            x += titleWidth + 8;
            painter.setFont(Painting::font(13));
            painter.setPen(Theme::textTertiary());
            painter.drawText(
                QRectF(x, 0, dotWidth + 1, height()), Qt::AlignVCenter, QStringLiteral("•"));
            x += dotWidth + 8;
        }
        const QRectF badge(x, centreY - (idSize.height() + 4) / 2, badgeWidth, idSize.height() + 4);
        Painting::paintRoundedRect(painter, badge, 4, Theme::accentSoft());
        painter.setFont(idFont);
        painter.setPen(Theme::accent());
        painter.drawText(badge, Qt::AlignCenter, m_issue->identifier);
    }

private:
    const Issue *m_issue;
};

RequirementsChip propertyChip(
    const QString &symbol, qreal symbolSize, const QColor &symbolColor, const QString &text)
{
    RequirementsChip chip;
    chip.symbol = symbol;
    chip.symbolSize = symbolSize;
    chip.symbolColor = symbolColor;
    chip.text = text;
    chip.font = Painting::font(12, QFont::Medium);
    chip.foreground = Theme::textPrimary();
    chip.trailingSymbol = QStringLiteral("chevron.up.chevron.down");
    chip.trailingSize = 8;
    chip.trailingColor = Theme::textTertiary();
    chip.paddingH = 8;
    chip.paddingV = 4;
    chip.fill = Theme::cardBackground();
    chip.border = Theme::border();
    // Caps the text, since category names can be of any length and would otherwise widen the chip
    // without limit.
    chip.maxTextWidth = 220;
    return chip;
}

// As the factory runs again for each size query and paint, changing a draft member and calling
// refresh() on the button is enough to update the chip.
PaintedButton *drawerChipButton(std::function<RequirementsChip()> chip, QWidget *parent)
{
    return new PaintedButton([chip] { return chip().size().toSize(); },
        [chip](QPainter &painter, const QRectF &rect, bool) { chip().paint(painter, rect); },
        parent);
}

// A caption of the properties card: symbol and text in 82 points.
QWidget *caption(const QString &symbol, qreal symbolSize, const QString &text, QWidget *parent)
{
    auto *widget = new PaintedButton(
        QSize(kCaptionWidth, 18),
        [symbol, symbolSize, text](QPainter &painter, const QRectF &rect, bool) {
            // Centres the symbol in a slot 14 wide: a size of 11 is shifted by 1.5 and a size of
            // 10 by 2. The text starts at 20 in both cases, so the captions line up under each
            // other.
            Painting::paintSymbol(painter,
                QRectF(rect.left() + (14 - symbolSize) / 2, rect.center().y() - symbolSize / 2,
                    symbolSize, symbolSize),
                symbol, Theme::textSecondary());
            painter.setFont(Painting::font(12));
            painter.setPen(Theme::textSecondary());
            painter.drawText(
                rect.adjusted(14 + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        parent);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setCursor(Qt::ArrowCursor);
    return widget;
}

// Holds the Markdown view at one width and takes the height that width needs. The view is laid
// out once per width (a long description costs a noticeable moment), so no layout may ask it
// for other widths: it sits here outside any layout.
class MarkdownHolder final : public QWidget
{
public:
    explicit MarkdownHolder(MarkdownContentView *view, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
    {
        // The view becomes a plain child here and is placed by refresh() through setGeometry().
        view->setParent(this);
    }

    void setContentWidth(int width)
    {
        m_width = width;
        refresh();
    }

    // Must be called after the view's Markdown or the width changes, because nothing else updates
    // the height. Empty Markdown gets height 0 without asking the view to lay anything out. The
    // fixed size then tells the surrounding layout how much room to leave.
    void refresh()
    {
        const int height = m_view->markdown().isEmpty() ? 0 : m_view->heightForWidth(m_width);
        m_view->setGeometry(0, 0, m_width, height);
        setFixedSize(m_width, height);
    }

private:
    MarkdownContentView *m_view;
    // A placeholder until applyWidth() sets the real width.
    int m_width = 100;
};

QIcon drawerMenuIcon(const QMenu &menu, const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 16, menu.palette().color(QPalette::Text)));
}

} // namespace

IssueDetailDrawer::IssueDetailDrawer(KeloState &state, int drawerWidth, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
    , m_drawerWidth(drawerWidth)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 0, 0); // the left border line
    layout->setSpacing(0);

    // Header.
    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(kSidePadding, 12, kSidePadding, 12);
    header->setSpacing(8);
    // Passes the address of the member, so the title follows whatever issue the drawer holds. The
    // stretch of 1 gives it the spare width and keeps the switch and the close button at the
    // right.
    header->addWidget(new DrawerHeaderTitle(&m_issue, m_header), 1);
    m_modeSwitch = new DetailModeSwitchPicker(
        true, QStringLiteral("Markdown 预览"), QStringLiteral("编辑模式"), m_header);
    connect(m_modeSwitch, &DetailModeSwitchPicker::previewModeChanged, this,
        &IssueDetailDrawer::setPreviewMode);
    header->addWidget(m_modeSwitch);
    m_closeButton = new CloseButton(m_header);
    connect(m_closeButton, &QAbstractButton::clicked, this, &IssueDetailDrawer::closeDrawer);
    header->addWidget(m_closeButton);
    layout->addWidget(m_header);

    // The scrolling column.
    auto *content = new QWidget;
    m_scroll = transparentScrollArea(content, this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(kSidePadding, 20, kSidePadding, 32);
    contentLayout->setSpacing(0);
    m_column = new QWidget(content);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // The column is aligned to the top left and gets a fixed width from applyWidth(), so it does
    // not stretch with the scroll area.
    contentLayout->addWidget(m_column, 0, Qt::AlignLeft | Qt::AlignTop);
    contentLayout->addStretch(1);
    layout->addWidget(m_scroll, 1);
    column->addWidget(buildTitleSection());
    column->addWidget(buildPropertiesCard());
    column->addWidget(buildDescription());
    column->addWidget(buildFooter());

    // Reloaded data can rename, add or remove categories, which changes the chip texts and whether
    // the subcategory row is shown. Only the card is redrawn; the draft stays as the user left it.
    connect(
        &m_viewModel, &RequirementsViewModel::dataChanged, this, &IssueDetailDrawer::refreshCard);
    Painting::repaintOnThemeChange(this);
    // The width is set before any Markdown is shown, so the first description is laid out at its
    // real width and not at the holder's initial 100.
    applyWidth();
    refreshMode();
}

// The title as text, or its field while editing.
QWidget *IssueDetailDrawer::buildTitleSection()
{
    auto *titleSection = new QWidget(m_column);
    auto *titleLayout = new QVBoxLayout(titleSection);
    titleLayout->setContentsMargins(0, 2, 0, 0);
    titleLayout->setSpacing(6);
    m_titleLabel = label(
        QString(), Painting::font(17, QFont::Bold), [] { return Theme::textPrimary(); },
        titleSection);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titleLayout->addWidget(m_titleLabel);
    m_titleEditBox = new QWidget(titleSection);
    auto *titleEdit = new QVBoxLayout(m_titleEditBox);
    titleEdit->setContentsMargins(0, 0, 0, 0);
    titleEdit->setSpacing(6);
    titleEdit->addWidget(label(
        QStringLiteral("需求标题"), Painting::font(11, QFont::Bold),
        [] { return Theme::textTertiary(); }, m_titleEditBox));
    auto *fieldBox = RoundedPanel::card(6, m_titleEditBox);
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(12, 9, 12, 9);
    m_titleField = new QLineEdit(fieldBox);
    TextFieldLook::plain(m_titleField, Painting::font(14, QFont::Bold));
    m_titleField->setPlaceholderText(QStringLiteral("需求标题..."));
    fieldLayout->addWidget(m_titleField);
    titleEdit->addWidget(fieldBox);
    titleLayout->addWidget(m_titleEditBox);
    // textEdited fires for typing but not for setText(), so loading an issue into the field does
    // not write back into the draft. The title label is not updated here; refreshMode() does that
    // on the next switch.
    connect(m_titleField, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_title = text; });
    return titleSection;
}

// Status, priority, category and subcategory, each a chip with its menu.
QWidget *IssueDetailDrawer::buildPropertiesCard()
{
    m_card = new RoundedPanel(
        8, [] { return Theme::contentBackground(); }, [] { return Theme::border(); }, m_column);
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(9);
    // Moves an existing caption and chip into a new row widget. The row is returned so that a
    // caller can hide it as a whole, which the subcategory row needs.
    const auto row = [this, card](QWidget *captionWidget, PaintedButton *chip) {
        auto *rowWidget = new QWidget(m_card);
        auto *rowLayout = new QHBoxLayout(rowWidget);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);
        captionWidget->setParent(rowWidget);
        chip->setParent(rowWidget);
        rowLayout->addWidget(captionWidget);
        rowLayout->addWidget(chip);
        rowLayout->addStretch(1);
        card->addWidget(rowWidget);
        return rowWidget;
    };
    const auto divider = [this, card] {
        auto *line
            = new DividerLine([] { return Painting::withOpacity(Theme::border(), 0.6); }, m_card);
        card->addWidget(line);
        return line;
    };
    m_statusChip = drawerChipButton(
        [this] {
            return propertyChip(
                EnumText::icon(m_status), 11, color(m_status), ::EnumText::label(m_status));
        },
        m_card);
    m_statusChip->setMenuBuilder([this](QMenu &menu) {
        for (IssueStatus status : EnumText::values<IssueStatus>()) {
            connect(menu.addAction(
                        drawerMenuIcon(menu, EnumText::icon(status)), ::EnumText::label(status)),
                &QAction::triggered, this, [this, status] { chooseStatus(status); });
        }
    });
    m_priorityChip = drawerChipButton(
        [this] {
            return propertyChip(
                EnumText::icon(m_priority), 11, color(m_priority), ::EnumText::label(m_priority));
        },
        m_card);
    m_priorityChip->setMenuBuilder([this](QMenu &menu) {
        for (IssuePriority priority : EnumText::values<IssuePriority>()) {
            connect(menu.addAction(drawerMenuIcon(menu, EnumText::icon(priority)),
                        ::EnumText::label(priority)),
                &QAction::triggered, this, [this, priority] { choosePriority(priority); });
        }
    });
    m_categoryChip = drawerChipButton(
        [this] {
            const bool set = !m_categoryId.isEmpty();
            return propertyChip(categorySymbol(), 11, set ? Theme::accent() : Theme::textTertiary(),
                categoryText());
        },
        m_card);
    m_categoryChip->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(QStringLiteral("未归类")), &QAction::triggered, this,
            [this] { chooseCategory(QString()); });
        menu.addSeparator();
        // The list is a temporary that ends with the loop, so each action captures its own copy of
        // the id rather than a reference to the category.
        for (const IssueCategory &category : offeredCategories()) {
            const QString id = category.id;
            connect(menu.addAction(category.name), &QAction::triggered, this,
                [this, id] { chooseCategory(id); });
        }
    });
    m_subcategoryChip = drawerChipButton(
        [this] {
            const bool set = !m_subcategoryId.isEmpty();
            return propertyChip(subcategorySymbol(), 10,
                set ? Theme::accent() : Theme::textTertiary(), subcategoryText());
        },
        m_card);
    m_subcategoryChip->setMenuBuilder([this](QMenu &menu) {
        connect(menu.addAction(QStringLiteral("无子分类")), &QAction::triggered, this,
            [this] { chooseSubcategory(QString()); });
        menu.addSeparator();
        // Without a matching category the menu holds just the entry that clears the subcategory.
        if (const auto category = chosenCategory()) {
            for (const IssueCategory &subcategory : category->subcategories) {
                const QString id = subcategory.id;
                connect(menu.addAction(subcategory.name), &QAction::triggered, this,
                    [this, id] { chooseSubcategory(id); });
            }
        }
    });
    row(caption(QStringLiteral("circle.lefthalf.filled"), 11, QStringLiteral("当前状态"), m_card),
        m_statusChip);
    divider();
    row(caption(QStringLiteral("flag"), 11, QStringLiteral("优先级"), m_card), m_priorityChip);
    divider();
    row(caption(QStringLiteral("folder"), 11, QStringLiteral("一级分类"), m_card), m_categoryChip);
    // The divider is kept as well as the row, so that refreshCard() can hide both and leave no
    // stray line at the bottom of the card.
    m_subcategoryDivider = divider();
    m_subcategoryRow = row(
        caption(QStringLiteral("arrow.turn.down.right"), 10, QStringLiteral("二级分类"), m_card),
        m_subcategoryChip);
    return m_card;
}

// The description: its Markdown preview or its editor.
QWidget *IssueDetailDrawer::buildDescription()
{
    auto *description = new QWidget(m_column);
    auto *descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    descriptionLayout->setSpacing(8);
    auto *descriptionHeader = new QHBoxLayout;
    descriptionHeader->setContentsMargins(0, 0, 0, 0);
    m_descriptionCaption = label(
        QString(), Painting::font(11, QFont::Bold), [] { return Theme::textTertiary(); },
        description);
    descriptionHeader->addWidget(m_descriptionCaption);
    descriptionHeader->addStretch(1);
    m_copyButton = new PaintedButton(
        [] {
            // Left padding 6, symbol 10, gap 3, text, right padding 6. A text 40.2 wide gives
            // 65.2, rounded up to 66 so it is not cut. The paint callback below starts the text at
            // 6 + 10 + 3 = 19, so both sums must change together.
            const QSizeF text = Painting::textSize(QStringLiteral("复制原文"), Painting::font(10));
            return QSize(
                int(std::ceil(6 + 10 + 3 + text.width() + 6)), int(std::ceil(text.height() + 4)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 4, Painting::withOpacity(Theme::mutedSurface(), 0.7));
            Painting::paintSymbol(painter, QRectF(rect.left() + 6, rect.center().y() - 5, 10, 10),
                QStringLiteral("doc.on.doc"), Theme::textSecondary());
            painter.setFont(Painting::font(10));
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect.adjusted(6 + 10 + 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("复制原文"));
        },
        description);
    connect(m_copyButton, &QAbstractButton::clicked, this, &IssueDetailDrawer::copyMarkdownSource);
    descriptionHeader->addWidget(m_copyButton);
    descriptionLayout->addLayout(descriptionHeader);

    m_previewBox = RoundedPanel::card(8, description);
    auto *previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->setContentsMargins(
        kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    m_preview = new MarkdownContentView(m_previewBox);
    m_previewHolder = new MarkdownHolder(m_preview, m_previewBox);
    m_previewEmpty = label(
        QStringLiteral("暂无详细任务描述"), Painting::font(13),
        [] { return Theme::textTertiary(); }, m_previewBox);
    // The holder and the placeholder text share the box; refreshPreview() shows one of them at a
    // time.
    previewLayout->addWidget(m_previewHolder);
    previewLayout->addWidget(m_previewEmpty);
    descriptionLayout->addWidget(m_previewBox);

    m_editBox = new QWidget(description);
    auto *editLayout = new QVBoxLayout(m_editBox);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(6);
    auto *editorBox = RoundedPanel::card(8, m_editBox);
    auto *editorLayout = new QVBoxLayout(editorBox);
    editorLayout->setContentsMargins(10, 10, 10, 10);
    m_editor = new QPlainTextEdit(editorBox);
    QFont editorFont = Painting::font(12.5);
    // Takes only the family from the monospaced font. The size stays 12.5, whatever size is passed
    // to monospaced().
    editorFont.setFamily(Fonts::monospaced(12).family());
    TextFieldLook::plain(m_editor, editorFont);
    // The box has a margin of 10 above and below, so an editor of at least 260 gives a box of at
    // least 280.
    m_editor->setMinimumHeight(280 - 20);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editorLayout->addWidget(m_editor);
    editLayout->addWidget(editorBox);
    auto *help = label(
        QStringLiteral(
            "支持完整 Markdown 语法：分级标题 (#)、表格 (|)、列表 (-)、加粗 (**) 与代码块 (```)"),
        Painting::font(10.5), [] { return Theme::textTertiary(); }, m_editBox);
    help->setWordWrap(true);
    editLayout->addWidget(help);
    descriptionLayout->addWidget(m_editBox);
    // Unlike the title field's signal, this one also fires when code sets the text.
    // loadFromIssue() blocks it for that reason, and setDescription() assigns the draft again
    // afterwards.
    connect(m_editor, &QPlainTextEdit::textChanged, this,
        [this] { m_description = m_editor->toPlainText(); });
    return description;
}

// Delete and save.
QWidget *IssueDetailDrawer::buildFooter()
{
    auto *footer = new QWidget(m_column);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 4, 0, 12);
    m_deleteButton = new PaintedButton(
        [] {
            const QSizeF text = Painting::textSize(QStringLiteral("删除需求"), Painting::font(12));
            // Symbol 12 plus gap 4 gives the 16 at which the paint callback starts the text.
            return QSize(int(std::ceil(12 + 4 + text.width())), int(std::ceil(text.height() + 8)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, QRectF(rect.left(), rect.center().y() - 6, 12, 12),
                QStringLiteral("trash"), Theme::danger());
            painter.setFont(Painting::font(12));
            painter.setPen(Theme::danger());
            painter.drawText(rect.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("删除需求"));
        },
        footer);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &IssueDetailDrawer::requestDelete);
    m_saveButton = new PaintedButton(
        [] {
            const QSizeF text = Painting::textSize(
                QStringLiteral("保存更改"), Painting::font(12, QFont::DemiBold));
            // Padding 16, symbol 11, gap 4, text, padding 16. A text 50.3 wide gives 97.3, rounded
            // up to 98, and the text is drawn from 16 + 11 + 4 = 31.
            return QSize(int(std::ceil(16 + 11 + 4 + text.width() + 16)),
                int(std::ceil(text.height() + 14)));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 5, Theme::accent());
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter,
                QRectF(rect.left() + 16, rect.center().y() - 5.5, 11, 11),
                QStringLiteral("checkmark"), text, QFont::Bold);
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(text);
            painter.drawText(rect.adjusted(16 + 11 + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("保存更改"));
        },
        footer);
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] { saveChanges(); });
    footerLayout->addWidget(m_deleteButton);
    footerLayout->addStretch(1);
    footerLayout->addWidget(m_saveButton);
    return footer;
}

IssueDetailDrawer::~IssueDetailDrawer() = default;

ConfirmationSheet *IssueDetailDrawer::deleteConfirmation() const
{
    return m_confirmation;
}

// Subtracts the padding on both sides but never goes below the minimum: a drawer of 480 gives 432,
// while one of 300 would give 252 and gets 280.
int IssueDetailDrawer::columnWidth(int drawerWidth)
{
    return std::max(drawerWidth - 2 * kSidePadding, kMinColumn);
}

void IssueDetailDrawer::showIssue(const Issue &issue)
{
    // Has to be worked out before m_issue is overwritten. The flag makes the first issue load
    // whatever its id is.
    const bool another = !m_hasIssue || issue.id != m_issue.id;
    m_issue = issue;
    m_hasIssue = true;
    // When the same issue arrives again, for example after a reload, only the stored copy is
    // replaced and the draft is kept, so the user's typing is not lost. Another id replaces the
    // draft completely.
    if (another)
        loadFromIssue();
    m_header->update();
}

void IssueDetailDrawer::loadFromIssue()
{
    m_title = m_issue.title;
    m_description = m_issue.descriptionMarkdown;
    m_status = m_issue.status;
    m_priority = m_issue.priority;
    // In the draft an empty string means no category or subcategory. editedIssue() turns it back
    // into an empty optional.
    m_categoryId = m_issue.categoryId.value_or(QString());
    m_subcategoryId = m_issue.subcategoryId.value_or(QString());
    m_titleField->setText(m_title);
    {
        // Without the blocker the editor's handler would replace the draft with toPlainText(),
        // which normalises line ends: "a\r\nb" would come back as "a\nb" and differ from the issue
        // before the user had typed anything.
        const QSignalBlocker block(m_editor);
        m_editor->setPlainText(m_description);
    }
    m_scroll->verticalScrollBar()->setValue(0);
    // Both refreshes read the draft members, so they run after all of them are set.
    refreshMode();
    refreshCard();
}

void IssueDetailDrawer::setDrawerWidth(int width)
{
    // Returning early on an unchanged width avoids laying out the Markdown again, which is slow
    // for long descriptions.
    if (width == m_drawerWidth)
        return;
    m_drawerWidth = width;
    applyWidth();
}

void IssueDetailDrawer::applyWidth()
{
    const int column = columnWidth(m_drawerWidth);
    m_column->setFixedWidth(column);
    // The preview box has padding on both sides, so a column of 432 leaves 396 for the Markdown.
    // The cast relies on buildDescription() having stored a MarkdownHolder in this member.
    static_cast<MarkdownHolder *>(m_previewHolder)->setContentWidth(column - 2 * kPreviewPadding);
}

void IssueDetailDrawer::setPreviewMode(bool preview)
{
    m_isPreviewMode = preview;
    // Also sets the switch, so it stays in step when the mode is changed by a call and not by a
    // click on it.
    m_modeSwitch->setPreviewMode(preview);
    refreshMode();
}

void IssueDetailDrawer::refreshMode()
{
    m_titleLabel->setText(m_title.isEmpty() ? QStringLiteral("未命名需求") : m_title);
    m_titleLabel->setVisible(m_isPreviewMode);
    m_titleEditBox->setVisible(!m_isPreviewMode);
    m_descriptionCaption->setText(m_isPreviewMode ? QStringLiteral("任务详情 (MARKDOWN 格式化)")
                                                  : QStringLiteral("任务详情 (MARKDOWN 原文编辑)"));
    m_copyButton->setVisible(m_isPreviewMode);
    m_previewBox->setVisible(m_isPreviewMode);
    m_editBox->setVisible(!m_isPreviewMode);
    // The preview is rendered only while it is visible. Typing in edit mode changes just the
    // draft, and the Markdown is laid out once on the way back.
    if (m_isPreviewMode)
        refreshPreview();
}

void IssueDetailDrawer::refreshPreview()
{
    // A description made only of spaces or line breaks counts as empty and shows the placeholder
    // text.
    const bool blank = m_description.trimmed().isEmpty();
    m_previewEmpty->setVisible(blank);
    m_previewHolder->setVisible(!blank);
    // Remembers the text last rendered, so switching modes without an edit costs no new layout.
    // The holder must be refreshed after setMarkdown(), since its height still belongs to the
    // previous text.
    if (!blank && m_previewShows != m_description) {
        m_previewShows = m_description;
        m_preview->setMarkdown(m_description);
        static_cast<MarkdownHolder *>(m_previewHolder)->refresh();
    }
}

void IssueDetailDrawer::setTitle(const QString &title)
{
    m_title = title;
    // Skips setText() when the text is the same, because it would move the cursor to the end.
    if (m_titleField->text() != title)
        m_titleField->setText(title);
    m_titleLabel->setText(m_title.isEmpty() ? QStringLiteral("未命名需求") : m_title);
}

void IssueDetailDrawer::setDescription(const QString &description)
{
    // Setting the text fires the editor's handler, which stores the normalised text in the draft.
    // The assignment on the next line must come second so that the draft ends up with exactly the
    // given string.
    m_editor->setPlainText(description);
    m_description = description;
    if (m_isPreviewMode)
        refreshPreview();
}

// Changes the draft and the chip only; as with the other choose functions, the view model learns
// of it when the draft is saved.
void IssueDetailDrawer::chooseStatus(IssueStatus status)
{
    m_status = status;
    refreshCard();
}

void IssueDetailDrawer::choosePriority(IssuePriority priority)
{
    m_priority = priority;
    refreshCard();
}

void IssueDetailDrawer::chooseCategory(const QString &id)
{
    m_categoryId = id;
    // A subcategory belongs to its parent category, so the old id would have no meaning under the
    // new one.
    m_subcategoryId.clear();
    refreshCard();
}

void IssueDetailDrawer::chooseSubcategory(const QString &id)
{
    m_subcategoryId = id;
    refreshCard();
}

QList<IssueCategory> IssueDetailDrawer::offeredCategories() const
{
    return RequirementsForm::categoriesOf(m_viewModel.categories(), m_issue.projectId);
}

// Returns a copy, because the list it searches is a temporary. An empty result covers both no
// category and an id that is not among the offered ones.
std::optional<IssueCategory> IssueDetailDrawer::chosenCategory() const
{
    for (const IssueCategory &category : offeredCategories()) {
        if (category.id == m_categoryId)
            return category;
    }
    return std::nullopt;
}

QString IssueDetailDrawer::categoryText() const
{
    const auto category = chosenCategory();
    return category ? category->name : QStringLiteral("未归类");
}

QString IssueDetailDrawer::subcategoryText() const
{
    // Looks only inside the chosen category, so a subcategory id from elsewhere gives the text for
    // none.
    if (const auto category = chosenCategory()) {
        for (const IssueCategory &subcategory : category->subcategories) {
            if (subcategory.id == m_subcategoryId)
                return subcategory.name;
        }
    }
    return QStringLiteral("无子分类");
}

QString IssueDetailDrawer::categorySymbol() const
{
    return m_categoryId.isEmpty() ? QStringLiteral("tray") : QStringLiteral("folder.fill");
}

QString IssueDetailDrawer::subcategorySymbol() const
{
    return m_subcategoryId.isEmpty() ? QStringLiteral("circle.dashed") : QStringLiteral("folder");
}

bool IssueDetailDrawer::hasSubcategoryRow() const
{
    const auto category = chosenCategory();
    return category && !category->subcategories.isEmpty();
}

void IssueDetailDrawer::refreshCard()
{
    // Read once so that the row and its divider always agree. The row is hidden when no category
    // is found or when the category has no subcategories.
    const bool subRow = hasSubcategoryRow();
    m_subcategoryRow->setVisible(subRow);
    m_subcategoryDivider->setVisible(subRow);
    for (PaintedButton *chip : { m_statusChip, m_priorityChip, m_categoryChip, m_subcategoryChip })
        chip->refresh();
}

Issue IssueDetailDrawer::editedIssue() const
{
    // Starts from the stored issue, so fields the drawer does not edit, such as the id and the
    // project, pass through unchanged.
    Issue edited = m_issue;
    edited.title = m_title;
    edited.descriptionMarkdown = m_description;
    edited.status = m_status;
    edited.priority = m_priority;
    edited.categoryId = m_categoryId.isEmpty() ? std::nullopt : std::optional(m_categoryId);
    edited.subcategoryId
        = m_subcategoryId.isEmpty() ? std::nullopt : std::optional(m_subcategoryId);
    return edited;
}

bool IssueDetailDrawer::saveChanges()
{
    // Taken before the update so that the lines after it read no member: the toast does not depend
    // on the drawer outliving whatever updateIssue() sets off.
    KeloState &state = m_state;
    if (!m_viewModel.updateIssue(editedIssue()))
        return false; // the view model said why; the edits stay
    state.showToast(QStringLiteral("已保存需求更改"));
    return true;
}

// Returns true when there is nothing to save or the update succeeded, and false when the update
// failed. With no unsaved edits the view model is not called. Unlike saveChanges(), it shows no
// toast on success.
bool IssueDetailDrawer::commitPendingEdits()
{
    return !hasUnsavedEdits() || m_viewModel.updateIssue(editedIssue());
}

void IssueDetailDrawer::copyMarkdownSource()
{
    // Copies the draft, so edits not yet saved are included.
    MarkdownContentView::copyToPasteboard(m_description);
    m_state.showToast(QStringLiteral("已复制 Markdown 原文"));
}

// Changes only the view model's state; the drawer does not hide or delete itself here.
void IssueDetailDrawer::closeDrawer()
{
    m_viewModel.setDetailDrawerOpen(false);
    m_viewModel.setSelectedIssue(std::nullopt);
}

void IssueDetailDrawer::requestDelete()
{
    // Allows one confirmation at a time, so a second click does not stack another sheet.
    if (m_confirmation)
        return;
    // A copy, so the issue that gets deleted is the one named in the message, even if the drawer
    // shows another by the time the user confirms. The title is the stored one, not the draft.
    const Issue issue = m_issue;
    m_confirmation = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该需求吗？"),
            .message = QStringLiteral("即将删除需求 [") + issue.identifier + QStringLiteral("] ")
                + issue.title + QStringLiteral("，删除后将无法恢复。"),
            .confirmTitle = QStringLiteral("确认删除") },
        window());
    RequirementsViewModel *viewModel = &m_viewModel;
    // The view model is the connection's context and the lambda does not capture the drawer. With
    // the window as the sheet's parent, confirming still works if the drawer has gone in the
    // meantime.
    connect(m_confirmation, &ConfirmationSheet::confirmed, viewModel,
        [viewModel, issue] { viewModel->deleteIssue(issue); });
    m_confirmation->open();
}

void IssueDetailDrawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::cardBackground());
    // Fills the one pixel that the layout's left margin keeps free of children.
    painter.fillRect(QRect(0, 0, 1, height()), Theme::border());
    // bottom() is the last pixel row inside the header, so a header 48 high at the top gets its
    // line at 47. The line shows because the header widget paints no background of its own.
    painter.fillRect(QRect(0, m_header->geometry().bottom(), width(), 1), Theme::border());
}
