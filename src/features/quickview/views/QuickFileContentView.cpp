/*
 * Shows the view model's selected file as a header of facts and tools, a search bar that fades in
 * and out, and a stack of pages with one current. Clicks act on the view model or on the search
 * state kept here; KeloState::changed requests a coalesced refresh(), which reads the view model
 * again for the header and then the page. Badges and chips hold functions that compute their look
 * instead of copies of the data, so a change reaches them through their own refresh(). The
 * constructor builds the widgets first and then calls refresh(), which touches them without null
 * checks.
 */
#include "features/quickview/views/QuickFileContentView.h"

#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/QuickViewLook.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/text/TextEncodingOption.h"
#include "core/ui/DividerLine.h"
#include "core/ui/DocumentPreviewView.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/TextFieldLook.h"
#include "platform/TildePath.h"
#include "state/KeloState.h"

#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVBoxLayout>

using QuickViewLook::ChipLook;
using QuickViewRules::ContentState;

namespace {

// A capsule painted from a look read at paint time; hidden while the look has no text.
class CapsuleLabel final : public QWidget
{
public:
    // The look function runs for each size hint and each paint, so it must be cheap, must not
    // change state, and must not outlive what it captures. Here it captures nothing or the content
    // view, which owns the label.
    CapsuleLabel(std::function<Painting::Capsule()> look, QWidget *parent)
        : QWidget(parent)
        , m_look(std::move(look))
    {
        // Fixed in both directions gives the label exactly its size hint, so a shortage of width
        // falls on the path label instead.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    Painting::Capsule look() const { return m_look(); }
    // Call this when the data behind the look changes. A longer text also needs more room, so the
    // layout is told to ask for the size hint again before the repaint; update() alone would paint
    // the new text into the old width.
    void refresh()
    {
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QSizeF size = Painting::capsuleSize(m_look());
        // Rounds up, because a fraction cut off would clip the capsule: 41.2 by 15.5 becomes 42 by
        // 16.
        return QSize(qCeil(size.width()), qCeil(size.height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintCapsule(painter, QRectF(rect()), m_look());
    }

private:
    std::function<Painting::Capsule()> m_look;
};

// A one-line text cut in the middle when it does not fit, so its start and its end stay.
class MiddleElidedLabel final : public QWidget
{
public:
    MiddleElidedLabel(QFont font, QWidget *parent)
        : QWidget(parent)
        , m_font(std::move(font))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString &text)
    {
        // The header sets the path on each refresh, mostly unchanged; leaving early spares a new
        // layout pass and a repaint.
        if (text == m_text)
            return;
        m_text = text;
        updateGeometry();
        update();
    }
    const QString &text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QSizeF size = Painting::textSize(m_text, m_font);
        // The extra pixel keeps a text that just fits from being elided through rounding: a width
        // of 80.3 gives 81 + 1 = 82.
        return QSize(qCeil(size.width()) + 1, qCeil(size.height()));
    }
    // The path gives way first in a narrow header, down to its ellipsis: the badges and the
    // toolbar keep their full size.
    QSize minimumSizeHint() const override
    {
        const QSizeF ellipsis = Painting::textSize(QStringLiteral("\u2026"), m_font);
        return QSize(qCeil(ellipsis.width()) + 1, sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(Theme::textPrimary());
        // Elides for the current width at paint time, so a resize needs no stored short form and
        // text() still returns the full path.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(m_text, m_font, width(), Qt::ElideMiddle));
    }

private:
    QFont m_font;
    QString m_text;
};

// The neutral badge for plain facts, used for the size and the line count. Colours are taken from
// the theme on each call, so callers build the capsule inside a look function rather than keeping
// it.
Painting::Capsule factBadge(const QString &text)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Fonts::monospaced(10, QFont::Medium);
    capsule.padding = QMarginsF(5, 1.5, 5, 1.5);
    capsule.radius = 4;
    capsule.textColor = Theme::textSecondary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

// A badge in one colour: the text takes it in full and the background takes it at 12 percent
// opacity, so a caller picks a single colour for a document kind or a warning.
Painting::Capsule tintedBadge(const QString &text, const QFont &font, const QColor &colour)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.padding = QMarginsF(6, 1.5, 6, 1.5);
    capsule.radius = 4;
    capsule.textColor = colour;
    capsule.fill = Painting::withOpacity(colour, 0.12);
    return capsule;
}

// The chip of a setting that is on or off. The state shows in the text, fill and border colours;
// the caller also passes a different symbol and text for each state, so the chip's width can
// change and it must be refreshed after a toggle.
ChipLook toggleChip(bool on, const QString &symbol, const QString &text)
{
    ChipLook look;
    look.symbol = symbol;
    look.symbolBold = true;
    look.text = text;
    look.foreground = on ? Theme::accent() : Theme::textPrimary();
    look.fill = on ? Theme::accentSoft() : Theme::cardBackground();
    look.border = on ? Painting::withOpacity(Theme::accent(), 0.4) : Theme::border();
    return look;
}

// The chip of a one-time action. It has no on or off state, so its fill and border stay the same
// and just the foreground is chosen by the caller.
ChipLook actionChip(const QString &symbol, const QString &text, const QColor &colour)
{
    ChipLook look;
    look.symbol = symbol;
    look.text = text;
    look.foreground = colour;
    look.fill = Theme::cardBackground();
    look.border = Theme::border();
    return look;
}

// A chip without text. The fill is a parameter because the search button changes it while the
// search bar is open.
ChipLook iconButton(const QString &symbol, const QColor &colour, const QColor &fill)
{
    ChipLook look;
    look.symbol = symbol;
    look.padding = QMarginsF(7, 5, 7, 5);
    look.foreground = colour;
    look.fill = fill;
    look.border = Theme::border();
    return look;
}

// One half of the jump bar. It has square corners and sets no border of its own, since JumpBar
// paints one rounded, bordered card behind both halves.
ChipLook jumpButton(const QString &symbol, const QString &text)
{
    ChipLook look;
    look.symbol = symbol;
    look.symbolSize = 10;
    look.symbolBold = true;
    look.text = text;
    look.fontWeight = QFont::DemiBold;
    look.padding = QMarginsF(9, 6, 9, 6);
    look.radius = 0;
    look.foreground = Theme::textPrimary();
    look.fill = Theme::cardBackground();
    return look;
}

// The look of a file that cannot be shown: a warning, what went wrong, and the file's path.
EmptyStateView::Look fileProblemLook(const QString &title, const QString &subtitle)
{
    EmptyStateView::Look look;
    look.symbol = QStringLiteral("exclamationmark.triangle");
    look.symbolSize = 38;
    look.symbolColor = Theme::warning();
    look.symbolSpacing = 14;
    look.title = title;
    look.titleFont = Painting::font(15, QFont::DemiBold);
    look.titleColor = Theme::textPrimary();
    look.titleSpacing = 14;
    look.subtitle = subtitle;
    look.subtitleFont = Fonts::monospaced(12);
    look.subtitleColor = Theme::textSecondary();
    // Wrapped, as a full path can be longer than the page is wide and its end is what tells files
    // apart.
    look.subtitleFit = EmptyStateView::Look::Fit::wrap;
    look.subtitleInset = 40;
    return look;
}

// Paints a background role.
class Backdrop final : public QWidget
{
public:
    // Takes a function rather than a colour: the fill is asked for at each paint, so a theme
    // change needs a repaint and nothing else.
    Backdrop(std::function<QColor()> fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill());
    }

private:
    std::function<QColor()> m_fill;
};

// The floating jump bar: a card with a shadow behind its two buttons.
class JumpBar final : public QWidget
{
public:
    explicit JumpBar(QWidget *parent)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The margins leave room for the shadow, which is 6 wide and shifted 2 down: 6 at the
        // sides, 6 - 2 = 4 above and 6 + 2 = 8 below. A widget of 200 by 44 thus paints a card of
        // 188 by 32 at (6, 4). The layout margins in buildContentArea and the offsets in
        // placeJumpBar rest on these numbers, so change them together.
        const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(6, 4, 6, 8));
        Painting::paintRoundedRect(painter, card, 6, Theme::cardBackground(), Theme::border(), 1,
            { QColor(0, 0, 0, 36), 6, QPointF(0, 2) });
    }
};

} // namespace

// The order of the build calls is the order on screen from top to bottom. The content area gets
// the whole stretch, so the header and the search bar keep their own height. The first refresh()
// comes last because it uses widgets made by all the build methods.
QuickFileContentView::QuickFileContentView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<QuickViewViewModel>())
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(new DividerLine(this));
    stack->addWidget(buildSearchBar());
    m_searchDivider = new DividerLine(this);
    stack->addWidget(m_searchDivider);
    stack->addWidget(buildContentArea(), 1);
    m_searchBar->hide();
    m_searchDivider->hide();
    // The looks and fills read the theme while painting, so a repaint is enough to follow a theme
    // change.
    Painting::repaintOnThemeChange(this);
    // Requests work instead of refreshing at once, so several changes in a row can share one pass.
    // With this view as context the connection ends when the view is destroyed.
    connect(&m_state, &KeloState::changed, this, [this] { m_refresh.request(); });
    refresh();
}

// Creates m_header before it calls buildFacts and buildToolbar, since both use it as parent. The
// "no selection" label and the facts share the row; refreshHeader shows one or the other.
QWidget *QuickFileContentView::buildHeader()
{
    m_header = new Backdrop([] { return Theme::panelBackground(); }, this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 9, 16, 9);
    row->setSpacing(12);

    m_noSelection = new QLabel(QStringLiteral("未选择快捷文件"), m_header);
    m_noSelection->setFont(Painting::font(13));
    Painting::followThemeColor(m_noSelection, [] { return Theme::textSecondary(); });
    row->addWidget(m_noSelection);
    // The facts take the spare width, which pushes the toolbar to the right edge and gives the
    // path label room to grow.
    row->addWidget(buildFacts(), 1);
    row->addStretch(0);
    row->addWidget(buildToolbar());
    return m_header;
}

// The selected file's facts: its path, size, kind, encoding, lines and notes, and its edit button.
QWidget *QuickFileContentView::buildFacts()
{
    m_facts = new QWidget(m_header);
    auto *facts = new QHBoxLayout(m_facts);
    facts->setContentsMargins(0, 0, 0, 0);
    facts->setSpacing(8);
    // The document icon has a fixed symbol and follows just the theme, so no pointer to it is kept
    // for later refreshes.
    facts->addWidget(new CapsuleLabel(
        [] { return Painting::symbolCapsule(QStringLiteral("doc.text"), 13, Theme::accent()); },
        m_facts));
    auto *path = new MiddleElidedLabel(Fonts::monospaced(12), m_facts);
    m_pathLabel = path;
    facts->addWidget(path, 1);
    m_sizeBadge = new CapsuleLabel(
        [this] {
            const auto file = m_viewModel.selectedQuickFile();
            // Without a selection the text is empty. The look may still be asked for while the
            // facts are hidden, so it must cope with that case; the kind badge does the same with
            // an empty path.
            return factBadge(file ? file->formattedFileSize() : QString());
        },
        m_facts);
    facts->addWidget(m_sizeBadge);
    m_kindBadge = new CapsuleLabel(
        [this] {
            const auto file = m_viewModel.selectedQuickFile();
            const QString path = file ? file->filePath : QString();
            return tintedBadge(QuickViewRules::documentBadge(path),
                Fonts::monospaced(10, QFont::Bold),
                colorFromHex(QuickViewRules::documentColorHex(QuickViewRules::documentKind(path))));
        },
        m_facts);
    facts->addWidget(m_kindBadge);

    m_encodingMenu = new PaintedButton(
        [this] {
            const QSizeF text = Painting::textSize(
                m_viewModel.selectedFileEncodingName(), Fonts::monospaced(10, QFont::DemiBold));
            // Left padding 5, the name, a gap of 3, a chevron of 7 and right padding 5. A name 40
            // wide gives 60: text from 5 to 45, chevron from 48 to 55, then 5 free. The painter
            // below repeats these offsets and the same font, so both must change together or the
            // chevron leaves its place.
            return QSize(qCeil(5 + text.width() + 3 + 7 + 5), qCeil(text.height() + 3));
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 4, Theme::accentSoft());
            const QFont font = Fonts::monospaced(10, QFont::DemiBold);
            const QString name = m_viewModel.selectedFileEncodingName();
            const qreal width = Painting::textSize(name, font).width();
            painter.setFont(font);
            painter.setPen(Theme::accent());
            // The rectangle is 1 wider than the measured name so that rounding does not clip its
            // last letter.
            painter.drawText(QRectF(rect.left() + 5, rect.top(), width + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, name);
            Painting::paintSymbol(painter,
                QRectF(rect.left() + 5 + width + 3, rect.center().y() - 3.5, 7, 7),
                QStringLiteral("chevron.down"), Theme::accent(), QFont::Bold);
        },
        m_facts);
    m_encodingMenu->setCursor(Qt::PointingHandCursor);
    m_encodingMenu->setFocusPolicy(Qt::NoFocus);
    m_encodingMenu->setToolTip(
        QStringLiteral("点击可手动切换文件编码 (如 GB18030/GBK、UTF-8、Big5 等) 解决乱码"));
    // The menu's entries come from a function, so the check mark and the current encoding are read
    // when the menu is filled, not when the header is built.
    m_encodingMenu->setMenuBuilder([this](QMenu &menu) { buildEncodingMenu(menu); });
    facts->addWidget(m_encodingMenu);

    m_lineBadge = new CapsuleLabel([this] { return factBadge(lineBadgeText()); }, m_facts);
    facts->addWidget(m_lineBadge);
    m_truncationNote = new CapsuleLabel(
        [this] {
            return tintedBadge(QStringLiteral("超大文件已极速预览前 20MB"),
                Painting::font(10, QFont::Medium), Theme::warning());
        },
        m_facts);
    facts->addWidget(m_truncationNote);
    m_replacementNote = new CapsuleLabel(
        [this] {
            return tintedBadge(
                QuickViewRules::replacementNoteText(m_viewModel.selectedFileReplacements()),
                Painting::font(10, QFont::Medium), Theme::warning());
        },
        m_facts);
    m_replacementNote->setToolTip(QStringLiteral(
        "文件中有按当前编码无法解码的字节，已显示为替换字符 \uFFFD；可点击编码切换"));
    facts->addWidget(m_replacementNote);

    m_editButton = QuickViewLook::chipButton(
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("pencil");
            look.symbolSize = 10;
            look.text = QStringLiteral("编辑");
            look.spacing = 3;
            look.padding = QMarginsF(6, 2, 6, 2);
            look.radius = 4;
            look.foreground = Theme::accent();
            look.fill = Painting::withOpacity(Theme::accent(), 0.1);
            return look;
        },
        m_facts);
    m_editButton->setToolTip(QStringLiteral("修改编辑此快捷文件配置 (名称、路径、分类与标签色彩)"));
    connect(m_editButton, &QAbstractButton::clicked, this, [this] {
        // The selection can be gone by the time of the click, and then nothing happens. The view
        // model is only told which file is to be edited; this view opens no sheet itself.
        if (const auto file = m_viewModel.selectedQuickFile())
            m_viewModel.setEditingQuickFile(*file);
    });
    facts->addWidget(m_editButton);
    return m_facts;
}

// Wrapping, line numbers, reveal, search, reload and copy.
QWidget *QuickFileContentView::buildToolbar()
{
    // The chips whose look depends on state are kept in step by refreshHeader, which also sets the
    // tooltips of the wrap and line number chips because those texts name the current mode.
    m_toolbar = new QWidget(m_header);
    auto *tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(6);
    m_softWrapChip = QuickViewLook::chipButton(
        [this] {
            const bool on = m_viewModel.isSoftWrap();
            return toggleChip(on,
                on ? QStringLiteral("text.wrap")
                   : QStringLiteral("arrow.left.and.right.text.vertical"),
                on ? QStringLiteral("强制换行：开") : QStringLiteral("强制换行：关"));
        },
        m_toolbar);
    connect(
        m_softWrapChip, &QAbstractButton::clicked, this, [this] { m_viewModel.toggleSoftWrap(); });
    m_lineNumbersChip = QuickViewLook::chipButton(
        [this] {
            const bool on = m_viewModel.isShowLineNumbers();
            return toggleChip(on,
                on ? QStringLiteral("list.number") : QStringLiteral("text.alignleft"),
                on ? QStringLiteral("行号：开") : QStringLiteral("行号：关"));
        },
        m_toolbar);
    connect(m_lineNumbersChip, &QAbstractButton::clicked, this,
        [this] { m_viewModel.toggleLineNumbers(); });
    m_revealChip = QuickViewLook::chipButton(
        [] {
            return actionChip(
                QStringLiteral("folder"), QStringLiteral("定位"), Theme::textPrimary());
        },
        m_toolbar);
    m_revealChip->setToolTip(QStringLiteral("在文件管理器中定位选中此文件"));
    connect(m_revealChip, &QAbstractButton::clicked, this, [this] { revealSelectedFile(); });
    m_searchButton = QuickViewLook::chipButton(
        [this] {
            // Reads m_isSearchVisible, which belongs to this view. Changing it sends no
            // KeloState::changed, so toggleSearchBar has to refresh this button itself.
            return m_isSearchVisible ? iconButton(
                       QStringLiteral("magnifyingglass"), Theme::accent(), Theme::accentSoft())
                                     : iconButton(QStringLiteral("magnifyingglass"),
                                         Theme::textSecondary(), Theme::cardBackground());
        },
        m_toolbar);
    m_searchButton->setToolTip(QStringLiteral("在当前纯文本文件中搜索内容"));
    connect(m_searchButton, &QAbstractButton::clicked, this, [this] { toggleSearchBar(); });
    m_refreshButton = QuickViewLook::chipButton(
        [] {
            return iconButton(
                QStringLiteral("arrow.clockwise"), Theme::textSecondary(), Theme::cardBackground());
        },
        m_toolbar);
    m_refreshButton->setToolTip(
        QStringLiteral("重新读取此文件的最新磁盘内容 (如查看实时新增日志)"));
    connect(m_refreshButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.refreshSelectedFile(); });
    m_copyChip = QuickViewLook::chipButton(
        [] {
            return actionChip(
                QStringLiteral("doc.on.doc"), QStringLiteral("复制"), Theme::textSecondary());
        },
        m_toolbar);
    m_copyChip->setToolTip(QStringLiteral("复制全部文本到剪贴板"));
    connect(m_copyChip, &QAbstractButton::clicked, this, [this] { copyAllContent(); });
    // The order of this list is the order of the buttons from left to right.
    for (QWidget *button :
        { static_cast<QWidget *>(m_softWrapChip), static_cast<QWidget *>(m_lineNumbersChip),
            static_cast<QWidget *>(m_revealChip), static_cast<QWidget *>(m_searchButton),
            static_cast<QWidget *>(m_refreshButton), static_cast<QWidget *>(m_copyChip) })
        tools->addWidget(button);
    return m_toolbar;
}

// Builds the bar with the field and its clear button. Typing and clearing both end in
// setSearchText, which keeps the field, the stored text and the viewer equal.
QWidget *QuickFileContentView::buildSearchBar()
{
    m_searchBar = new Backdrop([] { return Theme::contentBackground(); }, this);
    auto *outer = new QHBoxLayout(m_searchBar);
    outer->setContentsMargins(16, 6, 16, 6);
    auto *card = RoundedPanel::card(5, m_searchBar);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(new CapsuleLabel(
        [] {
            return Painting::symbolCapsule(
                QStringLiteral("magnifyingglass"), 11, Theme::textTertiary());
        },
        card));
    m_searchField = new QLineEdit(card);
    TextFieldLook::plain(m_searchField, Painting::font(12));
    m_searchField->setPlaceholderText(QStringLiteral("在文本中查找关键字..."));
    connect(m_searchField, &QLineEdit::textChanged, this, &QuickFileContentView::setSearchText);
    row->addWidget(m_searchField, 1);
    m_searchClear = QuickViewLook::chipButton(
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("xmark.circle.fill");
            look.padding = QMarginsF();
            look.foreground = Theme::textTertiary();
            return look;
        },
        card);
    connect(m_searchClear, &QAbstractButton::clicked, this, [this] { setSearchText(QString()); });
    row->addWidget(m_searchClear);
    outer->addWidget(card);
    m_searchOpacity = new QGraphicsOpacityEffect(m_searchBar);
    m_searchOpacity->setOpacity(1);
    // The effect stays off except during a fade. While enabled it makes Qt draw the whole bar into
    // a buffer first, which is wasted work at full opacity.
    m_searchOpacity->setEnabled(false);
    m_searchBar->setGraphicsEffect(m_searchOpacity);
    return m_searchBar;
}

// Builds one page for each outcome that refreshContent can show; Word documents and presentations
// share the preview page. Pages are chosen by pointer, not by index, so their order in the stack
// does not matter.
QWidget *QuickFileContentView::buildContentArea()
{
    m_states = new QStackedWidget(this);

    m_loading = new Backdrop([] { return Theme::cardBackground(); }, m_states);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setSpacing(12);
    loading->addStretch();
    auto *progress = new QProgressBar(m_loading);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the progress of
    // the read is not reported here.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(140);
    progress->setFixedHeight(6);
    loading->addWidget(progress, 0, Qt::AlignHCenter);
    auto *loadingText = new QLabel(QStringLiteral("正在极速载入纯文本内容..."), m_loading);
    loadingText->setFont(Painting::font(12));
    loadingText->setAlignment(Qt::AlignCenter);
    Painting::followThemeColor(loadingText, [] { return Theme::textSecondary(); });
    loading->addWidget(loadingText);
    loading->addStretch();
    m_states->addWidget(m_loading);

    m_missing = new EmptyStateView(
        [this] {
            const auto file = m_viewModel.selectedQuickFile();
            return fileProblemLook(QStringLiteral("文件未找到"),
                QStringLiteral("指定路径在当前文件系统中不存在:\n")
                    + (file ? TildePath::expand(file->filePath) : QString()));
        },
        m_states);
    m_missing->setBackground([] { return Theme::cardBackground(); });
    auto *openFolder = QuickViewLook::chipButton(
        [] {
            ChipLook look;
            look.symbol = QStringLiteral("folder");
            look.symbolSize = 12;
            look.text = QStringLiteral("尝试打开上级目录");
            look.fontSize = 12;
            look.spacing = 5;
            look.padding = QMarginsF(12, 6, 12, 6);
            look.foreground = Theme::accent();
            look.fill = Theme::cardBackground();
            look.border = Theme::border();
            return look;
        },
        m_missing);
    connect(openFolder, &QAbstractButton::clicked, this, [this] { openMissingFileFolder(); });
    // The button becomes the page's accessory; missingFolderButton() returns it from there, so no
    // member is needed.
    m_missing->setAccessory(openFolder, 14);
    m_states->addWidget(m_missing);

    m_preview = new DocumentPreviewView(m_states);
    m_states->addWidget(m_preview);

    // A read that failed (a FIFO or device, a file that cannot be opened) says why.
    m_readError = new EmptyStateView(
        [this] {
            const auto file = m_viewModel.selectedQuickFile();
            // The error text serves as the title and the path as the subtitle. The look can be
            // asked for when there is no error, so a missing value turns into an empty title.
            return fileProblemLook(m_viewModel.selectedFileError().value_or(QString()),
                file ? TildePath::expand(file->filePath) : QString());
        },
        m_states);
    m_readError->setBackground([] { return Theme::cardBackground(); });
    m_states->addWidget(m_readError);

    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("doc.plaintext");
            look.symbolSize = 34;
            look.symbolColor = Theme::textTertiary();
            look.title = QStringLiteral("文件内容为空");
            look.titleFont = Painting::font(14, QFont::DemiBold);
            look.titleColor = Theme::textSecondary();
            return look;
        },
        m_states);
    m_empty->setBackground([] { return Theme::cardBackground(); });
    m_states->addWidget(m_empty);

    m_textArea = new Backdrop([] { return Theme::cardBackground(); }, m_states);
    auto *textLayout = new QVBoxLayout(m_textArea);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new SublimeTextViewer(m_textArea);
    // The viewer counts the lines and reports them; the view model stores the number, and
    // lineBadgeText reads it back for the badge in the header.
    connect(m_viewer, &SublimeTextViewer::totalLinesDetected, this,
        [this](qint64 lines) { m_viewModel.setSelectedFileLineCount(lines); });
    textLayout->addWidget(m_viewer);
    // Created as a child of the text area but left out of its layout, because it floats over the
    // viewer. Its position therefore has to be set by placeJumpBar.
    m_jumpBar = new JumpBar(m_textArea);
    auto *jumps = new QHBoxLayout(m_jumpBar);
    // The shadow margins of JumpBar (6, 4, 6, 8) plus 1 on each side, which keeps the buttons
    // inside the card's border of width 1.
    jumps->setContentsMargins(7, 5, 7, 9);
    jumps->setSpacing(2);
    m_jumpTop = QuickViewLook::chipButton(
        [] { return jumpButton(QStringLiteral("arrow.up.to.line"), QStringLiteral("到行首")); },
        m_jumpBar);
    m_jumpTop->setToolTip(QStringLiteral("快速滚动到文件行首 (第 1 行)"));
    connect(
        m_jumpTop, &QAbstractButton::clicked, this, [this] { m_viewModel.requestScrollToTop(); });
    auto *divider = new DividerLine(m_jumpBar, Qt::Vertical);
    divider->setFixedHeight(16);
    m_jumpBottom = QuickViewLook::chipButton(
        [] { return jumpButton(QStringLiteral("arrow.down.to.line"), QStringLiteral("到行尾")); },
        m_jumpBar);
    m_jumpBottom->setToolTip(QStringLiteral("快速滚动到文件行尾 (最新输出)"));
    connect(m_jumpBottom, &QAbstractButton::clicked, this,
        [this] { m_viewModel.requestScrollToBottom(); });
    jumps->addWidget(m_jumpTop);
    jumps->addWidget(divider, 0, Qt::AlignVCenter);
    jumps->addWidget(m_jumpBottom);
    // Lets eventFilter see the text area's size changes; installed after the jump bar exists,
    // since the filter places it.
    m_textArea->installEventFilter(this);
    m_states->addWidget(m_textArea);
    return m_states;
}

// Keeps the jump bar in its corner when the text area is resized or shown. The event is passed on
// to the base class, so the text area still handles it.
bool QuickFileContentView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textArea && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeJumpBar();
    return QWidget::eventFilter(watched, event);
}

void QuickFileContentView::placeJumpBar()
{
    if (!m_jumpBar)
        return;
    const QSize size = m_jumpBar->sizeHint();
    // The card sits 24 from the right and 20 from the bottom; the widget adds its shadow room.
    m_jumpBar->setGeometry(m_textArea->width() - 24 - size.width() + 6,
        m_textArea->height() - 20 - size.height() + 8, size.width(), size.height());
    // The viewer is a sibling that fills the same area; raising the bar keeps it on top and
    // clickable.
    m_jumpBar->raise();
}

void QuickFileContentView::refresh()
{
    // This pass does the work of a request that is still waiting, so that request is dropped
    // instead of running the same refresh twice.
    m_refresh.cancel();
    refreshHeader();
    refreshContent();
}

void QuickFileContentView::refreshHeader()
{
    const auto file = m_viewModel.selectedQuickFile();
    m_noSelection->setVisible(!file);
    m_facts->setVisible(bool(file));
    m_toolbar->setVisible(bool(file));
    // The rest needs a file. The hidden labels keep the texts of the last selection, which is why
    // headerText() checks visibility before it reads the path.
    if (!file)
        return;
    auto *path = static_cast<MiddleElidedLabel *>(m_pathLabel);
    path->setText(file->filePath);
    path->setToolTip(TildePath::expand(file->filePath));
    // The kind follows from the path, not from the content. Text files show the encoding and line
    // badges; other kinds show the kind badge in their place.
    const bool isText
        = QuickViewRules::documentKind(file->filePath) == QuickViewRules::DocumentKind::text;
    m_kindBadge->setVisible(!isText);
    m_encodingMenu->setVisible(isText);
    m_lineBadge->setVisible(isText);
    // Both notes describe a finished read, so they stay hidden while loading, when the values
    // could still belong to the previous content.
    m_truncationNote->setVisible(
        isText && m_viewModel.isSelectedFileTruncated() && !m_viewModel.isQuickFileLoading());
    m_replacementNote->setVisible(
        isText && !m_viewModel.isQuickFileLoading() && m_viewModel.selectedFileReplacements() > 0);
    for (QWidget *label :
        { m_sizeBadge, m_kindBadge, m_lineBadge, m_replacementNote, m_truncationNote })
        static_cast<CapsuleLabel *>(label)->refresh();
    m_encodingMenu->refresh();
    const bool wrap = m_viewModel.isSoftWrap();
    m_softWrapChip->setToolTip(wrap
            ? QStringLiteral("当前为自动折行模式，点击切换为默认不换行 (横向自由滚动)")
            : QStringLiteral("当前为默认不换行模式 (横向自由滚动)，点击切换为强制换行折行"));
    m_lineNumbersChip->setToolTip(m_viewModel.isShowLineNumbers()
            ? QStringLiteral("当前显示行号，点击可隐藏行号")
            : QStringLiteral("当前隐藏行号，点击可显示行号"));
    // Just the three chips whose look depends on state; the others look the same for each file.
    for (PaintedButton *button : { m_softWrapChip, m_lineNumbersChip, m_searchButton })
        button->refresh();
    m_header->update();
}

// Asks QuickViewRules for the one state that fits and shows its page. The missing and error pages
// are refreshed before they are shown, since their text names the selected file; the loading and
// empty pages have fixed texts.
void QuickFileContentView::refreshContent()
{
    const auto file = m_viewModel.selectedQuickFile();
    m_contentState = QuickViewRules::contentState({ m_viewModel.isQuickFileLoading(), bool(file),
        file ? file->filePath : QString(), m_viewModel.selectedFileContent().isEmpty(),
        m_viewModel.selectedFileError().has_value() });
    switch (m_contentState) {
    case ContentState::loading:
        m_states->setCurrentWidget(m_loading);
        break;
    case ContentState::missingFile:
        m_missing->refresh();
        m_states->setCurrentWidget(m_missing);
        break;
    case ContentState::wordDocument:
    case ContentState::presentation:
        // Uses the file without a test, so contentState must return the two document states only
        // when a file is selected.
        m_preview->setUrl(QUrl::fromLocalFile(TildePath::expand(file->filePath)));
        m_states->setCurrentWidget(m_preview);
        break;
    case ContentState::readError:
        m_readError->refresh();
        m_states->setCurrentWidget(m_readError);
        break;
    case ContentState::empty:
        m_states->setCurrentWidget(m_empty);
        break;
    case ContentState::text:
        m_states->setCurrentWidget(m_textArea);
        break;
    }
    // The viewer is fed only while its page is current; on the other pages it keeps what it had.
    // That is safe to rely on because each refresh that shows the text page hands over the full
    // set again, including search text typed in the meantime.
    if (m_contentState == ContentState::text) {
        m_viewer->setText(m_viewModel.selectedFileContent());
        m_viewer->setSoftWrap(m_viewModel.isSoftWrap());
        m_viewer->setShowLineNumbers(m_viewModel.isShowLineNumbers());
        m_viewer->setSearchText(m_searchText);
        // The jump buttons do not scroll the viewer themselves. They send a request to the view
        // model, whose trigger values reach the viewer here, after its text is in place.
        m_viewer->setScrollToTopTrigger(m_viewModel.scrollToTopTrigger());
        m_viewer->setScrollToBottomTrigger(m_viewModel.scrollToBottomTrigger());
        placeJumpBar();
    }
}

// Called both by the field's textChanged signal and by the clear button. Clearing "abc" stores the
// empty text, then empties the field, whose signal calls this method again; by then both
// comparisons find equal texts, so the recursion ends after one level.
void QuickFileContentView::setSearchText(const QString &text)
{
    if (text != m_searchText) {
        m_searchText = text;
        // On another page the viewer is left alone; refreshContent passes the stored text on when
        // the text page is shown.
        if (m_contentState == ContentState::text)
            m_viewer->setSearchText(m_searchText);
    }
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    m_searchClear->setVisible(!text.isEmpty());
    m_refresh.request(); // the size badge and the existence test are asked again
}

// Fades the bar in or out over 150 ms and may be called again during a fade. A bar half hidden at
// opacity 0.4 turns round and goes from 0.4 to 1 without a jump. Hiding keeps the search text, so
// it is still there when the bar returns.
void QuickFileContentView::toggleSearchBar()
{
    m_isSearchVisible = !m_isSearchVisible;
    m_searchButton->refresh();
    if (m_searchFade)
        m_searchFade->stop();
    m_searchOpacity->setEnabled(true);
    auto *fade = new QPropertyAnimation(m_searchOpacity, "opacity", this);
    fade->setDuration(150);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(m_searchOpacity->opacity());
    fade->setEndValue(m_isSearchVisible ? 1.0 : 0.0);
    if (m_isSearchVisible) {
        // A hidden bar can still have opacity 1, from its creation or from finishAnimations, and
        // would flash up in full; it starts from 0 instead. A bar that is fading out is still
        // visible and keeps its opacity.
        if (!m_searchBar->isVisible())
            m_searchOpacity->setOpacity(0);
        // Set again because the line above may have changed the opacity after the first start
        // value was taken.
        fade->setStartValue(m_searchOpacity->opacity());
        m_searchBar->show();
        m_searchDivider->show();
        // The clear button is made without regard to the text, so its visibility is matched to the
        // kept text before the bar appears.
        m_searchClear->setVisible(!m_searchText.isEmpty());
    }
    // When fading out, the bar is hidden only at the end; hiding it earlier would cut the fade
    // short and let the content jump up at once.
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        m_searchOpacity->setEnabled(false);
        if (!m_isSearchVisible) {
            m_searchBar->hide();
            m_searchDivider->hide();
        }
    });
    m_searchFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Brings the search bar to its final state at once. It also works with no fade running, as the
// lines after the test set the effect and both visibilities from m_isSearchVisible.
void QuickFileContentView::finishAnimations()
{
    if (m_searchFade) {
        // Moving to the end makes the animation finish and run its handler; stop() alone would
        // leave it at its current opacity.
        m_searchFade->setCurrentTime(m_searchFade->duration());
        m_searchFade->stop();
    }
    m_searchOpacity->setEnabled(false);
    m_searchOpacity->setOpacity(1);
    m_searchBar->setVisible(m_isSearchVisible);
    m_searchDivider->setVisible(m_isSearchVisible);
}

// Takes the text from the view model, the same source the viewer is filled from, so the file is
// not read again here.
void QuickFileContentView::copyAllContent()
{
    QGuiApplication::clipboard()->setText(m_viewModel.selectedFileContent());
    m_state.showToast(QStringLiteral("已将全部文件内容复制到剪贴板"));
}

void QuickFileContentView::revealSelectedFile()
{
    const auto file = m_viewModel.selectedQuickFile();
    if (!file)
        return;
    m_viewModel.revealInFileManager(file->filePath);
}

void QuickFileContentView::openMissingFileFolder()
{
    const auto file = m_viewModel.selectedQuickFile();
    if (!file)
        return;
    QuickFileReaderService::openContainingFolder(file->filePath);
    // The callback is optional and is tested before the call, since it may not be set.
    if (m_viewModel.onShowToast)
        m_viewModel.onShowToast(QStringLiteral("已在文件管理器中打开所在目录"));
}

// Fills the given menu with a heading for the current encoding and one action per option. Each
// action carries its option's id as data, so it can be found without relying on its title.
void QuickFileContentView::buildEncodingMenu(QMenu &menu)
{
    menu.addSection(QStringLiteral("当前编码: ") + m_viewModel.selectedFileEncodingName());
    for (const TextEncodingOption &option : TextEncodingOption::allOptions()) {
        QAction *action = menu.addAction(option.title);
        action->setData(option.id);
        // Only the current encoding is made checkable, so the others show no check box and a click
        // on them just triggers the change.
        if (option.encoding == m_viewModel.selectedFileEncoding()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this,
            [this, encoding = option.encoding] { m_viewModel.changeEncoding(encoding); });
    }
}

// Computes the text from the view model on each call, so the badge and outside callers get the
// same current value.
QString QuickFileContentView::lineBadgeText() const
{
    return QuickViewRules::lineCountText(m_viewModel.selectedFileLineCount());
}

// Returns the expanded path set by the last refreshHeader that had a selection; it is not cleared
// when the selection goes away.
QString QuickFileContentView::pathToolTip() const
{
    return m_pathLabel->toolTip();
}

QString QuickFileContentView::headerText() const
{
    // Visibility is asked relative to this view, so the answer is right even when the view itself
    // is not on screen. The accessors below use the same test, and a badge inside hidden facts
    // counts as hidden too.
    if (!m_facts->isVisibleTo(const_cast<QuickFileContentView *>(this)))
        return m_noSelection->text();
    return static_cast<MiddleElidedLabel *>(m_pathLabel)->text();
}

// True while a file is selected, as of the last refreshHeader.
bool QuickFileContentView::hasToolbar() const
{
    return m_toolbar->isVisibleTo(const_cast<QuickFileContentView *>(this));
}

bool QuickFileContentView::showsEncodingMenu() const
{
    return m_encodingMenu->isVisibleTo(const_cast<QuickFileContentView *>(this));
}

// Empty while the note is hidden, so callers can tell from the text alone whether it is shown. The
// text comes from the badge's own look function and so matches what is painted.
QString QuickFileContentView::replacementNoteText() const
{
    if (!m_replacementNote->isVisibleTo(const_cast<QuickFileContentView *>(this)))
        return {};
    return static_cast<CapsuleLabel *>(m_replacementNote)->look().text;
}

QString QuickFileContentView::truncationNoteText() const
{
    if (!showsTruncationNote())
        return {};
    return static_cast<CapsuleLabel *>(m_truncationNote)->look().text;
}

bool QuickFileContentView::showsTruncationNote() const
{
    return m_truncationNote->isVisibleTo(const_cast<QuickFileContentView *>(this));
}

QString QuickFileContentView::documentBadgeText() const
{
    if (!m_kindBadge->isVisibleTo(const_cast<QuickFileContentView *>(this)))
        return {};
    return static_cast<CapsuleLabel *>(m_kindBadge)->look().text;
}

// The button exists from construction on, also while another page is current, so a result here
// does not mean that the file is missing.
QWidget *QuickFileContentView::missingFolderButton() const
{
    return m_missing->accessory();
}
