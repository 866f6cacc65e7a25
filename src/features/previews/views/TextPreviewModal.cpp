/*
 * Shows one text file in a card with a toolbar, a body of three pages and a status bar. The file,
 * its text and its encoding come from the view model; the view mode, wrapping, line numbers,
 * search word, copied mark and jump requests are kept here. Setters and buttons change one of
 * these members and call refresh(), which hands them to the viewer and rebuilds the look of the
 * buttons listed in m_repaintOnChange. Signals from the view model and the viewer take the
 * coalesced way through m_refresh. The toolbar and status bar are laid out once, for the file
 * present at construction.
 */
#include "features/previews/views/TextPreviewModal.h"

#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/text/TextEncodingOption.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/DividerLine.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/TransparentScrollArea.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used at full strength for the JSON button's text and thinned to 0.12 and 0.4 for its fill and
// border; it doesn't follow the theme.
const QColor kJsonColor = QColor(0xD9, 0x77, 0x06);

using PreviewPieces::chip;
using PreviewPieces::monospaced;

} // namespace

// Prefers the count detected by the viewer and falls back to the number of published lines until
// there is one. In an English locale, 12345 detected and 500 published give "12,345 行"; with
// nothing detected the result is "500 行". A detected 0 counts as a value and wins too.
QString TextPreviewModal::lineCountText(
    std::optional<qint64> detected, qint64 publishedLines, const QLocale &locale)
{
    const qint64 count = detected.value_or(publishedLines);
    QString text = locale.toString(count);
    // Falls back to plain digits, so the text doesn't shrink to the bare unit if the locale yields
    // nothing.
    if (text.isEmpty())
        text = QString::number(count);
    return text + QStringLiteral(" 行");
}

// The order matters: the mode is set before the header whose switch reads it, the viewer exists
// only after makeBody(), and refresh() needs the widgets of both, such as m_clearSearch and
// m_bodyStack.
TextPreviewModal::TextPreviewModal(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previews(state.viewModel<PreviewsViewModel>())
{
    setFocusPolicy(Qt::StrongFocus);
    m_frame = PreviewCardFrame::fill(this,
        { QSize(880, 640), 0.35, 0.65, [] { return Theme::toolbarBackground(); },
            [] { return Theme::contentBackground(); } });
    // Markdown opens rendered, anything else as source.
    m_previewMode = isMarkdown() ? Mode::preview : Mode::code;
    m_frame->setHeader(makeHeader());
    m_frame->setBody(makeBody());
    m_frame->setFooter(makeStatusBar());
    connect(m_frame, &PreviewCardFrame::backdropClicked, this,
        [this] { m_previews.closeTextPreview(); });
    connect(
        &m_previews, &PreviewsViewModel::textPreviewChanged, this, [this] { m_refresh.request(); });
    // Stores the count and asks for a later refresh. A direct call could enter refresh() a second
    // time if the viewer reports while refresh() is still handing it the text.
    connect(m_viewer, &SublimeTextViewer::totalLinesDetected, this, [this](qint64 lines) {
        m_detectedLineCount = lines;
        m_refresh.request();
    });
    refresh();
}

// Judges by the extension alone, ignoring case, so "README.MD" counts as Markdown. No file means
// false.
bool TextPreviewModal::isMarkdown() const
{
    const auto &item = m_previews.previewingTextItem();
    if (!item)
        return false;
    const QString extension = item->fileExtension.toLower();
    return extension == QLatin1String("md") || extension == QLatin1String("markdown");
}

// Takes effect for Markdown files; for others refresh() tests isMarkdown() as well and stays with
// the viewer whatever the mode.
void TextPreviewModal::setPreviewMode(Mode mode)
{
    m_previewMode = mode;
    refresh();
}

// The toolbar toggles don't come through this setter or the next: they flip the member themselves
// and then call refresh(), so code added here wouldn't run on a click.
void TextPreviewModal::setSoftWrap(bool on)
{
    m_isSoftWrap = on;
    refresh();
}

void TextPreviewModal::setShowLineNumbers(bool on)
{
    m_showLineNumbers = on;
    refresh();
}

// Serves typing, the clear button and callers from outside. An empty keyword ends the search and
// hides the clear button.
void TextPreviewModal::setSearchKeyword(const QString &keyword)
{
    m_searchKeyword = keyword;
    // While the user types, the field already holds the keyword. Setting it again would move the
    // cursor to the end, so the field is written only when it differs.
    if (m_search->text() != keyword)
        m_search->setText(keyword);
    refresh();
}

void TextPreviewModal::copyAll()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_previews.previewingTextContent());
    m_state.showToast(QStringLiteral("已复制全文到剪贴板"));
    m_isCopied = true;
    // The copied mark lasts 1.5 seconds. With this as the context object, Qt drops the callback if
    // the modal is destroyed first.
    QTimer::singleShot(1500, this, [this] {
        m_isCopied = false;
        refresh();
    });
    refresh();
}

void TextPreviewModal::scrollToTop()
{
    // A fresh id marks a new request. refresh() passes the latest id on at each run, so a plain
    // flag couldn't tell a second click from a repeated refresh.
    m_scrollToTopTrigger = QUuid::createUuid();
    refresh();
}

void TextPreviewModal::scrollToBottom()
{
    m_scrollToBottomTrigger = QUuid::createUuid();
    refresh();
}

QString TextPreviewModal::currentLineCountText() const
{
    return lineCountText(m_detectedLineCount, m_previews.previewingTextLines().size());
}

// Builds an on/off button for either flag through a pointer to member, so the look and the click
// work on the same field. The texts are captured by value, as the look is built again later.
PaintedButton *TextPreviewModal::toggle(bool TextPreviewModal::*flag, const QString &onSymbol,
    const QString &onTitle, const QString &offSymbol, const QString &offTitle, const QString &onTip,
    const QString &offTip, QWidget *parent)
{
    auto *button = PaintedButton::forCapsule(
        [this, flag, onSymbol, onTitle, offSymbol, offTitle] {
            const bool on = this->*flag;
            Painting::Capsule capsule;
            capsule.symbol = on ? onSymbol : offSymbol;
            capsule.symbolSize = 10;
            capsule.symbolWeight = QFont::DemiBold;
            capsule.text = on ? onTitle : offTitle;
            capsule.font = Painting::font(11, QFont::Medium);
            capsule.spacing = 4;
            capsule.padding = QMarginsF(7, 4, 7, 4);
            capsule.radius = 5;
            capsule.textColor = on ? Theme::accent() : Theme::textPrimary();
            capsule.fill = on ? Theme::accentSoft() : Theme::mutedSurface();
            capsule.border = on ? Painting::withOpacity(Theme::accent(), 0.4) : Theme::border();
            capsule.borderWidth = 1;
            return capsule;
        },
        parent);
    // The tooltip depends on the flag too, so both versions are stored on the button and refresh()
    // picks one.
    button->setProperty("onTip", onTip);
    button->setProperty("offTip", offTip);
    // Tells refresh() which flag to read: true means wrapping, false means line numbers. A toggle
    // for a third flag would be taken for line numbers, so it would need another mark.
    button->setProperty("flagIsWrap", flag == &TextPreviewModal::m_isSoftWrap);
    connect(button, &PaintedButton::clicked, this, [this, flag] {
        this->*flag = !(this->*flag);
        refresh();
    });
    // Buttons whose look depends on changing state must be in this list, or they keep their old
    // look after a refresh.
    m_repaintOnChange.append(button);
    return button;
}

// Lays the row out from left to right in the order of the calls. The JSON button and the mode
// switch are added for matching files only, so m_jsonSwitch is not assigned for other files.
QWidget *TextPreviewModal::makeHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    const auto &item = m_previews.previewingTextItem();
    if (item) {
        row->addWidget(PreviewPieces::fileIcon(item->path, 22, header));
        QLabel *name = PreviewPieces::label(
            item->name, Painting::font(13, QFont::Bold), [] { return Theme::textPrimary(); },
            header);
        name->setMinimumWidth(30);
        // Ignored makes the layout disregard the width the name would like: it takes what the
        // buttons leave over and can shrink to 30 px.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
    } else {
        row->addStretch(1);
    }

    // The directory test keeps a folder named like "data.json" from getting the button.
    if (item && !item->isDirectory && item->fileExtension.toLower() == QLatin1String("json")) {
        m_jsonSwitch = PaintedButton::forCapsule(
            [] {
                Painting::Capsule capsule;
                capsule.symbol = QStringLiteral("curlybraces");
                capsule.symbolSize = 10;
                capsule.symbolWeight = QFont::Bold;
                capsule.text = QStringLiteral("专业 JSON 工具");
                capsule.font = Painting::font(11, QFont::DemiBold);
                capsule.spacing = 4;
                capsule.padding = QMarginsF(7, 4, 7, 4);
                capsule.radius = 5;
                capsule.textColor = kJsonColor;
                capsule.fill = Painting::withOpacity(kJsonColor, 0.12);
                capsule.border = Painting::withOpacity(kJsonColor, 0.4);
                capsule.borderWidth = 1;
                return capsule;
            },
            header);
        m_jsonSwitch->setToolTip(
            QStringLiteral("切换至专业美观的 JSON 查看工具 (树状大纲/表格/分析)"));
        // Works on its own copy of the file, because the text preview is closed first and the view
        // model's current item can't be relied on after that.
        connect(m_jsonSwitch, &PaintedButton::clicked, this, [this, file = *item] {
            m_previews.closeTextPreview();
            m_previews.openJsonPreview(file);
        });
        row->addWidget(m_jsonSwitch);
    }

    row->addWidget(toggle(&TextPreviewModal::m_isSoftWrap, QStringLiteral("text.wrap"),
        QStringLiteral("换行：开"), QStringLiteral("arrow.left.and.right.text.vertical"),
        QStringLiteral("换行：关"), QStringLiteral("当前为自动折行模式，点击切换为默认不换行"),
        QStringLiteral("当前为默认不换行模式，点击切换为强制折行"), header));
    row->addWidget(toggle(&TextPreviewModal::m_showLineNumbers, QStringLiteral("list.number"),
        QStringLiteral("行号：开"), QStringLiteral("text.alignleft"), QStringLiteral("行号：关"),
        QStringLiteral("当前显示行号，点击可隐藏行号"),
        QStringLiteral("当前隐藏行号，点击可显示行号"), header));

    auto *jumps = new QHBoxLayout;
    jumps->setSpacing(2);
    // Makes one 22 px jump button; the inset of 6 px on each side leaves 10 px for the symbol.
    // Capturing by reference is fine for the helper, which is used just below, but the painter
    // outlives this function and so copies the symbol.
    const auto jump
        = [&](const QString &symbol, const QString &tip, void (TextPreviewModal::*action)()) {
              auto *button = new PaintedButton(
                  QSize(22, 22),
                  [symbol](QPainter &painter, const QRectF &rect, bool) {
                      Painting::paintRoundedRect(painter, rect, 4, Theme::mutedSurface());
                      Painting::paintSymbol(painter, rect.adjusted(6, 6, -6, -6), symbol,
                          Theme::textSecondary(), QFont::DemiBold);
                  },
                  header);
              button->setToolTip(tip);
              connect(button, &PaintedButton::clicked, this, action);
              jumps->addWidget(button);
          };
    jump(QStringLiteral("arrow.up.to.line"), QStringLiteral("直达顶部"),
        &TextPreviewModal::scrollToTop);
    jump(QStringLiteral("arrow.down.to.line"), QStringLiteral("直达末尾"),
        &TextPreviewModal::scrollToBottom);
    row->addLayout(jumps);

    if (isMarkdown())
        row->addWidget(makeModeSwitch(header));
    row->addWidget(makeSearchBox(header));

    // Adds the button to the row straight away, so the order of the calls is the order on screen.
    const auto headerButton = [&](std::function<Painting::Capsule()> look) {
        auto *button = PaintedButton::forCapsule(std::move(look), header);
        row->addWidget(button);
        return button;
    };
    m_copyButton = headerButton([this] {
        Painting::Capsule capsule
            = chip(m_isCopied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"),
                m_isCopied ? QStringLiteral("已复制") : QStringLiteral("复制"), 11,
                Painting::font(11, QFont::Medium), Theme::textPrimary(), Theme::mutedSurface(), 5);
        // Replaces the chip's own padding with that of the toggles, which gives the buttons in
        // this row the same margins.
        capsule.padding = QMarginsF(7, 4, 7, 4);
        return capsule;
    });
    connect(m_copyButton, &PaintedButton::clicked, this, &TextPreviewModal::copyAll);
    // Its symbol and text change with m_isCopied, so it is listed for repainting; the button for
    // opening the file has a fixed text and isn't.
    m_repaintOnChange.append(m_copyButton);
    PaintedButton *open = headerButton([] {
        Painting::Capsule capsule
            = chip(QStringLiteral("arrow.up.forward.app"), QStringLiteral("外部打开"), 11,
                Painting::font(11, QFont::Medium), Theme::textPrimary(), Theme::mutedSurface(), 5);
        capsule.padding = QMarginsF(7, 4, 7, 4);
        return capsule;
    });
    open->setToolTip(QStringLiteral("使用系统默认文本编辑器或 VS Code 打开"));
    // Looks up the current file when clicked instead of keeping a copy, and does nothing if there
    // is none.
    connect(open, &PaintedButton::clicked, this, [this] {
        if (const auto &file = m_previews.previewingTextItem())
            m_previews.openInDefaultApp(*file);
    });
    auto *closeButton = new CloseButton(header);
    connect(closeButton, &CloseButton::clicked, this, [this] { m_previews.closeTextPreview(); });
    row->addWidget(closeButton);
    return header;
}

// A Markdown file's switch between the rendered view and its source.
QWidget *TextPreviewModal::makeModeSwitch(QWidget *header)
{
    auto *modes = new QWidget(header);
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(2, 2, 2, 2);
    modeRow->setSpacing(2);
    // One row per segment. The symbol names are plain ASCII and the titles are UTF-8, hence the
    // two different conversions below.
    const struct
    {
        Mode mode;
        const char *symbol;
        const char *title;
    } segments[]
        = { { Mode::preview, "eye", "渲染视图" }, { Mode::code, "curlybraces", "纯文本/源码" } };
    for (const auto &segment : segments) {
        // Copies the segment's values, because the array is local and gone by the time the look is
        // built again. The selected state is read from m_previewMode at each run.
        auto *button = PaintedButton::forCapsule(
            [this, mode = segment.mode, symbol = QString::fromLatin1(segment.symbol),
                title = QString::fromUtf8(segment.title)] {
                const bool selected = m_previewMode == mode;
                Painting::Capsule capsule;
                capsule.symbol = symbol;
                capsule.symbolSize = 10;
                capsule.symbolWeight = selected ? QFont::DemiBold : QFont::Normal;
                capsule.text = title;
                capsule.font = Painting::font(11, selected ? QFont::DemiBold : QFont::Medium);
                capsule.spacing = 4;
                capsule.padding = QMarginsF(8, 4, 8, 4);
                capsule.radius = 4;
                capsule.textColor = selected ? Theme::accent() : Theme::textSecondary();
                capsule.fill = selected ? Theme::cardBackground() : QColor(Qt::transparent);
                return capsule;
            },
            modes);
        connect(button, &PaintedButton::clicked, this,
            [this, mode = segment.mode] { setPreviewMode(mode); });
        modeRow->addWidget(button);
        // Both segments are listed, so choosing one also repaints the other as unselected.
        m_repaintOnChange.append(button);
    }
    modes->setAttribute(Qt::WA_StyledBackground);
    modes->setAutoFillBackground(false);
    // A style sheet holds the colour as fixed text, so it must be written again when the theme
    // changes. HexArgb keeps the 0.7 opacity, which the default colour name would drop.
    Painting::onThemeChange(modes, [modes] {
        modes->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 6px;")
                .arg(Painting::withOpacity(Theme::mutedSurface(), 0.7).name(QColor::HexArgb)));
    });
    modes->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px;")
            .arg(Painting::withOpacity(Theme::mutedSurface(), 0.7).name(QColor::HexArgb)));
    return modes;
}

// The search field with its clear button.
QWidget *TextPreviewModal::makeSearchBox(QWidget *header)
{
    auto *searchBox = new QWidget(header);
    searchBox->setAttribute(Qt::WA_StyledBackground);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(6, 3, 6, 3);
    searchRow->setSpacing(4);
    searchRow->addWidget(PreviewPieces::symbol(
        QStringLiteral("magnifyingglass"), 10, [] { return Theme::textTertiary(); }, searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("查找..."));
    m_search->setFont(Painting::font(11));
    m_search->setFixedWidth(75);
    // Turns off the macOS focus ring, which would be drawn around the bare field inside the
    // rounded box.
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setStyleSheet(QStringLiteral("background: transparent;"));
    searchRow->addWidget(m_search);
    auto *clear = new PaintedButton(
        QSize(10, 10),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(
                painter, rect, QStringLiteral("xmark.circle.fill"), Theme::textTertiary());
        },
        searchBox);
    // Goes through the setter, which empties the field as well as the keyword.
    connect(clear, &PaintedButton::clicked, this, [this] { setSearchKeyword(QString()); });
    m_clearSearch = clear;
    searchRow->addWidget(clear);
    // The selector limits the background to the box itself, so the child widgets don't inherit it.
    // It matches by object name: the name here and the one set below must stay the same.
    const auto searchLook = [searchBox] {
        searchBox->setStyleSheet(
            QStringLiteral("QWidget#previewSearch { background: %1; border-radius: 5px; }")
                .arg(Theme::mutedSurface().name(QColor::HexArgb)));
    };
    // Set before the first searchLook(), so that the selector finds its widget when the sheet is
    // applied.
    searchBox->setObjectName(QStringLiteral("previewSearch"));
    searchLook();
    Painting::onThemeChange(searchBox, searchLook);
    Painting::followThemeColor(m_search, [] { return Theme::textPrimary(); }, { QPalette::Text });
    // textEdited is emitted for the user's input and not for setText(), so the setter's own write
    // to the field doesn't come back here.
    connect(m_search, &QLineEdit::textEdited, this,
        [this](const QString &text) { setSearchKeyword(text); });
    return searchBox;
}

// Creates the loading page, the plain viewer and the rendered page for any file, Markdown or not;
// refresh() chooses among them.
QWidget *TextPreviewModal::makeBody()
{
    auto *body = new QWidget;
    m_bodyStack = new QStackedLayout(body);
    m_loading = new QWidget(body);
    auto *loading = new QVBoxLayout(m_loading);
    loading->setSpacing(12);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(1, m_loading), 0, Qt::AlignHCenter);
    loading->addWidget(PreviewPieces::label(
                           QStringLiteral("正在读取文本全文..."), Painting::font(12),
                           [] { return Theme::textSecondary(); }, m_loading),
        0, Qt::AlignHCenter);
    loading->addStretch(1);
    m_bodyStack->addWidget(m_loading);

    m_viewer = new SublimeTextViewer(body);
    m_bodyStack->addWidget(m_viewer);

    // The margins belong to the widget inside the scroll area, so they scroll along with the text.
    auto *padded = new QWidget;
    auto *paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(20, 20, 20, 20);
    m_markdown = new MarkdownContentView(padded);
    paddedLayout->addWidget(m_markdown);
    // Keeps a document shorter than the card at the top.
    paddedLayout->addStretch(1);
    m_markdownScroll = transparentScrollArea(padded, body);
    m_bodyStack->addWidget(m_markdownScroll);
    return body;
}

// Without a file this returns early and leaves m_truncatedNotice, m_encodingButton and m_lineChip
// unassigned, which is why refresh() and openEncodingMenu() test for them.
QWidget *TextPreviewModal::makeStatusBar()
{
    const auto &item = m_previews.previewingTextItem();
    // Asks for a footer without a reveal button, since one is added at the far end of the row,
    // after the chips.
    const PreviewPieces::PathFooter footer = PreviewPieces::pathFooter(
        item, { .pathFont = monospaced(11), .reveal = false }, m_previews);
    QWidget *bar = footer.widget;
    QHBoxLayout *row = footer.row;
    if (!item)
        return bar;

    auto *notice = PaintedButton::forCapsule(
        [] {
            return chip({}, QStringLiteral("大文件已极速预览"), 0,
                Painting::font(10, QFont::DemiBold), Theme::warning(),
                Painting::withOpacity(Theme::warning(), 0.12));
        },
        bar);
    // A button used as a mere label, so it lets mouse events through. refresh() shows it when the
    // view model reports a truncated text.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_truncatedNotice = notice;
    row->addWidget(notice);

    // Reads the encoding's name each time the look is built, so after a reload with another
    // encoding the next refresh shows the new name.
    m_encodingButton = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule capsule
                = chip(QStringLiteral("character.book.closed"), m_previews.previewingTextEncoding(),
                    9, monospaced(10, QFont::DemiBold), Theme::accent(), Theme::accentSoft());
            return capsule;
        },
        bar);
    m_encodingButton->setToolTip(
        QStringLiteral("点击可手动切换文件编码 (如 GB18030/GBK、UTF-8、Big5 等) 解决乱码"));
    // The heading and the check mark are taken from the view model when the builder runs, not when
    // the status bar is created.
    m_encodingButton->setMenuBuilder([this](QMenu &menu) {
        menu.addSection(QStringLiteral("当前检测编码: ") + m_previews.previewingTextEncoding());
        for (const TextEncodingOption &option : TextEncodingOption::allOptions()) {
            QAction *action = menu.addAction(option.title);
            action->setCheckable(true);
            action->setChecked(option.encoding == m_previews.previewingCurrentEncoding());
            // Copies the option, as the action can be triggered after the loop variable is gone.
            connect(action, &QAction::triggered, this, [this, option] {
                m_previews.reloadTextPreview(option.encoding);
                m_state.showToast(QStringLiteral("已切换编码为: ") + option.title);
            });
        }
    });
    m_repaintOnChange.append(m_encodingButton);
    row->addWidget(m_encodingButton);

    m_lineChip = PaintedButton::forCapsule(
        [this] {
            return chip(QStringLiteral("text.alignleft"), currentLineCountText(), 9,
                monospaced(10, QFont::DemiBold), Theme::textSecondary(), Theme::mutedSurface());
        },
        bar);
    // The count can change when the viewer reports its own, so the chip is repainted with each
    // refresh.
    m_repaintOnChange.append(m_lineChip);
    row->addWidget(m_lineChip);
    // The size text is captured once and stays as it is, so this chip isn't in m_repaintOnChange.
    PaintedButton *size = PaintedButton::forCapsule(
        [size = item->formattedSize()] {
            return chip(QStringLiteral("doc"), size, 9, monospaced(10, QFont::DemiBold),
                Theme::textSecondary(), Theme::mutedSurface());
        },
        bar);
    size->setToolTip(QStringLiteral("文件大小: ") + item->formattedSize());
    row->addWidget(size);
    auto *divider = new DividerLine(bar, Qt::Vertical);
    divider->setFixedHeight(12);
    row->addSpacing(2);
    row->addWidget(divider);
    row->addSpacing(2);
    PaintedButton *reveal = PreviewPieces::revealButton(
        Painting::font(11), [] { return Theme::accent(); }, bar);
    reveal->setToolTip(QStringLiteral("在文件管理器中显示此文件"));
    connect(reveal, &PaintedButton::clicked, this,
        [this, file = *item] { m_previews.revealInFileManager(file); });
    row->addWidget(reveal);
    return bar;
}

QWidget *TextPreviewModal::shownBody() const
{
    return m_bodyStack->currentWidget();
}

// Returns null when the status bar was built without a file and so has no encoding button.
QMenu *TextPreviewModal::openEncodingMenu()
{
    return m_encodingButton ? m_encodingButton->openMenu() : nullptr;
}

// Applies the view model's state and the members here to the widgets. It runs often, on each typed
// search letter for example, so the costly steps, rendering Markdown and setting the viewer's
// text, are skipped when the text is the same.
void TextPreviewModal::refresh()
{
    if (m_previews.isTextPreviewLoading()) {
        m_bodyStack->setCurrentWidget(m_loading);
    } else if (isMarkdown() && m_previewMode == Mode::preview) {
        // The text last rendered is kept as a property on the view itself. Rendering happens just
        // when this page is to be shown, so a file viewed as source isn't rendered until the user
        // switches.
        if (m_markdown->property("shownText").toString() != m_previews.previewingTextContent()) {
            m_markdown->setMarkdown(m_previews.previewingTextContent());
            m_markdown->setProperty("shownText", m_previews.previewingTextContent());
        }
        m_bodyStack->setCurrentWidget(m_markdownScroll);
    } else {
        m_bodyStack->setCurrentWidget(m_viewer);
    }
    // While a file is loading, the viewer keeps the text it had.
    if (!m_previews.isTextPreviewLoading()) {
        const QString &text = m_previews.previewingTextContent();
        // Compares the buffer's address and length instead of the characters, which costs the same
        // for a huge file as for a small one. QString shares its data on assignment, so an
        // unchanged text has the same address. Holding m_shownText keeps that buffer alive, so a
        // new text can't turn up at the same address. An equal text in another buffer counts as
        // changed and is merely set again.
        if (m_shownText.constData() != text.constData() || m_shownText.size() != text.size()) {
            m_shownText = text;
            m_viewer->setText(text);
        }
    }
    m_viewer->setSoftWrap(m_isSoftWrap);
    m_viewer->setShowLineNumbers(m_showLineNumbers);
    m_viewer->setSearchText(m_searchKeyword);
    // Unset until the first jump; after that the last id is passed on at each refresh.
    if (m_scrollToTopTrigger)
        m_viewer->setScrollToTopTrigger(*m_scrollToTopTrigger);
    if (m_scrollToBottomTrigger)
        m_viewer->setScrollToBottomTrigger(*m_scrollToBottomTrigger);
    m_clearSearch->setVisible(!m_searchKeyword.isEmpty());
    if (m_truncatedNotice)
        m_truncatedNotice->setVisible(m_previews.isPreviewingTextTruncated());
    for (PaintedButton *button : std::as_const(m_repaintOnChange)) {
        // Builds the capsule again from the present state; update() then schedules the repaint.
        button->refresh();
        button->update();
        // The two toggles alone carry this property. For other buttons property() returns an
        // invalid value, and their tooltips stay untouched.
        if (button->property("onTip").isValid()) {
            const bool on
                = button->property("flagIsWrap").toBool() ? m_isSoftWrap : m_showLineNumbers;
            button->setToolTip(button->property(on ? "onTip" : "offTip").toString());
        }
    }
    if (m_lineChip)
        m_lineChip->setToolTip(QStringLiteral("总行数: ") + currentLineCountText());
}
