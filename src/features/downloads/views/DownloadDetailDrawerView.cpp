/*
 * Builds a side panel for one download entry: a preview card that depends on the entry's kind, a
 * box of attributes and a bar of action buttons. setItem stores the entry, starts loading a
 * thumbnail or a text snippet when the id is a new one, and calls rebuild, which makes the widgets
 * anew from the members; a finished load for the entry still shown calls rebuild again. The action
 * buttons carry their own copy of the entry and pass it to DownloadItemBinding. Drawing is left to
 * small widgets that run paint functions, and these read theme colours while painting.
 */
#include "features/downloads/views/DownloadDetailDrawerView.h"

#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadsLook.h"
#include "state/KeloState.h"

#include "core/FileEntryText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/text/TextPreview.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/CloseButton.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/BackgroundWork.h"
#include "platform/FileIcons.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

using Paint = std::function<void(QPainter &, const QRectF &)>;

// A painted piece of a fixed height across the width it is given.
class Block : public QWidget
{
public:
    // The caller fixes the height and nothing here measures the content, so the height has to suit
    // what the paint function draws. The width comes from the layout and reaches the function
    // through rect.
    Block(int height, Paint paint, QWidget *parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_paint(painter, QRectF(rect()));
    }

private:
    // Called without a check at each paint, so it must hold a function. It runs long after the
    // code that made it has returned, which is why the callers in this code capture by value.
    Paint m_paint;
};

// A container painting a rounded fill behind its children.
class Box final : public QWidget
{
public:
    Box(std::function<QColor()> fill, qreal radius, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_radius(radius)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), m_radius, m_fill());
    }

private:
    // Asked again at each paint instead of being kept as a colour, so a repaint is enough to pick
    // up a changed theme.
    std::function<QColor()> m_fill;
    qreal m_radius;
};

// Takes the digits without the number sign: "D97706" gives red 217, green 119, blue 6.
QColor hex(const char *digits)
{
    return QColor(QStringLiteral("#") + QLatin1String(digits));
}

// A button whose label is a symbol and a text centred across its width, over a fill.
PaintedButton *labelButton(const QString &symbol, const QString &text, QFont font, qreal spacing,
    qreal verticalInset, std::function<QColor()> foreground, Paint fill, QWidget *parent)
{
    // The font must have its size set in pixels: pixelSize() is -1 for a font sized in points, and
    // both the button's height and the symbol's size rest on it. With a text 15 high and an inset
    // of 8 the button is 31 high.
    const QSizeF textSize = Painting::textSize(text, font);
    const int height
        = int(std::ceil(std::max(textSize.height(), qreal(font.pixelSize())) + 2 * verticalInset));
    // The 40 added to the text's width has to hold the symbol, the spacing and some room at the
    // sides; with a 12 pixel font and a spacing of 5 that leaves 23. The lambda copies all it
    // needs because it runs at each paint.
    auto *button = new PaintedButton(
        QSize(int(textSize.width() + 40), height),
        [symbol, text, font, spacing, foreground, fill](
            QPainter &painter, const QRectF &rect, bool) {
            painter.setRenderHint(QPainter::Antialiasing);
            fill(painter, rect);
            const qreal symbolSize = font.pixelSize();
            // Symbol, gap and text are centred as one group. A 12 pixel symbol, a gap of 5 and a
            // text of 48 make 65, so the symbol starts 32.5 to the left of the centre.
            const qreal width = symbolSize + spacing + Painting::textSize(text, font).width();
            const qreal left = rect.center().x() - width / 2;
            Painting::paintSymbol(painter,
                QRectF(left, rect.center().y() - symbolSize / 2, symbolSize, symbolSize), symbol,
                foreground(), font.weight());
            painter.setFont(font);
            painter.setPen(foreground());
            painter.drawText(QRectF(left + symbolSize + spacing, rect.top(), width, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, text);
        },
        parent);
    // Lets the layout stretch the button across the row; a caller that wants it at its own width
    // has to set the policy again, as addFileBoxCard does.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Takes a function so that theme colours are looked up at each paint; a fixed colour is passed as
// a function that returns it.
Paint solidFill(std::function<QColor()> color)
{
    return [color](QPainter &painter, const QRectF &rect) {
        Painting::paintRoundedRect(painter, rect, 6, color());
    };
}

// The colours are parsed once, here. The gradient is made at each paint because it runs from
// corner to corner of the rect, whose size is only known then.
Paint gradientFill(const char *from, const char *to)
{
    return [from = hex(from), to = hex(to)](QPainter &painter, const QRectF &rect) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        QPainterPath path;
        path.addRoundedRect(rect, 6, 6);
        painter.fillPath(path, gradient);
    };
}

// White on a colour that is fixed when the button is made, so unlike accentButton and
// secondaryButton it does not follow the theme.
PaintedButton *solidButton(
    const QString &symbol, const QString &text, const char *color, QWidget *parent)
{
    return labelButton(
        symbol, text, Painting::font(12, QFont::DemiBold), 5, 8, [] { return QColor(Qt::white); },
        solidFill([c = hex(color)] { return c; }), parent);
}

PaintedButton *gradientButton(
    const QString &symbol, const QString &text, const char *from, const char *to, QWidget *parent)
{
    return labelButton(
        symbol, text, Painting::font(12, QFont::DemiBold), 5, 8, [] { return QColor(Qt::white); },
        gradientFill(from, to), parent);
}

// Size, inset and spacing are left to the caller: the image card passes 11 and 7 so that this
// button has the same font size and inset as the secondary button beside it.
PaintedButton *accentButton(const QString &symbol, const QString &text, qreal size, qreal inset,
    qreal spacing, QWidget *parent)
{
    return labelButton(
        symbol, text, Painting::font(size, QFont::DemiBold), spacing, inset,
        [] { return QColor(Qt::white); }, solidFill([] { return Theme::accent(); }), parent);
}

// The inset of 7 and the spacing of 4 are fixed here, so a button placed in the same row has to be
// given the same inset to end up equally high.
PaintedButton *secondaryButton(
    const QString &symbol, const QString &text, qreal size, QFont::Weight weight, QWidget *parent)
{
    return labelButton(
        symbol, text, Painting::font(size, weight), 4, 7, [] { return Theme::textPrimary(); },
        solidFill([] { return Theme::mutedSurface(); }), parent);
}

// At most maxLines lines of text wrapped to width, the last cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    // Each paragraph is laid out by itself and adds its lines to this one list. The count runs
    // over all of them: with maxLines 5 and a first paragraph that wraps to 3 lines, the second
    // can add 2 at most.
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // Cut before the layout, which bounds the work for a file that is one enormous line.
        QTextLayout layout(paragraph.left(Painting::kMaxLineLength), font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        // Lines can only be created between beginLayout and endLayout.
        layout.beginLayout();
        bool any = false;
        while (lines.size() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before textLength is read, since this call decides how many
            // characters the line takes.
            line.setLineWidth(width);
            // The positions count from the start of the laid out text. That text is the beginning
            // of paragraph, so they are valid in paragraph too.
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
            any = true;
        }
        layout.endLayout();
        // A paragraph that gave no line still counts as an empty one, so blank lines of the text
        // keep their place.
        if (!any && lines.size() < maxLines)
            lines.append(QString());
        if (lines.size() >= maxLines)
            break;
    }
    return lines;
}

// The snippet box: monospaced lines on the muted fill.
QWidget *snippetBox(
    const QString &text, qreal fontSize, qreal lineSpacing, int maxLines, QWidget *parent)
{
    // The size is cut to a whole number, so the 10.5 passed for a JSON snippet asks for 10.
    const QFont font = Fonts::monospaced(int(fontSize));
    const qreal lineHeight = QFontMetricsF(font).height() + lineSpacing;
    // Wrapped before the box has a size, so the width is worked out: 320 less the content's
    // margins of 16 at each side and the box's padding of 8 at each side, 272. A change to either
    // margin has to be repeated here.
    const QStringList lines = wrappedLines(text, font, 320 - 32 - 16, maxLines);
    // The lines plus the padding of 8 above and below: 5 lines of 15 give a box 91 high.
    const int height = int(std::ceil(lines.size() * lineHeight + 16));
    return new Block(
        height,
        [lines, font, lineHeight](QPainter &painter, const QRectF &rect) {
            Painting::paintRoundedRect(
                painter, rect, 6, Painting::withOpacity(Theme::mutedSurface(), 0.7));
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            qreal y = rect.top() + 8;
            for (const QString &line : lines) {
                // Cut against the real width, which matters when the box comes out narrower than
                // the width the lines were wrapped for.
                painter.drawText(QRectF(rect.left() + 8, y, rect.width() - 16, lineHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    Painting::elided(line, font, rect.width() - 16));
                y += lineHeight;
            }
        },
        parent);
}

// Takes the place of a snippet while the file is being read. The stretches at both sides keep the
// spinner in the middle.
QWidget *spinnerArea(int height, QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setFixedHeight(height);
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(new ActivitySpinner(1, area));
    layout->addStretch(1);
    return area;
}

// The image card's preview area: the thumbnail fitted inside, or a spinner; double click opens
// the large preview; its context menu edits, previews, reveals or copies the path.
class ImagePreviewArea final : public QWidget
{
public:
    // The image is fixed for the widget's life: when a thumbnail arrives, the drawer's rebuild
    // makes a new area. With a null image a spinner is laid out in the centre as a child and
    // paintEvent draws only the background. Both open and menu are called without a check and must
    // hold functions.
    ImagePreviewArea(QImage image, std::function<void()> open, std::function<void(QMenu &)> menu,
        QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
        , m_open(std::move(open))
        , m_menu(std::move(menu))
    {
        setObjectName(QStringLiteral("drawerImageArea"));
        setFixedHeight(180);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (m_image.isNull()) {
            auto *layout = new QHBoxLayout(this);
            layout->addStretch(1);
            layout->addWidget(new ActivitySpinner(1, this));
            layout->addStretch(1);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Painting::paintRoundedRect(
            painter, QRectF(rect()), 8, Painting::withOpacity(Theme::mutedSurface(), 0.5));
        if (m_image.isNull())
            return;
        const QRectF room = QRectF(rect()).adjusted(6, 6, -6, -6);
        // The size without the image's device pixel ratio, so that a thumbnail made for a dense
        // screen is measured in the same units as the widget.
        QSizeF size = m_image.deviceIndependentSize();
        // Fits the picture into the room and enlarges small ones as well. With a room of 276 by
        // 168, an image of 720 by 480 is limited by its height and becomes 252 by 168.
        size.scale(QSizeF(room.width(), std::min<qreal>(168, room.height())), Qt::KeepAspectRatio);
        const QRectF target(room.center().x() - size.width() / 2,
            room.center().y() - size.height() / 2, size.width(), size.height());
        // Rounds the corners of the picture itself, which rarely fills the whole area.
        QPainterPath clip;
        clip.addRoundedRect(target, 6, 6);
        painter.setClipPath(clip);
        painter.drawImage(target, m_image);
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { m_open(); }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu menu(this);
        m_menu(menu);
        menu.exec(event->globalPos());
    }

private:
    QImage m_image;
    std::function<void()> m_open;
    std::function<void(QMenu &)> m_menu;
};

// The colour is painted into the pixmap, so the icon keeps the palette of the moment it was made.
// The image menu asks for its icons each time it opens.
QIcon menuIcon(const QMenu &menu, const QString &symbol)
{
    return QIcon(
        Symbols::pixmap(symbol, 16, menu.palette().color(QPalette::Text), QFont::Normal, 2));
}

} // namespace

// The card of a file that one of the previews opens: its icon, its button and the button's tip.
struct DownloadDetailDrawerView::HeaderLook
{
    // nullptr: the file's own icon is painted instead and color is not used, as for spreadsheets.
    const char *symbol;
    const char *color;
    const char *buttonSymbol;
    const char *from; // a gradient's first colour, or the solid colour
    const char *to; // nullptr: solid
    const char *tooltip;
    // What a click on the card's button performs.
    DownloadItemAction action;
};

// Returns nothing for the kinds with a card of their own layout: makeCard then picks the text,
// image or file box card. A new kind that gets no case here and no branch there ends up in the
// file box with its binary button. The pointers lead to string literals, which live as long as the
// program, so paint functions can keep a copy of the result.
std::optional<DownloadDetailDrawerView::HeaderLook> DownloadDetailDrawerView::headerLook(
    DownloadDrawerCard card)
{
    switch (card) {
    case DownloadDrawerCard::json:
        return HeaderLook { "curlybraces", "D97706", "curlybraces", "F59E0B", "D97706",
            "以专业美观的树状大纲、表格网格与格式化源码查看此 JSON 文件",
            DownloadItemAction::previewJson };
    case DownloadDrawerCard::spreadsheet:
        return HeaderLook { nullptr, nullptr, "tablecells.fill", "2E7D32", nullptr,
            "查看表格网格结构，支持列宽调整、分页与单元格 JSON 格式化",
            DownloadItemAction::previewSpreadsheet };
    case DownloadDrawerCard::audio:
        return HeaderLook { "music.note", "2E7D32", "play.circle.fill", "2E7D32", nullptr,
            "快速在应用内播放与试听音乐", DownloadItemAction::previewAudio };
    case DownloadDrawerCard::video:
        return HeaderLook { "video.fill", "1976D2", "play.rectangle.fill", "1976D2", nullptr,
            "快速在应用内硬件加速播放视频", DownloadItemAction::previewVideo };
    case DownloadDrawerCard::pdf:
        return HeaderLook { "doc.richtext.fill", "D32F2F", "doc.richtext", "D32F2F", nullptr,
            "快速在应用内原生高清晰度阅读 PDF", DownloadItemAction::previewPdf };
    case DownloadDrawerCard::epub:
        return HeaderLook { "books.vertical.fill", "8E24AA", "book.fill", "AB47BC", "8E24AA",
            "快速在应用内原生高清晰度阅读 EPUB 电子书并查看多级目录",
            DownloadItemAction::previewEpub };
    case DownloadDrawerCard::word:
        return HeaderLook { "doc.text.fill", "2B579A", "doc.text.fill", "2B579A", "185ABD",
            "在应用内阅读 Word 文档", DownloadItemAction::previewDoc };
    case DownloadDrawerCard::presentation:
        return HeaderLook { "rectangle.on.rectangle.angled", "D24726",
            "rectangle.on.rectangle.angled", "D24726", "C43E1C", "在应用内预览 PPT 演示文稿",
            DownloadItemAction::previewPpt };
    // This label also keeps the compiler quiet about kinds that have no case, so a forgotten one
    // shows only when running.
    default:
        break;
    }
    return std::nullopt;
}

// Lays out the parts that stay for the drawer's life: the header, the scrolled content and the
// action bar. The content and the bar are empty until setItem is called, and rebuild later
// replaces only the holders inside them.
DownloadDetailDrawerView::DownloadDetailDrawerView(
    KeloState &state, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("downloadDetailDrawer"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    // The 1 at the left keeps the children off the border line that paintEvent draws there.
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new Box([] { return Theme::toolbarBackground(); }, 0, this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->setSpacing(8);
    // The title takes all the spare width, which pushes the close button to the right edge.
    headerRow->addWidget(new Block(
                             20,
                             [](QPainter &painter, const QRectF &rect) {
                                 painter.setFont(Painting::font(13, QFont::Bold));
                                 painter.setPen(Theme::textPrimary());
                                 painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                                     QStringLiteral("文件属性与预览"));
                             },
                             header),
        1);
    auto *close = new CloseButton(header);
    // The drawer does not hide itself: closing is up to the callback, and without one a click does
    // nothing.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(new Block(
        1, [](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, Theme::border()); },
        this));

    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    // The side margins of 16 are the 32 that snippetBox subtracts from its width; the two have to
    // change together.
    m_contentLayout->setContentsMargins(16, 16, 16, 16);
    m_contentLayout->setSpacing(0);
    QScrollArea *scroll = transparentScrollArea(m_content, this);
    // Only the content stretches, so the action bar stays in view at the bottom however long the
    // content is.
    column->addWidget(scroll, 1);
    column->addWidget(new Block(
        1, [](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, Theme::border()); },
        this));
    m_actions = new Box([] { return Theme::toolbarBackground(); }, 0, this);
    m_actionsLayout = new QVBoxLayout(m_actions);
    m_actionsLayout->setContentsMargins(14, 14, 14, 14);
    m_actionsLayout->setSpacing(0);
    column->addWidget(m_actions);
    Painting::repaintOnThemeChange(this);
}

void DownloadDetailDrawerView::setItem(const DownloadItem &item)
{
    // Has to be compared before m_item is overwritten. The same id with new data, such as another
    // size or date, rebuilds the widgets but starts no load.
    const bool another = item.id != m_item.id;
    m_item = item;
    // Loading comes before rebuild so that the loading flag is already up when the cards are made
    // and they show a spinner.
    if (another)
        loadPreviewData();
    rebuild();
}

// Starts at most one load: a thumbnail for an image, a snippet for a text file, nothing for
// folders and other files. The results come back later, so each callback first checks that the
// drawer still exists and then compares the id it was started for with the one shown now.
void DownloadDetailDrawerView::loadPreviewData()
{
    const QString id = m_item.id;
    const QPointer<DownloadDetailDrawerView> self(this);
    if (m_item.category == DownloadCategory::images) {
        // Counts the loads still running. The callbacks lower it before they compare ids, so a
        // dropped result counts as finished too.
        ++m_loads;
        DownloadManagerService::loadThumbnail(
            m_item.localPath(), 720, this, [self, id](const QImage &image) {
                if (!self)
                    return;
                --self->m_loads;
                // A load for an entry the drawer no longer shows is dropped.
                if (self->m_item.id != id)
                    return;
                self->m_thumbnail = image;
                self->rebuild();
            });
        return;
    }
    if (m_item.isDirectory || !m_item.isTextFile())
        return;
    m_isSnippetLoading = true;
    ++m_loads;
    // The worker gets its own copy of the path and touches no member, since the drawer may show
    // another entry or be gone by the time it runs.
    const QString path = m_item.localPath();
    runInBackground(
        this, [path] { return loadTextPreview(path, kSnippetBytes, std::nullopt).lines; },
        [self, id](const QStringList &lines) {
            if (!self)
                return;
            --self->m_loads;
            if (self->m_item.id != id)
                return;
            self->m_snippet = DownloadItemActions::snippet(lines);
            // Lowered only after the id was compared: a late result for an earlier entry must not
            // take away the spinner of the present one.
            self->m_isSnippetLoading = false;
            self->rebuild();
        });
}

// Pairs of label and value in the order they are shown; makeAttributesBox makes one row of each.
// The path is missing here because it gets a row with a copy button and a box below. An invalid
// creation date formats to an empty text, which leaves its row with the label alone.
QList<std::pair<QString, QString>> DownloadDetailDrawerView::attributes() const
{
    return {
        { QStringLiteral("文件名"), FileEntryText::oneLineName(m_item.name) },
        { QStringLiteral("文件分类"),
            m_item.isDirectory ? QStringLiteral("文件夹") : EnumText::label(m_item.category) },
        { QStringLiteral("文件大小"), m_item.formattedSize() },
        { QStringLiteral("修改时间"), m_item.formattedDate() },
        { QStringLiteral("创建时间"),
            m_item.creationDate.toString(QStringLiteral("yyyy-MM-dd HH:mm")) },
    };
}

// The texts in the order the buttons were registered by keep: the card's, the one that copies the
// path, then the action bar's.
QStringList DownloadDetailDrawerView::buttonTexts() const
{
    QStringList texts;
    for (PaintedButton *button : m_buttons)
        texts.append(button->property("buttonText").toString());
    return texts;
}

// Finds a button by the text given to keep; the first match wins and nullptr means there is none.
// The next rebuild discards the button, so the pointer should not be kept.
PaintedButton *DownloadDetailDrawerView::button(const QString &text) const
{
    for (PaintedButton *button : m_buttons) {
        if (button->property("buttonText").toString() == text)
            return button;
    }
    return nullptr;
}

// Reads m_item at the moment of the click, unlike the functions from perform, which hold the entry
// they were made for.
void DownloadDetailDrawerView::copyPath()
{
    DownloadItemBinding::copyPath(m_state, m_item);
}

void DownloadDetailDrawerView::rebuild()
{
    // The list points at children of the old holders, so it is emptied before they are given up.
    m_buttons.clear();
    // Everything shown is made afresh inside two new holders; the old ones go.
    for (QWidget *old : { m_contentHolder, m_actionsHolder }) {
        if (old) {
            // deleteLater acts only once control is back in the event loop; hiding takes the old
            // widgets out of view and out of the layout until then. The delay also lets a signal
            // handler of an old child finish before its widget goes.
            old->hide();
            old->deleteLater();
        }
    }
    m_contentHolder = new QWidget(m_content);
    m_contentLayout->addWidget(m_contentHolder);
    auto *contentLayout = new QVBoxLayout(m_contentHolder);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(16);
    m_actionsHolder = new QWidget(m_actions);
    m_actionsLayout->addWidget(m_actionsHolder);
    auto *actionsLayout = new QVBoxLayout(m_actionsHolder);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(8);
    // The order of these calls fixes the order of buttonTexts as well as the order on screen.
    contentLayout->addWidget(makeCard(m_contentHolder));
    contentLayout->addWidget(makeAttributesBox(m_contentHolder));
    // Takes up the spare height, so that a short card and the attributes stay at the top.
    contentLayout->addStretch(1);
    addActionBar(actionsLayout, m_actionsHolder);
}

// Returns a function to connect to a button instead of acting at once. The entry is copied now, so
// a click acts on the entry the button was made for, whatever m_item holds by then. The state is
// captured by reference and has to outlive the function.
std::function<void()> DownloadDetailDrawerView::perform(DownloadItemAction action) const
{
    return [&state = m_state, item = m_item, action] {
        DownloadItemBinding::perform(state, action, item, false);
    };
}

// Registers a button so that buttonTexts and button can find it; the label is otherwise known only
// to the paint function. Returns the button so that the call can stand inside addWidget.
PaintedButton *DownloadDetailDrawerView::keep(PaintedButton *button, const QString &text)
{
    button->setProperty("buttonText", text);
    m_buttons.append(button);
    return button;
}

// The preview card of the entry's kind, with its buttons.
QWidget *DownloadDetailDrawerView::makeCard(QWidget *parent)
{
    const DownloadDrawerCard card = DownloadItemActions::drawerCard(m_item);
    // Has to hold at least one text for each kind and two for an image, since they are read below
    // without a check.
    const QStringList texts = DownloadItemActions::drawerButtons(m_item);
    const QString subtitle = DownloadItemActions::drawerSubtitle(m_item);
    auto *cardColumn = new QWidget(parent);
    auto *cardLayout = new QVBoxLayout(cardColumn);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(10);
    // The kinds with a header look are tried first; what is left after text and image, folders and
    // binary files, goes to the file box.
    if (const auto header = headerLook(card))
        addPreviewCard(cardLayout, cardColumn, *header, card, texts.first(), subtitle);
    else if (card == DownloadDrawerCard::text)
        addTextCard(cardLayout, cardColumn, texts.first());
    else if (card == DownloadDrawerCard::image)
        addImageCard(cardLayout, cardColumn, texts);
    else
        addFileBoxCard(cardLayout, cardColumn, card, texts.first(), subtitle);
    return cardColumn;
}

void DownloadDetailDrawerView::addPreviewCard(QVBoxLayout *cardLayout, QWidget *cardColumn,
    const HeaderLook &look, DownloadDrawerCard card, const QString &text, const QString &subtitle)
{
    // Name, subtitle and icon are fetched once here and copied into the paint function, so
    // painting neither looks them up again nor depends on m_item.
    const QString name = FileEntryText::oneLineName(m_item.name);
    const QIcon fileIcon = FileIcons::icon(m_item.path(), false);
    cardLayout->addWidget(new Block(
        64,
        [look, name, subtitle, fileIcon](QPainter &painter, const QRectF &rect) {
            Painting::paintRoundedRect(
                painter, rect, 6, Painting::withOpacity(Theme::mutedSurface(), 0.6));
            // A square of 44 in a block 64 high leaves 10 above and below, the same as at the
            // left.
            const QRectF icon(rect.left() + 10, rect.center().y() - 22, 44, 44);
            if (look.symbol) {
                const QColor color = hex(look.color);
                Painting::paintRoundedRect(painter, icon, 6, Painting::withOpacity(color, 0.12));
                Painting::paintSymbol(painter,
                    QRectF(icon.center() - QPointF(10, 10), QSizeF(20, 20)),
                    QString::fromLatin1(look.symbol), color,
                    QLatin1String(look.symbol) == QLatin1String("curlybraces") ? QFont::Bold
                                                                               : QFont::Normal);
            } else {
                fileIcon.paint(&painter, icon.toRect());
            }
            const qreal left = icon.right() + 8;
            const QFont nameFont = Painting::font(12, QFont::Bold);
            const QFont subtitleFont = Painting::font(10);
            painter.setFont(nameFont);
            painter.setPen(Theme::textPrimary());
            // The text starts at 10 + 44 + 8 = 62, so a card 288 wide leaves 288 - 10 - 62 = 216
            // for the name and the subtitle.
            const qreal room = rect.right() - 10 - left;
            // The name ends at the middle and the subtitle starts 3 below it. In the 64 high block
            // they cover 15 to 32 and 35 to 49, a pair centred around the middle.
            painter.drawText(QRectF(left, rect.center().y() - 17, room, 17),
                Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(name, nameFont, room));
            painter.setFont(subtitleFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(left, rect.center().y() + 3, room, 14),
                Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(subtitle, subtitleFont, room));
        },
        cardColumn));
    // Only JSON shows a snippet between the header and the button. An empty one adds no box here,
    // whereas the text card says that the file is empty.
    if (card == DownloadDrawerCard::json) {
        if (m_isSnippetLoading)
            cardLayout->addWidget(spinnerArea(60, cardColumn));
        else if (!m_snippet.isEmpty())
            cardLayout->addWidget(snippetBox(m_snippet, 10.5, 2, 5, cardColumn));
    }
    PaintedButton *button = look.to
        ? gradientButton(
            QString::fromLatin1(look.buttonSymbol), text, look.from, look.to, cardColumn)
        : solidButton(QString::fromLatin1(look.buttonSymbol), text, look.from, cardColumn);
    // The tips are Chinese and need decoding as UTF-8; the symbol names are plain ASCII, for which
    // Latin-1 is enough.
    button->setToolTip(QString::fromUtf8(look.tooltip));
    connect(button, &QAbstractButton::clicked, this, perform(look.action));
    cardLayout->addWidget(keep(button, text));
}

// A text file: its first lines.
void DownloadDetailDrawerView::addTextCard(
    QVBoxLayout *cardLayout, QWidget *cardColumn, const QString &text)
{
    // Replaces the 10 set by makeCard, bringing the caption closer to the snippet.
    cardLayout->setSpacing(6);
    cardLayout->addWidget(new Block(
        16,
        [](QPainter &painter, const QRectF &rect) {
            painter.setFont(Painting::font(11, QFont::DemiBold));
            painter.setPen(Theme::textSecondary());
            painter.drawText(
                rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("文本内容速览"));
        },
        cardColumn));
    // The loading flag is tested first: before the file has been read an empty snippet says
    // nothing about its content, and the card would call the file empty.
    if (m_isSnippetLoading)
        cardLayout->addWidget(spinnerArea(80, cardColumn));
    else
        cardLayout->addWidget(
            snippetBox(m_snippet.isEmpty() ? QStringLiteral("（文件为空）") : m_snippet, 11, 3, 8,
                cardColumn));
    PaintedButton *button
        = accentButton(QStringLiteral("doc.text.magnifyingglass"), text, 12, 8, 5, cardColumn);
    connect(button, &QAbstractButton::clicked, this, perform(DownloadItemAction::previewText));
    cardLayout->addWidget(keep(button, text));
}

// An image: its thumbnail, with a menu, and the buttons to view and edit it.
void DownloadDetailDrawerView::addImageCard(
    QVBoxLayout *cardLayout, QWidget *cardColumn, const QStringList &texts)
{
    // The menu function is kept by the preview area and runs whenever the menu is asked for, so it
    // checks through this pointer that the drawer is still there.
    const QPointer<DownloadDetailDrawerView> self(this);
    const std::function<void()> previewImage = perform(DownloadItemAction::previewImage);
    const std::function<void()> editImage = perform(DownloadItemAction::editImage);
    const std::function<void()> reveal = perform(DownloadItemAction::reveal);
    auto *area = new ImagePreviewArea(
        m_thumbnail, previewImage,
        [self, previewImage, editImage, reveal](QMenu &menu) {
            if (!self)
                return;
            // With the drawer as the receiver the connection ends when the drawer does. The
            // functions for edit, preview and reveal carry their own copy of the entry and need
            // nothing else from it.
            QObject::connect(
                menu.addAction(menuIcon(menu, QStringLiteral("pencil.tip.crop.circle")),
                    QStringLiteral("编辑图片")),
                &QAction::triggered, self, editImage);
            menu.addSeparator();
            QObject::connect(
                menu.addAction(menuIcon(menu, QStringLiteral("arrow.up.left.and.arrow.down.right")),
                    QStringLiteral("大图全屏预览")),
                &QAction::triggered, self, previewImage);
            QObject::connect(menu.addAction(menuIcon(menu, QStringLiteral("folder")),
                                 QStringLiteral("在文件管理器中显示")),
                &QAction::triggered, self, reveal);
            // Copying the path calls a method of the drawer, so it tests the pointer once more
            // when the action fires.
            QObject::connect(
                menu.addAction(menuIcon(menu, QStringLiteral("link")), QStringLiteral("复制路径")),
                &QAction::triggered, self, [self] {
                    if (self)
                        self->copyPath();
                });
        },
        cardColumn);
    cardLayout->addWidget(area);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The first text belongs to the preview button and the second to the edit button, so the order
    // given by drawerButtons matters.
    PaintedButton *preview = secondaryButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
        texts.at(0), 11, QFont::DemiBold, cardColumn);
    connect(preview, &QAbstractButton::clicked, this, perform(DownloadItemAction::previewImage));
    PaintedButton *edit
        = accentButton(QStringLiteral("pencil.tip.crop.circle"), texts.at(1), 11, 7, 4, cardColumn);
    connect(edit, &QAbstractButton::clicked, this, perform(DownloadItemAction::editImage));
    row->addWidget(keep(preview, texts.at(0)));
    row->addWidget(keep(edit, texts.at(1)));
    cardLayout->addLayout(row);
}

// Folder and binary: the file's icon, a line and a button on a muted box.
void DownloadDetailDrawerView::addFileBoxCard(QVBoxLayout *cardLayout, QWidget *cardColumn,
    DownloadDrawerCard card, const QString &text, const QString &subtitle)
{
    const bool folder = card == DownloadDrawerCard::folder;
    auto *box
        = new Box([] { return Painting::withOpacity(Theme::mutedSurface(), 0.5); }, 8, cardColumn);
    auto *boxLayout = new QVBoxLayout(box);
    // A folder's button spans the box and needs margins of 14 all round. The binary button keeps
    // its own width in the centre, so that box has margins only above and below.
    boxLayout->setContentsMargins(
        folder ? 14 : 0, folder ? 14 : 16, folder ? 14 : 0, folder ? 14 : 16);
    boxLayout->setSpacing(folder ? 12 : 10);
    const QIcon icon = FileIcons::icon(m_item.path(), m_item.isDirectory);
    boxLayout->addWidget(new Block(
        56,
        [icon](QPainter &painter, const QRectF &rect) {
            icon.paint(&painter, QRectF(rect.center().x() - 28, rect.top(), 56, 56).toRect());
        },
        box));
    boxLayout->addWidget(new Block(
        16,
        [subtitle](QPainter &painter, const QRectF &rect) {
            painter.setFont(Painting::font(11, QFont::DemiBold));
            painter.setPen(Theme::textSecondary());
            painter.drawText(rect, Qt::AlignCenter, subtitle);
        },
        box));
    PaintedButton *button = nullptr;
    if (folder) {
        button = solidButton(QStringLiteral("arrow.right.circle.fill"), text, "0288D1", box);
        button->setToolTip(QStringLiteral("在应用内深入浏览该文件夹内容"));
        connect(button, &QAbstractButton::clicked, this, perform(DownloadItemAction::enterFolder));
        boxLayout->addWidget(keep(button, text));
    } else {
        button = labelButton(
            QStringLiteral("memorychip"), text, Painting::font(11, QFont::DemiBold), 5, 6,
            [] { return Theme::accent(); },
            solidFill([] { return Painting::withOpacity(Theme::accent(), 0.12); }), box);
        // Undoes the expanding policy from labelButton; without this the button would not keep its
        // own width under the centred alignment below.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setToolTip(QStringLiteral("以十六进制/二进制格式分析此文件内容"));
        connect(
            button, &QAbstractButton::clicked, this, perform(DownloadItemAction::previewBinary));
        boxLayout->addWidget(keep(button, text), 0, Qt::AlignHCenter);
    }
    cardLayout->addWidget(box);
}

// The attributes and the path.
QWidget *DownloadDetailDrawerView::makeAttributesBox(QWidget *parent)
{
    auto *attributesBox = new Box([] { return Theme::contentBackground(); }, 8, parent);
    auto *attributesLayout = new QVBoxLayout(attributesBox);
    attributesLayout->setContentsMargins(12, 12, 12, 12);
    attributesLayout->setSpacing(10);
    // One painted row per pair. The label is drawn at the left and the value is set against the
    // right edge.
    for (const auto &[label, value] : attributes()) {
        attributesLayout->addWidget(new Block(
            15,
            [label, value](QPainter &painter, const QRectF &rect) {
                const QFont labelFont = Painting::font(11);
                const QFont valueFont = Painting::font(11, QFont::Medium);
                painter.setFont(labelFont);
                painter.setPen(Theme::textSecondary());
                painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, label);
                // The value gets what the label and a gap of 12 leave: in a row 264 wide, a label
                // of 44 leaves 208, and a longer value, such as a long file name, is cut to fit.
                const qreal labelWidth = Painting::textSize(label, labelFont).width() + 12;
                painter.setFont(valueFont);
                painter.setPen(Theme::textPrimary());
                painter.drawText(rect.adjusted(labelWidth, 0, 0, 0),
                    Qt::AlignRight | Qt::AlignVCenter,
                    Painting::elided(value, valueFont, rect.width() - labelWidth));
            },
            attributesBox));
    }
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new Block(
                           15,
                           [](QPainter &painter, const QRectF &rect) {
                               painter.setFont(Painting::font(11));
                               painter.setPen(Theme::textSecondary());
                               painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                                   QStringLiteral("存放路径"));
                           },
                           attributesBox),
        1);
    PaintedButton *copy = PaintedButton::forCapsule(
        [] {
            return Painting::textCapsule(
                QStringLiteral("复制路径"), Painting::font(10, QFont::Medium), Theme::accent());
        },
        attributesBox);
    connect(copy, &QAbstractButton::clicked, this, &DownloadDetailDrawerView::copyPath);
    // The text is given again because keep cannot read it from the capsule; it has to match the
    // painted one for button to find it by what the user sees.
    pathRow->addWidget(keep(copy, QStringLiteral("复制路径")));
    attributesLayout->addLayout(pathRow);
    const QString path = m_item.path();
    // The block is 40 high and the padding of 6 leaves 28 for the two lines. The path is wrapped
    // while painting because the real width is known only then.
    attributesLayout->addWidget(new Block(
        40,
        [path](QPainter &painter, const QRectF &rect) {
            Painting::paintRoundedRect(
                painter, rect, 4, Painting::withOpacity(Theme::mutedSurface(), 0.6));
            const QFont font = Fonts::monospaced(10);
            painter.setFont(font);
            painter.setPen(Theme::textTertiary());
            const QRectF text = rect.adjusted(6, 6, -6, -6);
            // Two lines at most: the path cut in the middle when longer.
            const QFontMetricsF metrics(font);
            // Asks for one line more than is shown: a third line is the sign that the path does
            // not fit in two.
            const QStringList lines = wrappedLines(path, font, text.width(), 3);
            if (lines.size() <= 2) {
                painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
            } else {
                // Elided to the width of both lines less two average characters, as slack for the
                // space that wrapping leaves at the end of a line. With a width of 252 and
                // characters of 6 that is 504 - 12 = 492.
                const QString first = metrics.elidedText(
                    path, Qt::ElideMiddle, text.width() * 2 - metrics.averageCharWidth() * 2);
                // Wrapped again because the elided path is one long line; the limit of 2 drops
                // whatever would still run over.
                const QStringList cut = wrappedLines(first, font, text.width(), 2);
                painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, cut.join(QLatin1Char('\n')));
            }
        },
        attributesBox));
    return attributesBox;
}

// Open, the file manager, the binary view and the trash.
void DownloadDetailDrawerView::addActionBar(QVBoxLayout *actionsLayout, QWidget *actions)
{
    // Open and the file manager share a row, and each further button gets a row of its own.
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    PaintedButton *open = secondaryButton(
        QStringLiteral("arrow.up.forward.app"), QStringLiteral("打开"), 12, QFont::Medium, actions);
    connect(open, &QAbstractButton::clicked, this, perform(DownloadItemAction::open));
    PaintedButton *reveal = secondaryButton(
        QStringLiteral("folder"), QStringLiteral("文件管理器定位"), 12, QFont::Medium, actions);
    connect(reveal, &QAbstractButton::clicked, this, perform(DownloadItemAction::reveal));
    first->addWidget(keep(open, QStringLiteral("打开")));
    first->addWidget(keep(reveal, QStringLiteral("文件管理器定位")));
    actionsLayout->addLayout(first);
    // A folder has no bytes of its own to show, so it gets no button for the binary view.
    if (!m_item.isDirectory) {
        PaintedButton *binary = labelButton(
            QStringLiteral("memorychip"), QStringLiteral("查看二进制 (Hex)"),
            Painting::font(11, QFont::Medium), 4, 6, [] { return Theme::textPrimary(); },
            solidFill([] { return Painting::withOpacity(Theme::mutedSurface(), 0.8); }), actions);
        connect(
            binary, &QAbstractButton::clicked, this, perform(DownloadItemAction::previewBinary));
        actionsLayout->addWidget(keep(binary, QStringLiteral("查看二进制 (Hex)")));
    }
    // Drawn without a background: labelButton calls the fill without a check, so an empty function
    // body is passed instead of no function.
    PaintedButton *trash = labelButton(
        QStringLiteral("trash"), QStringLiteral("移至回收站"), Painting::font(11), 4, 5,
        [] { return Painting::withOpacity(DownloadsLook::systemRed(), 0.85); },
        [](QPainter &, const QRectF &) {}, actions);
    connect(trash, &QAbstractButton::clicked, this, perform(DownloadItemAction::trash));
    actionsLayout->addWidget(keep(trash, QStringLiteral("移至回收站")));
}

void DownloadDetailDrawerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background goes first and the line over it, in the single column of pixels that the
    // layout's left margin keeps free.
    painter.fillRect(rect(), Theme::cardBackground());
    painter.fillRect(QRectF(0, 0, 1, height()), Theme::border());
}
