/*
 * Builds a sheet that shows one table cell: a strip describing its origin, a row of tools, the
 * value itself or a NULL panel, and a footer. The constructor derives m_detail from the cell's
 * value, and the build methods create only the widgets that this detail calls for, so later code
 * tests the stored pointers before using them. A click on the mode switch goes through
 * setViewMode() to showContent(), which reloads the text and refreshes the counts. Copying fills
 * the clipboard and runs a timed, animated change of the copy button, driven by m_isCopied and
 * m_copiedSpring.
 */
#include "core/ui/UniversalCellDetailSheet.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableStyle.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Longer than the colour spring, so the button settles before it turns back: 550 ms of change,
// then about 1250 ms in the copied look.
constexpr int kCopiedMs = 1800;
constexpr int kCopySpringMs = 550;

// Mixes channel by channel in RGB, alpha included: from an opaque colour to one with alpha 0.4, an
// amount of 0.5 gives alpha 0.7. The amount must lie within 0 to 1, because it is not clamped here
// and QColor::fromRgbF() expects channels in that range.
QColor blend(const QColor &from, const QColor &to, qreal amount)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    auto mix = [amount](float x, float y) { return x + (y - x) * float(amount); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
        mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}
constexpr int kStripPaddingH = 20;
// Added between the lines by the rich text editor only; see ValueFrame::setText().
constexpr qreal kLineSpacing = 3;
constexpr qreal kValuePadding = 14;

// The capsule is made inside a function, so the theme colour is looked up when the function runs
// instead of being fixed when the label is created.
UniversalTableCapsuleLabel *separator(QWidget *parent)
{
    return new UniversalTableCapsuleLabel(
        [] {
            return Painting::textCapsule(
                QStringLiteral("·"), Painting::font(13), Theme::textTertiary());
        },
        parent);
}

// A strip with a translucent fill over the card.
class Strip final : public QWidget
{
public:
    // The fill is a function, called at each paint, so a repaint is enough to pick up a new theme.
    // It must not be empty: calling an empty std::function throws.
    Strip(std::function<QColor()> fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
    {
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_fill()); }

private:
    std::function<QColor()> m_fill;
};

// The two segments "格式化 JSON" and "原始文本 (Raw)"; the selected one is a raised chip. A click
// selects its mode (also the selected one) with a short cross-fade.
class ModeSwitch final : public QWidget
{
public:
    // A click does not change the switch by itself. It reports the mode through onSelect, and the
    // owner answers with setMode(), which keeps the owner's mode and the drawn one the same.
    ModeSwitch(
        CellDetailViewMode mode, std::function<void(CellDetailViewMode)> onSelect, QWidget *parent)
        : QWidget(parent)
        , m_mode(mode)
        , m_onSelect(std::move(onSelect))
    {
        setObjectName(QStringLiteral("detailModeSwitch"));
        setCursor(Qt::ArrowCursor);
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(100);
        m_fade->setEasingCurve(QEasingCurve::InOutQuad);
        m_fade->setStartValue(0.0);
        m_fade->setEndValue(1.0);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
        Painting::repaintOnThemeChange(this);
    }

    // Remembers the mode being left, since paintEvent() needs both ends of the cross-fade. Setting
    // the current mode again leaves a running fade alone.
    void setMode(CellDetailViewMode mode)
    {
        if (mode != m_mode) {
            m_previous = m_mode;
            m_mode = mode;
            m_fade->stop();
            m_fade->start();
        }
        update();
    }

    // Segments are laid out left to right with 2 units around and between them. With widths of 80
    // and 90 the first starts at 2 and the second at 2 + 80 + 2 = 84; sizeHint() then asks for 84
    // + 90 + 2 = 176.
    QRectF segmentRect(int index) const
    {
        qreal x = 2;
        for (int i = 0; i < index; ++i)
            x += segmentSize(i).width() + 2;
        const QSizeF size = segmentSize(index);
        return QRectF(x, 2, size.width(), size.height());
    }

    QSize sizeHint() const override
    {
        const QRectF last = segmentRect(1);
        return QSize(int(std::ceil(last.right() + 2)), int(std::ceil(last.bottom() + 2)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
        // Outside a fade the progress counts as 1, so the selected chip is at full strength from
        // the first paint, and the initial value of m_previous has no visible effect.
        const qreal progress = m_fade->state() == QAbstractAnimation::Running
            ? m_fade->currentValue().toReal()
            : 1.0;
        for (int i = 0; i < 2; ++i) {
            const auto mode = modeAt(i);
            const bool selected = mode == m_mode;
            // The two chips' strengths add up to 1 during a fade: at progress 0.3 the new one is
            // drawn at 0.3 and the old one at 0.7. The selected mode is tested first, so it takes
            // the rising value even if it equals m_previous.
            const qreal strength
                = selected ? progress : (mode == m_previous ? 1.0 - progress : 0.0);
            const QRectF segment = segmentRect(i);
            if (strength > 0) {
                painter.save();
                painter.setOpacity(strength);
                Painting::paintRoundedRect(painter, segment, 4, Theme::cardBackground(), QColor(),
                    0, { Painting::withOpacity(QColor(Qt::black), 0.05), 1, QPointF(0, 1) });
                painter.restore();
            }
            painter.setFont(segmentFont(selected));
            painter.setPen(selected ? Theme::textPrimary() : Theme::textSecondary());
            painter.drawText(segment, Qt::AlignCenter, EnumText::label(mode));
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The place of release decides. A release in the margin or in the gap between the segments
        // matches neither rectangle and selects nothing.
        for (int i = 0; i < 2; ++i) {
            if (segmentRect(i).contains(event->position())) {
                m_onSelect(modeAt(i));
                return;
            }
        }
    }

private:
    static CellDetailViewMode modeAt(int index)
    {
        return index == 0 ? CellDetailViewMode::formatted : CellDetailViewMode::raw;
    }
    static QFont segmentFont(bool selected)
    {
        return Painting::font(11, selected ? QFont::DemiBold : QFont::Normal);
    }
    QSizeF segmentSize(int index) const
    {
        // Sized for the heavier weight, so selecting does not shift the segments.
        const QSizeF text = Painting::textSize(EnumText::label(modeAt(index)), segmentFont(true));
        return QSizeF(std::ceil(text.width()) + 16, std::ceil(text.height()) + 8);
    }

    CellDetailViewMode m_mode;
    CellDetailViewMode m_previous = CellDetailViewMode::raw;
    std::function<void(CellDetailViewMode)> m_onSelect;
    QVariantAnimation *m_fade = nullptr;
};

// The empty panel of a NULL cell.
class NullPanel final : public QWidget
{
public:
    NullPanel(const QString &notice, QWidget *parent)
        : QWidget(parent)
        , m_notice(notice)
    {
        setObjectName(QStringLiteral("nullValuePanel"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Painting::withOpacity(Theme::panelBackground(), 0.3));
        constexpr qreal symbol = 32;
        const QFont font = Painting::font(13, QFont::Medium);
        const QString &text = m_notice;
        const qreal textHeight = Painting::textSize(text, font).height();
        // Centres symbol, gap and text as one group. In a panel 300 high with text 16 high, the
        // group takes 32 + 10 + 16 = 58, so the symbol starts at 121 and the text at 163.
        qreal y = (height() - (symbol + 10 + textHeight)) / 2;
        Painting::paintSymbol(painter, QRectF((width() - symbol) / 2, y, symbol, symbol),
            QStringLiteral("slash.circle"), Theme::textTertiary());
        y += symbol + 10;
        painter.setFont(font);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(0, y, width(), textHeight), Qt::AlignCenter, text);
    }

private:
    QString m_notice;
};

// Texts up to this length go to a rich text editor, which honours the extra line spacing;
// longer ones to the plain text editor, which lays out megabytes quickly but without it.
constexpr qsizetype kSpacedTextLimit = 200000;

// A template because QTextEdit and QPlainTextEdit offer these setters under the same names, while
// their common base, QAbstractScrollArea, lacks the text-related ones.
template<typename Editor> void configureEditor(Editor *editor)
{
    // setReadOnly() resets the interaction flags, so it has to come before the line that adds
    // selection by keyboard.
    editor->setReadOnly(true);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setFont(UniversalTableStyle::monospaced(12));
    editor->document()->setDocumentMargin(kValuePadding);
    editor->viewport()->setAutoFillBackground(false);
    editor->setAutoFillBackground(false);
}

// The read-only, selectable value text: no wrapping, scrolling both ways, on a translucent
// panel with a hairline outline.
class ValueFrame final : public QWidget
{
public:
    // Chooses the editor once, for the lifetime of the frame, and sets exactly one of m_rich and
    // m_plain. The caller therefore passes the length of the longest text the frame will hold, not
    // just the first: 200000 still gets the rich editor, 200001 the plain one.
    ValueFrame(qsizetype longestText, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("cellValueView"));
        auto *layout = new QVBoxLayout(this);
        // Leaves a rim one unit wide around the editor, where the hairline outline painted by this
        // widget stays visible.
        layout->setContentsMargins(1, 1, 1, 1);
        if (longestText <= kSpacedTextLimit) {
            m_rich = new QTextEdit(this);
            configureEditor(m_rich);
            m_rich->setLineWrapMode(QTextEdit::NoWrap);
            m_rich->setAcceptRichText(false);
            m_editor = m_rich;
        } else {
            m_plain = new QPlainTextEdit(this);
            configureEditor(m_plain);
            m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
            m_editor = m_plain;
        }
        layout->addWidget(m_editor);
        TextFieldLook::follow(m_editor, [] { return Theme::codeText(); });
        Painting::repaintOnThemeChange(this);
    }

    QString text() const { return m_rich ? m_rich->toPlainText() : m_plain->toPlainText(); }

    void setText(const QString &text)
    {
        if (m_plain) {
            m_plain->setPlainText(text);
            m_plain->moveCursor(QTextCursor::Start);
            return;
        }
        m_rich->setPlainText(text);
        // The spacing belongs to the text blocks, and setPlainText() has just replaced those, so
        // it is merged into the whole document again after each new text.
        QTextCursor cursor(m_rich->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(kLineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.mergeBlockFormat(format);
        // Back to the first character, so that a new text is shown from its beginning.
        m_rich->moveCursor(QTextCursor::Start);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        const QColor border = Theme::border();
        painter.fillRect(r, Painting::withOpacity(Theme::contentBackground(), 0.85));
        // QRectF edges are the true ones, at y plus height, so the lower and right lines are
        // placed half a unit inside: at 99.5 in a frame 100 high.
        UniversalTableStyle::horizontalLine(painter, r.left(), r.right(), r.top(), 0.5, border);
        UniversalTableStyle::horizontalLine(
            painter, r.left(), r.right(), r.bottom() - 0.5, 0.5, border);
        UniversalTableStyle::verticalLine(painter, r.left(), r.top(), r.bottom(), 0.5, border);
        UniversalTableStyle::verticalLine(
            painter, r.right() - 0.5, r.top(), r.bottom(), 0.5, border);
    }

private:
    QTextEdit *m_rich = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QAbstractScrollArea *m_editor = nullptr;
};

// "关闭": the prominent accent button of the footer.
class ProminentButton final : public QAbstractButton
{
public:
    ProminentButton(const QString &title, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(title);
        setFont(Painting::font(13, QFont::Medium));
        // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse()
        // shade in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        Painting::repaintOnThemeChange(this);
    }

    // Adds 28 to the rounded-up text width, but stays at least 72 wide: a text of 26.4 gives 27 +
    // 28 = 55 and so 72, while one of 60 gives 88.
    QSize sizeHint() const override
    {
        const qreal textWidth = Painting::textSize(text(), font()).width();
        return QSize(std::max(72, int(std::ceil(textWidth)) + 28), 28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::accent();
        // Pressed is tested first because the pointer is normally over the button during a press
        // too. The text colour is then derived from the resulting shade, not from the plain
        // accent.
        if (isDown())
            fill = fill.darker(115);
        else if (underMouse())
            fill = fill.lighter(108);
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, fill,
            QColor(), 0, { Painting::withOpacity(QColor(Qt::black), 0.06), 1, QPointF(0, 0.5) });
        painter.setFont(font());
        painter.setPen(Painting::textColorOn(fill));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

// The cast relies on buildContent() storing nothing but a ValueFrame in m_valueView. A NULL cell
// has no such view and gives an empty string.
QString UniversalCellDetailSheet::shownText() const
{
    return m_valueView ? static_cast<ValueFrame *>(m_valueView)->text() : QString();
}

// Starts from the default texts and replaces only what differs. The localized row number adds the
// locale's digit grouping, so row 1234 reads 1,234 in an English locale.
UniversalCellDetailSheet::Texts UniversalCellDetailSheet::Texts::databaseBrowser()
{
    Texts texts;
    texts.title = QStringLiteral("数据单元格详情");
    texts.nullNotice = QStringLiteral("当前单元格字段存储为 NULL (空值)");
    texts.localizedRowNumber = true;
    return texts;
}

UniversalCellDetailSheet::UniversalCellDetailSheet(const UniversalCellDetailInfo &cellInfo,
    std::function<void(const QString &)> onShowToast, QWidget *parent)
    : UniversalCellDetailSheet(cellInfo, std::move(onShowToast), Texts(), parent)
{ }

// The base class is constructed before the members, so the title has to come from the texts
// argument; m_texts does not exist yet at that point. The build methods run in the body because
// they read m_cellInfo, m_texts and m_detail.
UniversalCellDetailSheet::UniversalCellDetailSheet(const UniversalCellDetailInfo &cellInfo,
    std::function<void(const QString &)> onShowToast, const Texts &texts, QWidget *parent)
    : SheetModalTemplate(
        { texts.title, QStringLiteral("doc.text.magnifyingglass"), 660, 540, false, 0 }, parent)
    , m_cellInfo(cellInfo)
    , m_texts(texts)
    , m_onShowToast(std::move(onShowToast))
    , m_detail(cellInfo.value)
{
    setContent(buildContent());
    setFooter(buildFooter());
}

// The tool row is built before the value view, so the counts label already exists when
// showContent() runs at the end. For a NULL cell the method returns early: m_valueView stays
// unset, and the panel takes the stretch that the value would have had.
QWidget *UniversalCellDetailSheet::buildContent()
{
    auto *content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeaderStrip(content));
    layout->addWidget(new Strip([] { return Theme::border(); }, content));
    // Index 1 is the divider only because it is the second widget added; putting something before
    // it would give that widget the height of 1 instead.
    layout->itemAt(1)->widget()->setFixedHeight(1);
    layout->addWidget(buildToolRow(content));

    if (!m_detail.hasValue()) {
        layout->addWidget(new NullPanel(m_texts.nullNotice, content), 1);
        return content;
    }
    auto *holder = new QWidget(content);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(kStripPaddingH, 0, kStripPaddingH, 14);
    // Both modes share one editor, so the longer of the two texts decides. A value of 150000
    // characters whose formatted text has 260000 needs the plain editor even though the raw text
    // alone would fit the rich one.
    const qsizetype longest = std::max(m_detail.value()->size(), m_detail.formattedText().size());
    auto *view = new ValueFrame(longest, holder);
    m_valueView = view;
    holderLayout->addWidget(view);
    layout->addWidget(holder, 1);
    showContent();
    return content;
}

// Lays out, from the left, table name, column name with its type, and row number, with the kind
// badge pushed to the right end by the stretch. The capsule functions capture copies of the names,
// the number and the kind, so they do not depend on the sheet's members.
QWidget *UniversalCellDetailSheet::buildHeaderStrip(QWidget *parent)
{
    auto *strip
        = new Strip([] { return Painting::withOpacity(Theme::panelBackground(), 0.6); }, parent);
    strip->setObjectName(QStringLiteral("detailHeaderStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(kStripPaddingH, 10, kStripPaddingH, 10);
    row->setSpacing(12);

    auto *table = new UniversalTableCapsuleLabel(
        [name = m_cellInfo.tableName] {
            Painting::Capsule capsule = Painting::textCapsule(
                name, Painting::font(12, QFont::DemiBold), Theme::textPrimary());
            capsule.symbol = QStringLiteral("tablecells");
            capsule.symbolSize = 11;
            capsule.symbolColor = Theme::textTertiary();
            capsule.spacing = 5;
            return capsule;
        },
        strip);
    table->setObjectName(QStringLiteral("detailTableName"));
    table->setToolTip(m_cellInfo.tableName);
    row->addWidget(table);
    row->addWidget(separator(strip));

    auto *column = new QWidget(strip);
    auto *columnRow = new QHBoxLayout(column);
    columnRow->setContentsMargins(0, 0, 0, 0);
    columnRow->setSpacing(5);
    auto *columnName = new UniversalTableCapsuleLabel(
        [name = m_cellInfo.columnName] {
            Painting::Capsule capsule = Painting::textCapsule(
                name, UniversalTableStyle::monospaced(12, QFont::Bold), Theme::textPrimary());
            capsule.symbol = QStringLiteral("number.square");
            capsule.symbolSize = 11;
            capsule.symbolColor = Theme::accent();
            capsule.spacing = 5;
            return capsule;
        },
        column);
    columnName->setObjectName(QStringLiteral("detailColumnName"));
    columnName->setToolTip(m_cellInfo.columnName);
    columnRow->addWidget(columnName);
    // Tests for a missing type before reading it, and skips an empty one too, which would leave a
    // tag with a fill but no text.
    if (m_cellInfo.columnType && !m_cellInfo.columnType->isEmpty()) {
        m_typeTag = new UniversalTableCapsuleLabel(
            [type = *m_cellInfo.columnType] {
                Painting::Capsule capsule = Painting::textCapsule(type,
                    UniversalTableStyle::monospaced(10, QFont::Medium), Theme::textSecondary());
                capsule.padding = QMarginsF(4, 1, 4, 1);
                capsule.fill = Theme::mutedSurface();
                capsule.radius = 3;
                return capsule;
            },
            column);
        m_typeTag->setObjectName(QStringLiteral("detailColumnType"));
        columnRow->addWidget(m_typeTag);
    }
    row->addWidget(column);
    row->addWidget(separator(strip));

    auto *rowLabel = new UniversalTableCapsuleLabel(
        [number = m_cellInfo.rowIndex, localized = m_texts.localizedRowNumber] {
            return Painting::textCapsule(
                QStringLiteral("第 %1 行记录")
                    .arg(localized ? QLocale().toString(number) : QString::number(number)),
                Painting::font(11), Theme::textSecondary());
        },
        strip);
    rowLabel->setObjectName(QStringLiteral("detailRowNumber"));
    row->addWidget(rowLabel);
    row->addStretch(1);

    m_badge = new UniversalTableCapsuleLabel(
        [kind = m_detail.kind()] {
            Painting::Capsule capsule;
            capsule.radius = 4;
            switch (kind) {
            case CellDetail::Kind::null:
                capsule = Painting::textCapsule(QStringLiteral("NULL 空值"),
                    UniversalTableStyle::monospaced(11, QFont::Medium), Theme::textTertiary());
                capsule.padding = QMarginsF(6, 2, 6, 2);
                capsule.fill = Theme::mutedSurface();
                break;
            case CellDetail::Kind::json:
                capsule = Painting::textCapsule(QStringLiteral("JSON 数据 (已自动美化)"),
                    Painting::font(11, QFont::DemiBold), Theme::success());
                capsule.symbol = QStringLiteral("curlybraces");
                capsule.symbolSize = 10;
                capsule.symbolWeight = QFont::Bold;
                capsule.spacing = 4;
                capsule.padding = QMarginsF(7, 2.5, 7, 2.5);
                capsule.fill = Painting::withOpacity(Theme::success(), 0.12);
                break;
            case CellDetail::Kind::plainText:
                capsule = Painting::textCapsule(
                    QStringLiteral("纯文本"), Painting::font(11), Theme::textTertiary());
                capsule.padding = QMarginsF(6, 2, 6, 2);
                capsule.fill = Theme::mutedSurface();
                break;
            }
            // Set after the switch because its cases assign a whole new capsule, which replaces a
            // radius set earlier.
            capsule.radius = 4;
            return capsule;
        },
        strip);
    m_badge->setObjectName(QStringLiteral("detailKindBadge"));
    m_badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_badge);
    return strip;
}

// The mode switch appears for JSON only, the counts and the copy button for a cell with a value. A
// NULL cell gets an empty row, and m_modeSwitch, m_counts and m_copy are not assigned.
QWidget *UniversalCellDetailSheet::buildToolRow(QWidget *parent)
{
    auto *strip = new Strip([] { return Theme::cardBackground(); }, parent);
    strip->setObjectName(QStringLiteral("detailToolRow"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(kStripPaddingH, 8, kStripPaddingH, 8);
    row->setSpacing(12);
    if (m_detail.isJSON()) {
        m_modeSwitch = new ModeSwitch(
            m_viewMode, [this](DetailViewMode mode) { setViewMode(mode); }, strip);
        row->addWidget(m_modeSwitch);
    }
    if (m_detail.hasValue()) {
        // This function reads m_viewMode through the sheet instead of a captured copy, so the
        // label follows the mode, provided it is refreshed after a change, as showContent() does.
        m_counts = new UniversalTableCapsuleLabel(
            [this] {
                return Painting::textCapsule(m_detail.countsText(m_viewMode),
                    UniversalTableStyle::monospaced(11), Theme::textTertiary());
            },
            strip);
        m_counts->setObjectName(QStringLiteral("detailCounts"));
        row->addWidget(m_counts);
    }
    row->addStretch(1);
    if (m_detail.hasValue()) {
        // Symbol and text switch at once with m_isCopied, while text colour and border glide
        // between their two looks by copiedAmount(). The second argument of the function is not
        // used here.
        m_copy = new UniversalTableCapsuleButton(
            [this](bool pressed, bool) {
                Painting::Capsule capsule;
                capsule.symbol
                    = m_isCopied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
                capsule.symbolSize = 11;
                capsule.spacing = 4;
                capsule.text
                    = m_isCopied ? QStringLiteral("已复制全文") : QStringLiteral("复制当前内容");
                capsule.font = Painting::font(11, QFont::Medium);
                const qreal amount = copiedAmount();
                capsule.textColor = blend(Theme::textSecondary(), Theme::success(), amount);
                capsule.padding = QMarginsF(9, 4.5, 9, 4.5);
                capsule.fill = pressed ? Theme::mutedSurface() : Theme::cardBackground();
                capsule.border
                    = blend(Theme::border(), Painting::withOpacity(Theme::success(), 0.4), amount);
                capsule.borderWidth = 1;
                capsule.radius = 5;
                return capsule;
            },
            strip);
        m_copy->setObjectName(QStringLiteral("detailCopyButton"));
        connect(m_copy, &QAbstractButton::clicked, this, [this] { copyCurrentContent(); });
        row->addWidget(m_copy);
    }
    return strip;
}

// The hint speaks of formatted JSON, so other kinds leave that side empty; the stretch keeps the
// close button at the right in both cases. Closing goes through reject().
QWidget *UniversalCellDetailSheet::buildFooter()
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_detail.isJSON()) {
        m_hint = new UniversalTableCapsuleLabel(
            [] {
                return Painting::textCapsule(
                    QStringLiteral("💡 提示：双击单元格已自动格式化 JSON，支持在上方切换原始视图。"),
                    Painting::font(11), Theme::textTertiary());
            },
            footer);
        m_hint->setObjectName(QStringLiteral("detailFooterHint"));
        row->addWidget(m_hint);
    }
    row->addStretch(1);
    auto *close = new ProminentButton(QStringLiteral("关闭"), footer);
    close->setObjectName(QStringLiteral("detailCloseButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    m_close = close;
    row->addWidget(close);
    return footer;
}

void UniversalCellDetailSheet::setViewMode(DetailViewMode mode)
{
    // Written also when it is already selected; nothing else changes then.
    const bool changed = mode != m_viewMode;
    // Written before showContent(), because the counts label reads the mode when it is refreshed.
    m_viewMode = mode;
    if (m_modeSwitch)
        static_cast<ModeSwitch *>(m_modeSwitch)->setMode(mode);
    if (changed)
        showContent();
}

// Brings the value view and the counts in line with the current mode. It serves both the first
// fill and later mode changes, and skips whichever widget a NULL cell did not get.
void UniversalCellDetailSheet::showContent()
{
    if (m_valueView)
        static_cast<ValueFrame *>(m_valueView)->setText(currentContent());
    if (m_counts)
        m_counts->refresh();
}

// Does nothing for a NULL cell. Otherwise it copies the text of the current mode, so formatted
// JSON is copied formatted. The toast callback is optional and is called only if one was given.
void UniversalCellDetailSheet::copyCurrentContent()
{
    if (!m_detail.hasValue())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(currentContent());
    setCopied(true);
    if (m_onShowToast)
        m_onShowToast(QStringLiteral("已复制单元格数据至剪贴板"));
    // Every copy schedules its own reset, so the first pending one ends the copied state.
    QTimer::singleShot(kCopiedMs, this, [this] { setCopied(false); });
}

// A critically damped spring: it rises without overshooting, so the colour amount stays within 0
// to 1. Unscaled it would reach only about 0.986 at the end and then jump to 1; dividing by that
// value closes the gap. Halfway, 0.821 / 0.986 gives about 0.83. It is static because
// QEasingCurve::setCustomType() takes a plain function pointer.
qreal UniversalCellDetailSheet::copySpring(qreal progress)
{
    // x(t) = 1 - (1 + wt) e^(-wt) with w t = 2 pi at the end, scaled to end at exactly 1.
    auto spring = [](qreal p) {
        const qreal wt = 2 * M_PI * p;
        return 1 - (1 + wt) * std::exp(-wt);
    };
    return spring(progress) / spring(1);
}

// During the spring this is its current value, otherwise the end that m_isCopied stands for. The
// button therefore has a correct amount before the first copy too, when no animation exists yet.
qreal UniversalCellDetailSheet::copiedAmount() const
{
    if (m_copiedSpring && m_copiedSpring->state() == QAbstractAnimation::Running)
        return m_copiedSpring->currentValue().toReal();
    return m_isCopied ? 1 : 0;
}

void UniversalCellDetailSheet::setCopied(bool copied)
{
    // Read before m_isCopied changes and before the spring is stopped, since both feed
    // copiedAmount(). A reset that arrives while the spring is at 0.6 then runs from 0.6 down to 0
    // instead of jumping to 1 first.
    const qreal from = copiedAmount();
    const bool changed = copied != m_isCopied;
    m_isCopied = copied;
    if (!m_copy)
        return;
    // Copying again while still in the copied look does not restart the spring; the button just
    // stays as it is.
    if (changed) {
        // Created at the first change and reused afterwards, with only its ends reset. The button
        // is the connection's context, so updates stop if it is destroyed before the sheet.
        if (!m_copiedSpring) {
            m_copiedSpring = new QVariantAnimation(this);
            m_copiedSpring->setDuration(kCopySpringMs);
            QEasingCurve curve;
            curve.setCustomType(&UniversalCellDetailSheet::copySpring);
            m_copiedSpring->setEasingCurve(curve);
            connect(m_copiedSpring, &QVariantAnimation::valueChanged, m_copy,
                [this] { m_copy->update(); });
        }
        m_copiedSpring->stop();
        m_copiedSpring->setStartValue(from);
        m_copiedSpring->setEndValue(copied ? 1.0 : 0.0);
        m_copiedSpring->start();
    }
    m_copy->refresh();
}
