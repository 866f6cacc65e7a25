#include "features/previews/views/DownloadJsonPreviewModal.h"

#include "features/previews/JsonPreviewSession.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/JsonTreeListView.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/CrossFade.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/UniversalDataTableView.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtMath>

namespace {

const QColor kObjectColor(0x02, 0x88, 0xD1);
const QColor kArrayColor(0x7C, 0x3A, 0xED);
const QColor kStringColor(0x2E, 0x7D, 0x32);
const QColor kNumberColor(0xE6, 0x51, 0x00);
const QColor kBooleanColor(0xD8, 0x1B, 0x60);

// A band of the card whose background follows the theme.
class Band final : public QWidget
{
public:
    Band(std::function<QColor()> color, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_color(std::move(color))
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color());
    }

private:
    std::function<QColor()> m_color;
};

// A one-point line across its parent in the border colour.
QWidget *divider(QWidget *parent)
{
    auto *line = new Band([] { return Theme::border(); }, parent);
    line->setFixedHeight(1);
    return line;
}

Painting::Capsule plainChip(const QString &symbol, const QString &text, const QColor &color,
    const QColor &fill, qreal radius, QMarginsF padding, QFont::Weight weight = QFont::Medium)
{
    Painting::Capsule capsule
        = PreviewPieces::chip(symbol, text, 9, Painting::font(11, weight), color, fill, radius);
    capsule.padding = padding;
    return capsule;
}

QLabel *monoLabel(const QString &text, qreal size, QFont::Weight weight,
    std::function<QColor()> color, QWidget *parent)
{
    return PreviewPieces::label(
        text, PreviewPieces::monospaced(size, weight), std::move(color), parent);
}

} // namespace

DownloadJsonPreviewModal::DownloadJsonPreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    QPointer<KeloState> guard(&state);
    JsonPreviewSession::Hooks hooks;
    hooks.showToast = [guard](const QString &message, ToastKind kind) {
        if (guard)
            guard->showToast(message, kind);
    };
    m_session = new JsonPreviewSession(m_previews, std::move(hooks), this);

    m_frame = PreviewCardFrame::fill(this,
        { QSize(960, 680), 0.35, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::contentBackground(); } });
    auto *top = new QWidget;
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(0);
    topColumn->addWidget(makeHeader());
    topColumn->addWidget(divider(top));
    topColumn->addWidget(makeToolbar());
    topColumn->addWidget(divider(top));
    m_frame->setHeader(top);
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeFooter());
    CrossFade::markArea(m_frame->card());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this, [this] { close(); });
    connect(m_session, &JsonPreviewSession::changed, this, [this] { m_refresh.request(); });
    refresh();
}

DownloadJsonPreviewModal::~DownloadJsonPreviewModal() = default;

void DownloadJsonPreviewModal::close()
{
    m_previews.closeJsonPreview();
}

namespace {

// The amber "JSON" badge after the file's name.
PaintedButton *jsonFileBadge(QWidget *parent)
{
    const QFont badgeFont = PreviewPieces::monospaced(10, QFont::Bold);
    const QSizeF badgeSize
        = Painting::capsuleSize(QStringLiteral("JSON"), badgeFont, QMarginsF(5, 1.5, 5, 1.5));
    auto *badge = new PaintedButton(
        badgeSize.toSize() + QSize(1, 1),
        [badgeFont](QPainter &painter, const QRectF &rect, bool) {
            QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
            gradient.setColorAt(0, QColor(0xF5, 0x9E, 0x0B));
            gradient.setColorAt(1, QColor(0xD9, 0x77, 0x06));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(gradient);
            painter.drawRoundedRect(rect, 4, 4);
            painter.setFont(badgeFont);
            painter.setPen(Qt::white);
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("JSON"));
        },
        parent);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    return badge;
}

// A mode's segment in the picker, raised on a card when it is the mode shown.
Painting::Capsule jsonModeCapsule(const QString &symbol, const QString &label, bool selected)
{
    Painting::Capsule capsule;
    capsule.symbol = symbol;
    capsule.symbolSize = 10;
    capsule.symbolWeight = selected ? QFont::Bold : QFont::Normal;
    capsule.text = label;
    capsule.font = Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
    capsule.spacing = 4;
    capsule.padding = QMarginsF(9, 4.5, 9, 4.5);
    capsule.radius = 5;
    capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
    capsule.fill = selected ? Theme::cardBackground() : QColor(Qt::transparent);
    return capsule;
}

// One segment of the mode picker, following the session's mode. The table segment counts the
// tables in a badge after its label.
PaintedButton *jsonModeSegment(
    const JsonPreviewSession &session, JsonPreviewViewMode mode, QWidget *parent)
{
    const QString symbol = EnumText::icon(mode);
    const QString label = EnumText::label(mode);
    const auto capsule = [&session, symbol, label, mode] {
        return jsonModeCapsule(symbol, label, session.viewMode() == mode);
    };
    const auto badgeText = [&session, mode]() -> QString {
        if (mode != JsonPreviewViewMode::table || session.extractedTables().isEmpty())
            return {};
        return QString::number(session.extractedTables().size());
    };
    const QFont badgeFont = Painting::font(9, QFont::Bold);
    return new PaintedButton(
        [capsule, badgeText, badgeFont] {
            QSizeF size = Painting::capsuleSize(capsule());
            const QString badge = badgeText();
            if (!badge.isEmpty())
                size.rwidth() += 4
                    + Painting::capsuleSize(badge, badgeFont, QMarginsF(4, 0.5, 4, 0.5)).width();
            return QSize(qCeil(size.width()), qCeil(size.height()));
        },
        [&session, capsule, badgeText, badgeFont, mode](
            QPainter &painter, const QRectF &rect, bool) {
            Painting::Capsule look = capsule();
            const QString badge = badgeText();
            if (badge.isEmpty()) {
                Painting::paintCapsule(painter, rect, look);
                return;
            }
            const bool selected = session.viewMode() == mode;
            const QSizeF badgeSize
                = Painting::capsuleSize(badge, badgeFont, QMarginsF(4, 0.5, 4, 0.5));
            Painting::paintRoundedRect(painter, rect, look.radius, look.fill);
            Painting::Capsule inner = look;
            inner.fill = QColor();
            inner.padding.setRight(0);
            Painting::paintCapsule(painter,
                rect.adjusted(0, 0, -(look.padding.right() + 4 + badgeSize.width()), 0), inner);
            Painting::Capsule count = Painting::textCapsule(
                badge, badgeFont, selected ? QColor(Qt::white) : Theme::accent());
            count.padding = QMarginsF(4, 0.5, 4, 0.5);
            count.radius = 8;
            count.fill = selected ? Theme::accent() : Theme::accentSoft();
            const QRectF badgeRect(rect.right() - look.padding.right() - badgeSize.width(),
                rect.center().y() - badgeSize.height() / 2, badgeSize.width(), badgeSize.height());
            Painting::paintCapsule(painter, badgeRect, count);
        },
        parent);
}

} // namespace

QWidget *DownloadJsonPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    const std::optional<PreviewFile> item = m_previews.previewingJsonItem();
    if (item) {
        row->addWidget(PreviewPieces::fileIcon(item->path, 24, header));
        row->addLayout(makeFileTitle(*item, header), 1);
    } else {
        row->addStretch(1);
    }
    row->addStretch(1);
    row->addWidget(makeModePicker(header));
    row->addStretch(1);
    addHeaderButtons(row, item, header);
    return header;
}

// The file's name with the JSON badge and the root's type, over its size and date.
QVBoxLayout *DownloadJsonPreviewModal::makeFileTitle(const PreviewFile &item, QWidget *header)
{
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    // One line, whole up to 220 points, then shortened at its end.
    const QFont nameFont = Painting::font(13, QFont::Bold);
    QLabel *name = PreviewPieces::label(
        QFontMetricsF(nameFont).elidedText(item.name, Qt::ElideRight, 220), nameFont,
        [] { return Theme::textPrimary(); }, header);
    name->setToolTip(item.name);
    title->addWidget(name);
    title->addWidget(jsonFileBadge(header), 0, Qt::AlignVCenter);
    m_rootType = monoLabel(
        QString(), 10, QFont::Medium, [] { return Theme::textSecondary(); }, header);
    m_rootType->setContentsMargins(5, 1, 5, 1);
    m_rootType->setAutoFillBackground(true);
    Painting::onThemeChange(m_rootType, [label = m_rootType] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Theme::mutedSurface());
        label->setPalette(palette);
    });
    title->addWidget(m_rootType, 0, Qt::AlignVCenter);
    title->addStretch(1);
    texts->addLayout(title);
    texts->addWidget(PreviewPieces::label(
        QStringLiteral("大小: ") + item.formattedSize() + QStringLiteral(" · 修改时间: ")
            + item.formattedDate(),
        Painting::font(10), [] { return Theme::textTertiary(); }, header));
    return texts;
}

// The mode picker: one segment per mode on a muted track.
QWidget *DownloadJsonPreviewModal::makeModePicker(QWidget *header)
{
    auto *picker
        = new Band([] { return Painting::withOpacity(Theme::mutedSurface(), 0.8); }, header);
    auto *segments = new QHBoxLayout(picker);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    for (const JsonPreviewViewMode mode : EnumText::values<JsonPreviewViewMode>()) {
        PaintedButton *segment = jsonModeSegment(*m_session, mode, picker);
        connect(segment, &PaintedButton::clicked, this, [this, segment, mode] {
            CrossFade::animate(segment, [this, mode] {
                m_session->selectViewMode(mode);
                refresh();
            });
        });
        segments->addWidget(segment);
        m_modeSegments.append(segment);
    }
    return picker;
}

// Copy the whole text; for a file, show it in the file manager and open it outside; close.
void DownloadJsonPreviewModal::addHeaderButtons(
    QHBoxLayout *row, const std::optional<PreviewFile> &item, QWidget *header)
{
    m_copyButton = PaintedButton::forCapsule(
        [this] {
            return plainChip(
                m_session->isCopied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                m_session->isCopied() ? QStringLiteral("已复制") : QStringLiteral("复制"),
                Theme::textPrimary(), Theme::mutedSurface(), 5, QMarginsF(8, 4, 8, 4));
        },
        header);
    m_copyButton->setToolTip(QStringLiteral("复制格式化后的完整 JSON 文本"));
    connect(m_copyButton, &PaintedButton::clicked, this, [this] { m_session->copyFullJson(); });
    m_repaintOnChange.append(m_copyButton);
    row->addWidget(m_copyButton);
    if (item) {
        auto *reveal = PaintedButton::forCapsule(
            [] {
                return plainChip(QStringLiteral("folder"), QStringLiteral("文件管理器"),
                    Theme::textSecondary(), Theme::mutedSurface(), 5, QMarginsF(8, 4, 8, 4));
            },
            header);
        reveal->setToolTip(QStringLiteral("在文件管理器中显示"));
        connect(reveal, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.revealInFileManager(file); });
        row->addWidget(reveal);
        auto *open = PaintedButton::forCapsule(
            [] {
                return plainChip(QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"),
                    Theme::textSecondary(), Theme::mutedSurface(), 5, QMarginsF(8, 4, 8, 4));
            },
            header);
        open->setToolTip(QStringLiteral("使用外部默认编辑器 (如 VS Code) 打开"));
        connect(open, &PaintedButton::clicked, this,
            [this, file = *item] { m_previews.openInDefaultApp(file); });
        row->addWidget(open);
    }
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { close(); });
    row->addWidget(closeButton);
}

QWidget *DownloadJsonPreviewModal::makeToolbar()
{
    auto *toolbar = new Band([] { return Painting::withOpacity(Theme::contentBackground(), 0.6); });
    m_toolbarStack = new QStackedLayout(toolbar);
    m_treeToolbar = makeTreeToolbar();
    m_codeToolbar = makeCodeToolbar();
    m_tableToolbar = makeTableToolbar();
    m_statsToolbar = new QWidget;
    auto *stats = new QHBoxLayout(m_statsToolbar);
    stats->setContentsMargins(16, 7, 16, 7);
    stats->addWidget(PreviewPieces::label(
        QStringLiteral("JSON 数据结构与全量字段透视看板"), Painting::font(11, QFont::Medium),
        [] { return Theme::textSecondary(); }, m_statsToolbar));
    stats->addStretch(1);
    for (QWidget *page : { m_treeToolbar, m_codeToolbar, m_tableToolbar, m_statsToolbar })
        m_toolbarStack->addWidget(page);
    toolbar->setFixedHeight(36);
    return toolbar;
}

QWidget *DownloadJsonPreviewModal::makeTreeToolbar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 7, 16, 7);
    row->setSpacing(6);
    struct Action
    {
        const char *label;
        const char *symbol;
        const char *tip;
        std::function<void()> run;
        bool primary;
    };
    const Action actions[] = {
        { "全部展开", "arrow.down.right.and.arrow.up.left", "展开树状结构中的所有层级节点",
            [this] { m_session->setAllExpanded(true); }, true },
        { "全部折叠", "arrow.up.left.and.arrow.down.right", "收起所有对象与数组节点，仅保留顶层",
            [this] { m_session->setAllExpanded(false); }, true },
        { "展开至2层", "", "仅展开到第二层子节点", [this] { m_session->expandToSecondLevel(); },
            false },
    };
    for (const Action &action : actions) {
        auto *button = PaintedButton::forCapsule(
            [label = QString::fromUtf8(action.label), symbol = QString::fromLatin1(action.symbol),
                primary = action.primary] {
                return plainChip(symbol, label,
                    primary ? Theme::textPrimary() : Theme::textSecondary(), Theme::mutedSurface(),
                    4, QMarginsF(7, 3.5, 7, 3.5));
            },
            bar);
        button->setToolTip(QString::fromUtf8(action.tip));
        connect(button, &PaintedButton::clicked, this, action.run);
        row->addWidget(button);
    }
    row->addStretch(1);
    m_matchLabel = PreviewPieces::label(
        QString(), Painting::font(11, QFont::DemiBold),
        [this] { return m_session->matchCount() > 0 ? Theme::accent() : Theme::warning(); }, bar);
    row->addWidget(m_matchLabel);

    m_searchBox = new QWidget(bar);
    m_searchBox->setObjectName(QStringLiteral("jsonSearch"));
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    auto *search = new QHBoxLayout(m_searchBox);
    search->setContentsMargins(8, 3, 8, 3);
    search->setSpacing(5);
    search->addWidget(PreviewPieces::symbol(
        QStringLiteral("magnifyingglass"), 10, [] { return Theme::textTertiary(); }, m_searchBox));
    m_search = new QLineEdit(m_searchBox);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("在键或值中检索..."));
    m_search->setFont(Painting::font(11));
    m_search->setFixedWidth(130);
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    Painting::followThemeColor(m_search, [] { return Theme::textPrimary(); }, { QPalette::Text });
    connect(m_search, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_session->setSearchText(text); });
    search->addWidget(m_search);
    auto *clear = new PaintedButton(
        QSize(10, 10),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        m_searchBox);
    connect(clear, &PaintedButton::clicked, this, [this] { m_session->clearSearch(); });
    m_clearSearch = clear;
    search->addWidget(clear);
    row->addWidget(m_searchBox);
    return bar;
}

QWidget *DownloadJsonPreviewModal::makeCodeToolbar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 7, 16, 7);
    row->setSpacing(8);
    // The indentation picker: a pop-up of two widths, 100 wide.
    m_indentPicker = new PaintedButton(
        QSize(100, 22),
        [this](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(painter, rect, 5,
                hovered ? Theme::hoverBackground() : Theme::cardBackground(), Theme::border(), 1);
            painter.setFont(Painting::font(11));
            painter.setPen(Theme::textPrimary());
            painter.drawText(rect.adjusted(8, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft,
                QStringLiteral("%1 空格缩进").arg(m_session->indentSpaces()));
            Painting::paintSymbol(painter, QRectF(rect.right() - 16, rect.center().y() - 4, 8, 8),
                QStringLiteral("chevron.up.chevron.down"), Theme::textSecondary());
        },
        bar);
    m_indentPicker->setMenuBuilder([this](QMenu &menu) {
        menu.setMinimumWidth(100);
        for (const int width : { 2, 4 }) {
            QAction *action = menu.addAction(QStringLiteral("%1 空格缩进").arg(width), this,
                [this, width] { m_session->setIndentSpaces(width); });
            action->setCheckable(true);
            action->setChecked(m_session->indentSpaces() == width);
        }
    });
    m_repaintOnChange.append(m_indentPicker);
    row->addWidget(m_indentPicker);
    struct Action
    {
        const char *symbol;
        const char *label;
        void (JsonPreviewSession::*run)();
        int look; // 0 accent, 1 primary, 2 secondary
    };
    const Action actions[] = {
        { "text.alignleft", "美化对齐", &JsonPreviewSession::reformatCodeText, 0 },
        { "arrow.right.to.line.compact", "压缩单行 (Minify)", &JsonPreviewSession::minifyCodeText,
            1 },
        { "", "转义 (Escape)", &JsonPreviewSession::escapeCodeText, 2 },
        { "", "去除转义", &JsonPreviewSession::unescapeCodeText, 2 },
    };
    for (const Action &action : actions) {
        auto *button = PaintedButton::forCapsule(
            [symbol = QString::fromLatin1(action.symbol), label = QString::fromUtf8(action.label),
                look = action.look] {
                const QColor color = look == 0 ? Theme::accent()
                    : look == 1                ? Theme::textPrimary()
                                               : Theme::textSecondary();
                return plainChip(symbol, label, color,
                    look == 0 ? Theme::accentSoft() : Theme::mutedSurface(), 4,
                    QMarginsF(8, 3.5, 8, 3.5), look == 2 ? QFont::Normal : QFont::Medium);
            },
            bar);
        connect(button, &PaintedButton::clicked, this,
            [this, run = action.run] { (m_session->*run)(); });
        row->addWidget(button);
    }
    row->addStretch(1);
    const auto checkBox = [&](const QString &label, bool (JsonPreviewSession::*read)() const,
                              void (JsonPreviewSession::*write)(bool)) {
        auto *box = PaintedButton::forCapsule(
            [this, label, read] {
                const bool on = (m_session->*read)();
                Painting::Capsule capsule = plainChip(
                    on ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), label,
                    Theme::textPrimary(), QColor(), 0, QMarginsF(2, 2, 2, 2), QFont::Normal);
                capsule.symbolSize = 11;
                capsule.symbolColor = on ? Theme::accent() : Theme::textTertiary();
                capsule.spacing = 4;
                return capsule;
            },
            bar);
        connect(box, &PaintedButton::clicked, this,
            [this, read, write] { (m_session->*write)(!(m_session->*read)()); });
        m_repaintOnChange.append(box);
        row->addWidget(box);
        return box;
    };
    m_wrapBox = checkBox(
        QStringLiteral("换行"), &JsonPreviewSession::isSoftWrap, &JsonPreviewSession::setSoftWrap);
    m_numbersBox = checkBox(QStringLiteral("行号"), &JsonPreviewSession::showLineNumbers,
        &JsonPreviewSession::setShowLineNumbers);
    return bar;
}

QWidget *DownloadJsonPreviewModal::makeTableToolbar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 7, 16, 7);
    row->setSpacing(6);
    m_tableCaption = PreviewPieces::label(
        QString(), Painting::font(11, QFont::Medium), [] { return Theme::textSecondary(); }, bar);
    row->addWidget(m_tableCaption);
    auto *scroll = new QScrollArea(bar);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    m_chipRow = new QHBoxLayout(strip);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    m_chipRow->addStretch(1);
    scroll->setWidget(strip);
    scroll->setFixedHeight(24);
    m_chipStrip = scroll;
    row->addWidget(scroll, 1);
    return bar;
}

namespace {

// The spinner shown while the document loads or parses.
QWidget *jsonLoadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *loading = new QVBoxLayout(page);
    loading->setSpacing(12);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(1, page), 0, Qt::AlignHCenter);
    loading->addWidget(PreviewPieces::label(
                           QStringLiteral("正在智能解析 JSON 结构..."), Painting::font(12),
                           [] { return Theme::textSecondary(); }, page),
        0, Qt::AlignHCenter);
    loading->addStretch(1);
    return page;
}

} // namespace

QWidget *DownloadJsonPreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_bodyStack = new QStackedLayout(body);
    m_loading = jsonLoadingPage(body);
    m_bodyStack->addWidget(m_loading);
    m_error = makeErrorPage(body);
    m_bodyStack->addWidget(m_error);

    m_tree = new JsonTreeListView(*m_session, body);
    m_bodyStack->addWidget(m_tree);
    m_treeEmpty = makeTreeEmptyPage(body);
    m_bodyStack->addWidget(m_treeEmpty);

    m_viewer = new SublimeTextViewer(body);
    m_bodyStack->addWidget(m_viewer);

    m_table = PreviewPieces::dataTable(m_state, body);
    m_bodyStack->addWidget(m_table);
    m_tableEmpty = makeTableEmptyPage(body);
    m_bodyStack->addWidget(m_tableEmpty);

    m_stats = makeStatisticsPage(body);
    m_bodyStack->addWidget(m_stats);
    return body;
}

// The parse error with its message, a way to the source and one to the system's application.
QWidget *DownloadJsonPreviewModal::makeErrorPage(QWidget *body)
{
    auto *page = new QWidget(body);
    auto *error = new QVBoxLayout(page);
    error->setSpacing(14);
    error->addStretch(1);
    error->addWidget(PreviewPieces::symbol(
                         QStringLiteral("exclamationmark.octagon.fill"), 40,
                         [] { return Theme::danger(); }, page),
        0, Qt::AlignHCenter);
    error->addWidget(PreviewPieces::label(
                         QStringLiteral("JSON 语法解析失败"), Painting::font(14, QFont::Bold),
                         [] { return Theme::textPrimary(); }, page),
        0, Qt::AlignHCenter);
    m_errorMessage = monoLabel(
        QString(), 11.5, QFont::Normal, [] { return Theme::danger(); }, page);
    m_errorMessage->setWordWrap(true);
    m_errorMessage->setContentsMargins(10, 10, 10, 10);
    m_errorMessage->setAttribute(Qt::WA_StyledBackground);
    const auto errorLook = [label = m_errorMessage] {
        label->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px;")
                .arg(Painting::withOpacity(Theme::danger(), 0.08).name(QColor::HexArgb)));
    };
    errorLook();
    Painting::onThemeChange(m_errorMessage, errorLook);
    error->addWidget(m_errorMessage, 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *toCode = PaintedButton::forCapsule(
        [] {
            return plainChip(QString(), QStringLiteral("切换到源码模式查看"), Theme::accent(),
                Theme::accentSoft(), 6, QMarginsF(12, 6, 12, 6));
        },
        page);
    connect(toCode, &PaintedButton::clicked, this, [this, toCode] {
        CrossFade::animate(toCode, [this] {
            m_session->switchToCodeMode();
            refresh();
        });
    });
    buttons->addWidget(toCode);
    auto *openOutside = PaintedButton::forCapsule(
        [] {
            return plainChip(QString(), QStringLiteral("使用系统应用打开"), Theme::textSecondary(),
                Theme::mutedSurface(), 6, QMarginsF(12, 6, 12, 6), QFont::Normal);
        },
        page);
    connect(openOutside, &PaintedButton::clicked, this, [this] {
        if (const auto item = m_previews.previewingJsonItem())
            m_previews.openInDefaultApp(*item);
    });
    m_errorOpen = openOutside;
    buttons->addWidget(openOutside);
    buttons->addStretch(1);
    error->addLayout(buttons);
    error->addStretch(1);
    return page;
}

// A tree with no visible node: nothing matches the search, or nothing to show.
QWidget *DownloadJsonPreviewModal::makeTreeEmptyPage(QWidget *body)
{
    auto *page = new QWidget(body);
    auto *treeEmpty = new QVBoxLayout(page);
    treeEmpty->setSpacing(12);
    treeEmpty->addStretch(1);
    treeEmpty->addWidget(PreviewPieces::symbol(
                             QStringLiteral("doc.text.magnifyingglass"), 36,
                             [] { return Theme::textTertiary(); }, page),
        0, Qt::AlignHCenter);
    m_treeEmptyMessage = PreviewPieces::label(
        QString(), Painting::font(13, QFont::Medium), [] { return Theme::textSecondary(); }, page);
    treeEmpty->addWidget(m_treeEmptyMessage, 0, Qt::AlignHCenter);
    auto *clearSearch = PaintedButton::forCapsule(
        [] {
            return plainChip(QString(), QStringLiteral("清除检索条件"), Theme::textPrimary(),
                Theme::mutedSurface(), 5, QMarginsF(10, 4, 10, 4), QFont::Normal);
        },
        page);
    connect(clearSearch, &PaintedButton::clicked, this, [this] { m_session->clearSearch(); });
    m_treeEmptyClear = clearSearch;
    treeEmpty->addWidget(clearSearch, 0, Qt::AlignHCenter);
    treeEmpty->addStretch(1);
    return page;
}

// No table in the document: what the table view needs, and the way back to the tree.
QWidget *DownloadJsonPreviewModal::makeTableEmptyPage(QWidget *body)
{
    auto *page = new QWidget(body);
    auto *tableEmpty = new QVBoxLayout(page);
    tableEmpty->setSpacing(14);
    tableEmpty->addStretch(1);
    tableEmpty->addWidget(PreviewPieces::symbol(
                              QStringLiteral("tablecells.badge.ellipsis"), 40,
                              [] { return Theme::textTertiary(); }, page),
        0, Qt::AlignHCenter);
    tableEmpty->addWidget(
        PreviewPieces::label(
            QStringLiteral("当前 JSON 中未发现对象数组结构"), Painting::font(13, QFont::Bold),
            [] { return Theme::textPrimary(); }, page),
        0, Qt::AlignHCenter);
    QLabel *hint = PreviewPieces::label(
        QStringLiteral("表格视图适用于根节点为数组（如 [ {...}, {...} ]）或包含列表属性（如 "
                       "data/items: [...]）的 JSON "
                       "数据。建议使用「树状大纲」或「源码格式化」浏览。"),
        Painting::font(11.5), [] { return Theme::textSecondary(); }, page);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMaximumWidth(420);
    // Centred by the stretches beside it rather than by an alignment: an aligned item is given
    // the height of its lines at the whole page's width, and a narrower label loses its last
    // lines.
    auto *hintRow = new QHBoxLayout;
    hintRow->addStretch(1);
    hintRow->addWidget(hint, 1000);
    hintRow->addStretch(1);
    tableEmpty->addLayout(hintRow);
    auto *backToTree = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule = PreviewPieces::chip(QStringLiteral("list.bullet.indent"),
                QStringLiteral("返回树状视图"), 11.5, Painting::font(11.5, QFont::Medium),
                Theme::accent(), Theme::accentSoft(), 5);
            capsule.padding = QMarginsF(10, 5, 10, 5);
            capsule.spacing = 4;
            return capsule;
        },
        page);
    connect(backToTree, &PaintedButton::clicked, this, [this, backToTree] {
        CrossFade::animate(backToTree, [this] {
            m_session->selectViewMode(JsonPreviewViewMode::tree);
            refresh();
        });
    });
    tableEmpty->addWidget(backToTree, 0, Qt::AlignHCenter);
    tableEmpty->addStretch(1);
    return page;
}

// The statistics page scrolls; its content is built again for each document.
QWidget *DownloadJsonPreviewModal::makeStatisticsPage(QWidget *body)
{
    auto *statsScroll = new QScrollArea(body);
    statsScroll->setFrameShape(QFrame::NoFrame);
    statsScroll->setWidgetResizable(true);
    statsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *statsPage = new Band([] { return Theme::panelBackground(); });
    auto *statsColumn = new QVBoxLayout(statsPage);
    statsColumn->setContentsMargins(0, 0, 0, 0);
    m_statsContent = new QWidget(statsPage);
    statsColumn->addWidget(m_statsContent);
    statsColumn->addStretch(1);
    statsScroll->setWidget(statsPage);
    return statsScroll;
}

QWidget *DownloadJsonPreviewModal::makeFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 7, 16, 7);
    row->setSpacing(10);
    auto *path = new QHBoxLayout;
    path->setSpacing(4);
    path->addWidget(PreviewPieces::symbol(
        QStringLiteral("arrow.triangle.branch"), 10, [] { return Theme::textTertiary(); }, footer));
    PreviewPieces::PathLabel *pathLabel = PreviewPieces::pathLabel(
        QString(), PreviewPieces::monospaced(11), [] { return Theme::accent(); }, footer);
    pathLabel->setToolTip(QStringLiteral("当前选中节点的 JSONPath 路径，点击可复制"));
    pathLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    pathLabel->onClick = [this] { m_session->copyFooterPath(); };
    m_footerPath = pathLabel;
    path->addWidget(pathLabel);
    auto *copy = new PaintedButton(
        QSize(12, 12),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(1.5, 1.5, -1.5, -1.5),
                QStringLiteral("doc.on.doc"), Theme::textTertiary());
        },
        footer);
    copy->setToolTip(QStringLiteral("复制此路径"));
    connect(copy, &PaintedButton::clicked, this, [this] { m_session->copyFooterPath(); });
    m_footerCopy = copy;
    path->addWidget(copy);
    path->addStretch(1);
    row->addLayout(path, 1);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(8);
    m_footerNodes = monoLabel(
        QString(), 10.5, QFont::Normal, [] { return Theme::textSecondary(); }, footer);
    m_footerDepth = monoLabel(
        QString(), 10.5, QFont::Normal, [] { return Theme::textSecondary(); }, footer);
    figures->addWidget(m_footerNodes);
    figures->addWidget(m_footerDepth);
    auto *bar = new Band([] { return Theme::border(); }, footer);
    bar->setFixedSize(1, 10);
    figures->addWidget(bar, 0, Qt::AlignVCenter);
    figures->addWidget(monoLabel(
        QStringLiteral("格式: UTF-8 JSON"), 10.5, QFont::Medium,
        [] { return Theme::textTertiary(); }, footer));
    row->addLayout(figures);
    return footer;
}

void DownloadJsonPreviewModal::rebuildTableChips()
{
    for (PaintedButton *chip : std::as_const(m_chips))
        delete chip;
    m_chips.clear();
    const QList<UniversalTableData> &tables = m_session->extractedTables();
    for (int i = 0; i < tables.size(); ++i) {
        auto *chip = PaintedButton::forCapsule(
            [this, i, name = tables.at(i).name, rows = tables.at(i).rows.size()] {
                const bool selected = m_session->selectedTableIndex() == i;
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("tablecells");
                capsule.symbolSize = 10;
                capsule.text
                    = name + QStringLiteral(" (") + QString::number(rows) + QStringLiteral("行)");
                capsule.font = Painting::font(11, selected ? QFont::Bold : QFont::Medium);
                capsule.spacing = 4;
                capsule.padding = QMarginsF(8, 3.5, 8, 3.5);
                capsule.radius = 4;
                capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
                capsule.fill = selected ? Theme::accentSoft() : Theme::mutedSurface();
                capsule.border = selected ? Painting::withOpacity(Theme::accent(), 0.4) : QColor();
                capsule.borderWidth = selected ? 1 : 0;
                return capsule;
            },
            m_chipStrip);
        connect(chip, &PaintedButton::clicked, this, [this, i] { m_session->selectTable(i); });
        m_chipRow->insertWidget(i, chip);
        m_chips.append(chip);
    }
}

namespace {

// A rounded panel of the statistics page, filled and optionally bordered in theme colours.
QWidget *jsonStatsPanel(QWidget *page, std::function<QColor()> fill, std::function<QColor()> border)
{
    auto *box = new QWidget(page);
    box->setAttribute(Qt::WA_StyledBackground);
    const auto look = [box, fill, border] {
        box->setObjectName(QStringLiteral("statsPanel"));
        box->setStyleSheet(
            QStringLiteral("QWidget#statsPanel { background: %1; border-radius: 8px; %2 }")
                .arg(fill().name(QColor::HexArgb),
                    border ? QStringLiteral("border: 1px solid %1;")
                                 .arg(border().name(QColor::HexArgb))
                           : QString()));
    };
    look();
    Painting::onThemeChange(box, look);
    return box;
}

// The four figure cards: nodes, depth, the root's type and the parse time.
QGridLayout *jsonFigureCards(const JsonStatisticsInfo &figures, QWidget *page)
{
    auto *cards = new QGridLayout;
    cards->setVerticalSpacing(12);
    struct Card
    {
        const char *title;
        const char *symbol;
        std::function<QColor()> color;
        QString value;
    };
    const Card cardList[] = {
        { "总节点数", "circle.grid.3x3.fill", [] { return Theme::accent(); },
            QString::number(figures.totalNodes) },
        { "最大嵌套深度", "arrow.down.right.and.arrow.up.left", [] { return kObjectColor; },
            QString::number(figures.maxDepth) + QStringLiteral(" 层") },
        { "根节点类型", "cube.transparent", [] { return kArrayColor; }, figures.rootType },
        { "解析用时", "bolt.fill", [] { return kStringColor; },
            JsonDocumentModel::parseDurationText(figures.parseDurationMs) },
    };
    int position = 0;
    for (const Card &card : cardList) {
        QWidget *box = jsonStatsPanel(
            page, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); }, nullptr);
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 12, 12, 12);
        lines->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->addWidget(PreviewPieces::label(
            QString::fromUtf8(card.title), Painting::font(11),
            [] { return Theme::textSecondary(); }, box));
        top->addStretch(1);
        top->addWidget(
            PreviewPieces::symbol(QString::fromLatin1(card.symbol), 13, card.color, box));
        lines->addLayout(top);
        QLabel *value = monoLabel(
            card.value, 18, QFont::Bold, [] { return Theme::textPrimary(); }, box);
        value->setWordWrap(true);
        lines->addWidget(value);
        cards->addWidget(box, 0, position);
        cards->setColumnStretch(position, 1);
        cards->setColumnMinimumWidth(position++, 10);
    }
    return cards;
}

// The type distribution: one cell per JSON type with its colour dot and count.
QWidget *jsonTypeDistribution(const JsonStatisticsInfo &figures, QWidget *page)
{
    QWidget *types = jsonStatsPanel(
        page, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); }, nullptr);
    auto *typesColumn = new QVBoxLayout(types);
    typesColumn->setContentsMargins(14, 14, 14, 14);
    typesColumn->setSpacing(12);
    typesColumn->addWidget(PreviewPieces::label(
        QStringLiteral("字段类型占比与数量"), Painting::font(13, QFont::Bold),
        [] { return Theme::textPrimary(); }, types));
    auto *cells = new QHBoxLayout;
    cells->setSpacing(12);
    struct Cell
    {
        const char *label;
        std::function<QColor()> dot;
        qint64 count;
    };
    const Cell cellList[] = {
        { "对象 (Object)", [] { return kObjectColor; }, figures.objectCount },
        { "数组 (Array)", [] { return kArrayColor; }, figures.arrayCount },
        { "字符串 (String)", [] { return kStringColor; }, figures.stringCount },
        { "数值 (Number)", [] { return kNumberColor; }, figures.numberCount },
        { "布尔值 (Boolean)", [] { return kBooleanColor; }, figures.booleanCount },
        { "空值 (Null)", [] { return Theme::textTertiary(); }, figures.nullCount },
    };
    for (const Cell &cell : cellList) {
        QWidget *box = jsonStatsPanel(
            page, [] { return Theme::cardBackground(); }, [] { return Theme::border(); });
        box->setStyleSheet(box->styleSheet().replace(QStringLiteral("8px"), QStringLiteral("6px")));
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 6, 10, 6);
        lines->setSpacing(4);
        auto *top = new QHBoxLayout;
        top->setSpacing(4);
        auto *dot = new PaintedButton(
            QSize(6, 6),
            [color = cell.dot](QPainter &painter, const QRectF &rect, bool) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(color());
                painter.drawEllipse(rect);
            },
            box);
        dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        top->addWidget(dot, 0, Qt::AlignVCenter);
        top->addWidget(PreviewPieces::label(
            QString::fromUtf8(cell.label), Painting::font(10),
            [] { return Theme::textSecondary(); }, box));
        lines->addLayout(top);
        lines->addWidget(monoLabel(
            QString::number(cell.count), 14, QFont::Bold, [] { return Theme::textPrimary(); },
            box));
        cells->addWidget(box);
    }
    cells->addStretch(1);
    typesColumn->addLayout(cells);
    return types;
}

// The root's keys as chips that wrap.
QWidget *jsonRootKeys(const QStringList &topKeys, QWidget *page)
{
    QWidget *keys = jsonStatsPanel(
        page, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.6); }, nullptr);
    auto *keysColumn = new QVBoxLayout(keys);
    keysColumn->setContentsMargins(14, 14, 14, 14);
    keysColumn->setSpacing(10);
    keysColumn->addWidget(PreviewPieces::label(
        QStringLiteral("顶层根属性字段 (%1 个)").arg(topKeys.size()),
        Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); }, keys));
    auto *flow = new FlowLayout(8);
    for (const QString &key : topKeys) {
        auto *chip = PaintedButton::forCapsule(
            [key] {
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("tag.fill");
                capsule.symbolSize = 9;
                capsule.text = key;
                capsule.font = PreviewPieces::monospaced(11);
                capsule.spacing = 4;
                capsule.padding = QMarginsF(8, 4, 8, 4);
                capsule.radius = 5;
                capsule.textColor = Theme::textPrimary();
                capsule.fill = Theme::cardBackground();
                capsule.border = Theme::border();
                capsule.borderWidth = 1;
                return capsule;
            },
            keys);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        flow->addWidget(chip);
    }
    keysColumn->addLayout(flow);
    return keys;
}

} // namespace

void DownloadJsonPreviewModal::rebuildStatistics()
{
    delete m_statsContent->layout();
    for (QWidget *child : m_statsContent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    const JsonStatisticsInfo &figures = m_session->statistics();
    auto *column = new QVBoxLayout(m_statsContent);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addLayout(jsonFigureCards(figures, m_statsContent));
    column->addWidget(jsonTypeDistribution(figures, m_statsContent));
    if (!figures.topKeys.isEmpty())
        column->addWidget(jsonRootKeys(figures.topKeys, m_statsContent));
    if (!m_session->extractedTables().isEmpty())
        column->addWidget(makeTableNotice(m_statsContent));
}

// The notice of the tables found, with a way to the table view.
QWidget *DownloadJsonPreviewModal::makeTableNotice(QWidget *page)
{
    const QList<UniversalTableData> &tables = m_session->extractedTables();
    QWidget *notice = jsonStatsPanel(
        page, [] { return Painting::withOpacity(kStringColor, 0.08); },
        [] { return Painting::withOpacity(kStringColor, 0.25); });
    auto *lines = new QVBoxLayout(notice);
    lines->setContentsMargins(14, 14, 14, 14);
    lines->setSpacing(8);
    auto *first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(PreviewPieces::symbol(
        QStringLiteral("checkmark.circle.fill"), 13, [] { return kStringColor; }, notice));
    first->addWidget(PreviewPieces::label(
        QStringLiteral("已成功识别出 %1 组结构化表格数据").arg(tables.size()),
        Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); }, notice));
    first->addStretch(1);
    auto *go = PaintedButton::forCapsule(
        [] {
            Painting::Capsule capsule = Painting::textCapsule(QStringLiteral("前往表格视图查看"),
                Painting::font(11.5, QFont::DemiBold), Theme::accent());
            capsule.padding = QMarginsF(8, 3, 8, 3);
            capsule.radius = 5;
            capsule.fill = Theme::cardBackground();
            capsule.border = Theme::border();
            capsule.borderWidth = 1;
            return capsule;
        },
        notice);
    connect(go, &PaintedButton::clicked, this, [this, go] {
        CrossFade::animate(go, [this] {
            m_session->selectViewMode(JsonPreviewViewMode::table);
            refresh();
        });
    });
    first->addWidget(go);
    lines->addLayout(first);
    QStringList entries;
    for (const UniversalTableData &table : tables)
        entries.append(table.name + QStringLiteral(" (") + QString::number(table.rows.size())
            + QStringLiteral("行)"));
    QLabel *fields = PreviewPieces::label(
        QStringLiteral("包含字段：") + entries.join(QStringLiteral("、")), Painting::font(11),
        [] { return Theme::textSecondary(); }, notice);
    fields->setWordWrap(true);
    lines->addWidget(fields);
    return notice;
}

QWidget *DownloadJsonPreviewModal::shownContent() const
{
    return m_bodyStack->currentWidget();
}

QWidget *DownloadJsonPreviewModal::shownToolbar() const
{
    return m_toolbarStack->currentWidget();
}

void DownloadJsonPreviewModal::refresh()
{
    JsonPreviewSession &session = *m_session;
    for (PaintedButton *button : std::as_const(m_modeSegments)) {
        button->refresh();
        button->update();
    }
    for (PaintedButton *button : std::as_const(m_repaintOnChange)) {
        button->refresh();
        button->update();
    }
    if (m_rootType)
        m_rootType->setText(session.statistics().rootType);

    // Toolbar of the mode.
    switch (session.viewMode()) {
    case JsonPreviewViewMode::tree:
        m_toolbarStack->setCurrentWidget(m_treeToolbar);
        break;
    case JsonPreviewViewMode::code:
        m_toolbarStack->setCurrentWidget(m_codeToolbar);
        break;
    case JsonPreviewViewMode::table:
        m_toolbarStack->setCurrentWidget(m_tableToolbar);
        break;
    case JsonPreviewViewMode::stats:
        m_toolbarStack->setCurrentWidget(m_statsToolbar);
        break;
    }
    const bool searching = !session.searchText().isEmpty();
    if (m_search->text() != session.searchText())
        m_search->setText(session.searchText());
    m_clearSearch->setVisible(searching);
    m_matchLabel->setVisible(searching);
    m_matchLabel->setText(session.matchText());
    Painting::followThemeColor(m_matchLabel,
        [this] { return m_session->matchCount() > 0 ? Theme::accent() : Theme::warning(); });
    m_searchBox->setStyleSheet(
        QStringLiteral(
            "QWidget#jsonSearch { background: %1; border-radius: 5px; border: 1px solid %2; }")
            .arg(Theme::mutedSurface().name(QColor::HexArgb),
                searching ? Painting::withOpacity(Theme::accent(), 0.5).name(QColor::HexArgb)
                          : QStringLiteral("transparent")));

    const QList<UniversalTableData> &tables = session.extractedTables();
    if (m_chipsBuiltFor != static_cast<const void *>(tables.constData())
        || m_chips.size() != tables.size()) {
        rebuildTableChips();
        m_chipsBuiltFor = tables.constData();
    }
    for (PaintedButton *chip : std::as_const(m_chips)) {
        chip->refresh();
        chip->update();
    }
    m_chipStrip->setVisible(tables.size() >= 2);
    m_tableCaption->setVisible(tables.size() == 1);
    if (tables.size() == 1) {
        const UniversalTableData &only = tables.first();
        m_tableCaption->setText(QStringLiteral("当前展示数组: %1 (共 %2 行 · %3 列)")
                                    .arg(only.name)
                                    .arg(only.rows.size())
                                    .arg(only.columns.size()));
    }

    // Content.
    if (m_previews.isJsonPreviewLoading() || session.isParsing()) {
        m_bodyStack->setCurrentWidget(m_loading);
    } else if (session.viewMode() == JsonPreviewViewMode::code) {
        if (m_viewerText != session.formattedCodeText()) {
            m_viewerText = session.formattedCodeText();
            m_viewer->setText(m_viewerText);
        }
        m_viewer->setSoftWrap(session.isSoftWrap());
        m_viewer->setShowLineNumbers(session.showLineNumbers());
        m_viewer->setSearchText(session.searchText());
        m_bodyStack->setCurrentWidget(m_viewer);
    } else if (const auto &message = session.parseErrorMessage()) {
        m_errorMessage->setText(*message);
        const QMargins margins = m_errorMessage->contentsMargins();
        // At most 520 wide, as high as its wrapped lines (an aligned item gets no height for its
        // width from the layout).
        const int width = std::min(520,
            QFontMetrics(m_errorMessage->font()).horizontalAdvance(*message) + margins.left()
                + margins.right() + 2);
        m_errorMessage->setFixedSize(width, m_errorMessage->heightForWidth(width));
        m_errorOpen->setVisible(m_previews.previewingJsonItem().has_value());
        m_bodyStack->setCurrentWidget(m_error);
    } else if (session.viewMode() == JsonPreviewViewMode::tree) {
        if (session.flattenedRows().empty()) {
            m_treeEmptyMessage->setText(searching ? QStringLiteral("未找到与 \"")
                        + session.searchText() + QStringLiteral("\" 匹配的键或值")
                                                  : QStringLiteral("暂无可见节点"));
            m_treeEmptyClear->setVisible(searching);
            m_bodyStack->setCurrentWidget(m_treeEmpty);
        } else {
            m_tree->refresh();
            m_bodyStack->setCurrentWidget(m_tree);
        }
    } else if (session.viewMode() == JsonPreviewViewMode::table) {
        if (const UniversalTableData *table = session.shownTable()) {
            if (m_tableShown != static_cast<const void *>(table)) {
                m_tableShown = table;
                m_table->setTable(*table); // rows and search index as the load built them
            }
            m_bodyStack->setCurrentWidget(m_table);
        } else {
            m_bodyStack->setCurrentWidget(m_tableEmpty);
        }
    } else {
        if (m_statsBuiltFor != static_cast<const void *>(session.document())
            || !m_statsContent->layout()) {
            m_statsBuiltFor = session.document();
            rebuildStatistics();
        }
        m_bodyStack->setCurrentWidget(m_stats);
    }

    // Footer.
    m_footerPath->setPath(session.footerPath());
    m_footerCopy->setVisible(session.selectedNode().has_value());
    m_footerNodes->setText(QStringLiteral("节点: %1").arg(session.statistics().totalNodes));
    m_footerDepth->setText(QStringLiteral("层级: %1").arg(session.statistics().maxDepth));
}
