/*
 * Builds a two-page URL tool and keeps it in step with a UrlToolModel. User input goes from the
 * widgets to the model's setters, and the model's changed signal leads back to refresh(), which
 * writes the model's state into both pages. Since writing to a widget can emit the same signals as
 * typing, refresh() guards itself with a flag and a signal blocker. The parse page is the dynamic
 * part: its result widgets are deleted and rebuilt when the input text differs from the text last
 * shown. The constructor has to build both pages before its first refresh(), which touches widgets
 * on each of them.
 */
#include "features/devtools/views/UrlToolView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/UrlToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DevToolsLook;

namespace {

// These three wrappers exist as plain functions so that their addresses can be passed to label()
// and checkBox(), which take a colour source and not a fixed QColor.
QColor urlTextPrimary()
{
    return Theme::textPrimary();
}
QColor urlTextSecondary()
{
    return Theme::textSecondary();
}
QColor urlTextTertiary()
{
    return Theme::textTertiary();
}

QLabel *title(const QString &text, QWidget *parent)
{
    return label(text, Painting::font(13, QFont::Bold), &urlTextPrimary, parent);
}

PaintedButton *swapButton(QWidget *parent)
{
    auto *button = new PaintedButton(
        QSize(36, 48),
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            painter.setRenderHint(QPainter::Antialiasing);
            QColor fill = Theme::accentSoft();
            if (hovered)
                fill = fill.darker(106);
            Painting::paintRoundedRect(painter, rect, 6, fill);
            // In the 36 by 48 button the symbol covers y 8 to 22 and the caption y 26 to 40, which
            // leaves 8 pixels free at the top and the bottom. Change the button size and these
            // offsets together.
            Painting::paintSymbol(painter, QRectF(rect.center().x() - 7, rect.top() + 8, 14, 14),
                QStringLiteral("arrow.left.arrow.right"), Theme::accent(), QFont::Bold);
            painter.setFont(Painting::font(10));
            painter.setPen(Theme::accent());
            painter.drawText(QRectF(rect.left(), rect.top() + 26, rect.width(), 14),
                Qt::AlignCenter, QStringLiteral("互换"));
        },
        parent);
    button->setToolTip(QStringLiteral("互换两端"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A component card: the label above the value ("-" when empty).
QWidget *componentCard(const QString &name, const QString &value, QWidget *parent)
{
    auto *panel = new RoundedPanel(
        6, [] { return Theme::mutedSurface(); }, {}, parent);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    column->addWidget(label(name, Painting::font(10), &urlTextTertiary, panel));
    // An empty value is shown as a dash, so the card keeps its height and its place in the row.
    auto *valueLabel = label(value.isEmpty() ? QStringLiteral("-") : value,
        mono(12, QFont::DemiBold), &urlTextPrimary, panel);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(valueLabel);
    // The property carries the shown text for componentTexts(), which finds the cards by it. With
    // the name "路径" and an empty value it reads "路径: -". Keep the dash rule the same as for the
    // label above.
    panel->setProperty("componentText",
        name + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("-") : value));
    return panel;
}

} // namespace

UrlToolView::UrlToolView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new UrlToolModel(this))
{
    m_model->onShowToast = windowToasts(state);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const ModeHeader modes = modeHeader(
        { { QStringLiteral("link"), QStringLiteral("URL 编解码") },
            { QStringLiteral("list.bullet.indent"), QStringLiteral("Query 参数结构拆解") } },
        8, this);
    RoundedPanel *header = modes.panel;
    QHBoxLayout *headerRow = modes.row;
    m_modeSwitch = modes.modeSwitch;
    // The switch only reports the choice to the model; the page itself changes when refresh()
    // reads subMode() back.
    connect(m_modeSwitch, &ModeSwitch::selectedChanged, m_model, &UrlToolModel::setSubMode);
    m_strict = checkBox(QStringLiteral("严格转义模式 (含 :/?&= 等字符)"), Painting::font(11.5),
        &urlTextSecondary, header);
    connect(m_strict, &QCheckBox::toggled, m_model, &UrlToolModel::setEncodeAllSpecial);
    headerRow->addWidget(m_strict);
    layout->addWidget(header);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));
    m_content = new QStackedWidget(this);
    // The order of these two pages has to match the order of the mode entries above, because
    // refresh() maps sub mode 0 to the first page and any other value to the second.
    m_content->addWidget(buildEncodeMode());
    m_content->addWidget(buildParseMode());
    layout->addWidget(m_content, 1);
    // Connected after the pages are built, so a change signal can't reach refresh() while widget
    // pointers are still null. The direct call below then loads the initial state.
    connect(m_model, &UrlToolModel::changed, this, &UrlToolView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

QWidget *UrlToolView::buildEncodeMode()
{
    // Created without a parent; the stacked widget takes ownership when the constructor adds the
    // returned page.
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    QVBoxLayout *left = nullptr;
    auto *leftCard = card(page, &left, 8);
    auto *leftHeader = new QHBoxLayout;
    leftHeader->setSpacing(6);
    leftHeader->addWidget(title(QStringLiteral("原始 URL / 文本"), leftCard));
    leftHeader->addStretch(1);
    auto *paste = pasteButton(leftCard);
    connect(paste, &PaintedButton::clicked, m_model, &UrlToolModel::pasteRaw);
    leftHeader->addWidget(paste);
    auto *clear = symbolButton(QStringLiteral("trash"), 11, leftCard);
    connect(clear, &PaintedButton::clicked, m_model, &UrlToolModel::clear);
    leftHeader->addWidget(clear);
    left->addLayout(leftHeader);
    m_raw = new Editor(12.5, leftCard);
    connect(m_raw->edit(), &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when refresh() sets the text, so the flag tells typing from
        // loading. Without it, loading one pane would be taken as an edit and sent back to the
        // model, which also feeds the other pane.
        if (!m_refreshing)
            m_model->setRawUrlText(m_raw->text());
    });
    left->addWidget(m_raw, 1);
    row->addWidget(leftCard, 1);

    auto *swap = swapButton(page);
    connect(swap, &PaintedButton::clicked, m_model, &UrlToolModel::swap);
    // No stretch here, while both cards have a stretch of 1, so the cards share the spare width
    // equally and the button keeps its own.
    row->addWidget(swap, 0, Qt::AlignVCenter);

    QVBoxLayout *right = nullptr;
    auto *rightCard = card(page, &right, 8);
    auto *rightHeader = new QHBoxLayout;
    rightHeader->setSpacing(6);
    rightHeader->addWidget(title(QStringLiteral("URL 编码 (Encoded) 结果"), rightCard));
    rightHeader->addStretch(1);
    auto *copy = copyChip(rightCard);
    connect(copy, &PaintedButton::clicked, m_model, &UrlToolModel::copyEncoded);
    rightHeader->addWidget(copy);
    right->addLayout(rightHeader);
    m_encoded = new Editor(12.5, rightCard);
    connect(m_encoded->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setEncodedUrlText(m_encoded->text());
    });
    right->addWidget(m_encoded, 1);
    row->addWidget(rightCard, 1);
    return page;
}

QWidget *UrlToolView::buildParseMode()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    QVBoxLayout *input = nullptr;
    auto *inputCard = card(page, &input, 8);
    auto *inputHeader = new QHBoxLayout;
    inputHeader->addWidget(title(QStringLiteral("输入待拆解的 URL 网址"), inputCard));
    inputHeader->addStretch(1);
    auto *paste = pasteButton(inputCard);
    connect(paste, &PaintedButton::clicked, m_model, &UrlToolModel::pasteParseInput);
    inputHeader->addWidget(paste);
    input->addLayout(inputHeader);
    QWidget *box = nullptr;
    m_parseField = field(QStringLiteral("https://..."), mono(12.5), inputCard, &box,
        [] { return Theme::editorBackground(); });
    // textEdited fires for user edits only and not for setText(), so this field needs no check of
    // m_refreshing, unlike the two editors.
    connect(m_parseField, &QLineEdit::textEdited, m_model, &UrlToolModel::setInputUrlForParse);
    input->addWidget(box);
    column->addWidget(inputCard);

    auto *resultContent = new QWidget;
    // refreshParse() fills this column and uses its parent widget as the parent of what it
    // creates, so the layout has to be installed on resultContent first.
    m_resultColumn = new QVBoxLayout(resultContent);
    m_resultColumn->setContentsMargins(14, 14, 14, 14);
    m_resultColumn->setSpacing(12);
    auto *frame = new RoundedPanel(
        8, [] { return Theme::cardBackground(); }, [] { return Theme::strongBorder(); }, page);
    auto *frameLayout = new QVBoxLayout(frame);
    // The one pixel margin keeps the scroll area from covering the frame's border.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(scrollArea(resultContent, frame));
    m_result = frame;
    column->addWidget(frame, 1);
    // While the frame is visible its stretch of 1 takes the spare height. When refreshParse()
    // hides it, this spacer takes the height instead and the input card stays at the top.
    column->addStretch(0);
    return page;
}

QStringList UrlToolView::componentTexts() const
{
    QStringList texts;
    for (QWidget *widget : m_parseWidgets) {
        // The cards are children of one row widget in m_parseWidgets, so the search goes one level
        // down. children() also returns layouts, which the cast drops, and the property test
        // passes over ordinary labels and buttons.
        for (QObject *child : widget->children()) {
            if (auto *panel = qobject_cast<QWidget *>(child);
                panel && panel->property("componentText").isValid())
                texts.append(panel->property("componentText").toString());
        }
    }
    return texts;
}

void UrlToolView::refresh()
{
    // Restores the former value on leaving the function by any path, so edits reach the model
    // again afterwards.
    const QScopedValueRollback refreshing(m_refreshing, true);
    const bool encodeMode = m_model->subMode() == 0;
    m_modeSwitch->setSelected(m_model->subMode());
    m_content->setCurrentIndex(encodeMode ? 0 : 1);
    // The strict option belongs to encoding, so the header hides it in parse mode; its value stays
    // in the model.
    m_strict->setVisible(encodeMode);
    {
        // setChecked() emits toggled when the state changes, and that would call the model's
        // setter again in the middle of a refresh.
        const QSignalBlocker blocker(m_strict);
        m_strict->setChecked(m_model->encodeAllSpecial());
    }
    m_raw->setText(m_model->rawUrlText());
    m_encoded->setText(m_model->encodedUrlText());
    setFieldText(m_parseField, m_model->inputUrlForParse());
    refreshParse();
}

void UrlToolView::refreshParse()
{
    // Refreshes caused by other changes, such as a mode switch, stop here and leave the result
    // widgets alone. The test for an empty list lets the first call through, when both strings are
    // still empty, and it also means that input with no result is parsed again on each refresh.
    if (m_shownParse == m_model->inputUrlForParse() && !m_parseWidgets.isEmpty())
        return;
    m_shownParse = m_model->inputUrlForParse();
    // Deleting a widget also takes it out of its layout, so m_resultColumn needs no clearing of
    // its own. The list must be cleared at once, as its pointers are now dangling.
    qDeleteAll(m_parseWidgets);
    m_parseWidgets.clear();
    // The count label was a child of the deleted query header. queryCount() therefore returns null
    // whenever there is no parse result.
    m_count = nullptr;
    const auto result = m_model->parse();
    m_result->setVisible(result.has_value());
    if (!result)
        return;
    QWidget *host = m_resultColumn->parentWidget();
    auto *cards = new QWidget(host);
    auto *cardRow = new QHBoxLayout(cards);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->setSpacing(10);
    cardRow->addWidget(componentCard(QStringLiteral("协议"), result->scheme, cards));
    cardRow->addWidget(componentCard(QStringLiteral("域名/主机"), result->host, cards));
    // Port and fragment get a card only when present, while scheme, host and path always have one.
    // A result with scheme "https", host "a.b", path "/x" and the other two empty gives three
    // cards.
    if (!result->port.isEmpty())
        cardRow->addWidget(componentCard(QStringLiteral("端口"), result->port, cards));
    cardRow->addWidget(componentCard(QStringLiteral("路径"), result->path, cards));
    if (!result->fragment.isEmpty())
        cardRow->addWidget(componentCard(QStringLiteral("锚点"), result->fragment, cards));
    cardRow->addStretch(1);
    m_parseWidgets.append(cards);
    auto *divider = new DividerLine([] { return Theme::strongBorder(); }, host);
    m_parseWidgets.append(divider);

    auto *queryHeader = new QWidget(host);
    auto *queryRow = new QHBoxLayout(queryHeader);
    queryRow->setContentsMargins(0, 0, 0, 0);
    queryRow->setSpacing(4);
    queryRow->addWidget(title(QStringLiteral("Query 键值对参数"), queryHeader));
    m_count = label(
        QStringLiteral("(") + QString::number(result->queryParams.size()) + QStringLiteral(" 项)"),
        mono(11), &urlTextTertiary, queryHeader);
    queryRow->addWidget(m_count);
    queryRow->addStretch(1);
    auto *copyJson = copyChip(queryHeader, QStringLiteral("复制为 JSON 字典"));
    connect(copyJson, &PaintedButton::clicked, m_model, &UrlToolModel::copyQueryJson);
    queryRow->addWidget(copyJson);
    m_parseWidgets.append(queryHeader);

    // A URL can parse well and still have no parameters. The header then shows a count of 0, and
    // this line stands in for the rows.
    if (result->queryParams.isEmpty()) {
        auto *none = label(
            QStringLiteral("此 URL 无 Query 参数"), Painting::font(12), &urlTextTertiary, host);
        none->setContentsMargins(0, 12, 0, 12);
        m_parseWidgets.append(none);
    }
    for (const auto &item : result->queryParams) {
        auto *row = new RoundedPanel(
            6, [] { return Painting::withOpacity(Theme::mutedSurface(), 0.4); }, {}, host);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(10, 7, 10, 7);
        rowLayout->setSpacing(10);
        auto *key = label(
            item.key, mono(12, QFont::Bold), [] { return Theme::accent(); }, row);
        // A fixed key width lines up the values of all rows; long keys wrap instead of pushing the
        // value aside.
        key->setFixedWidth(140);
        key->setWordWrap(true);
        rowLayout->addWidget(key);
        auto *value = label(item.value, mono(12), &urlTextPrimary, row);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowLayout->addWidget(value, 1);
        ChipStyle style;
        style.symbol = QStringLiteral("doc.on.doc");
        style.symbolSize = 9.5;
        style.text = QStringLiteral("复制值");
        style.font = Painting::font(10);
        style.padding = { 5, 2, 5, 2 };
        style.textColor = [] { return Theme::textSecondary(); };
        style.fill = [] { return Theme::mutedSurface(); };
        auto *copy = chip(style, row);
        // item is captured by value because result, which the loop reference points into, is gone
        // when this function returns, long before a click.
        connect(copy, &PaintedButton::clicked, m_model, [this, item] { m_model->copyValue(item); });
        rowLayout->addWidget(copy);
        m_parseWidgets.append(row);
    }
    // The widgets enter the layout in list order, so the order of the appends above is the order
    // on screen.
    for (QWidget *widget : std::as_const(m_parseWidgets))
        m_resultColumn->addWidget(widget);
    // Takes up the height left below the rows so that they stay packed at the top. It is added
    // after the loop because it needs a stretch of 1, and it joins the list so that the next
    // rebuild deletes it too; otherwise spacers would pile up.
    auto *spacer = new QWidget(host);
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_parseWidgets.append(spacer);
    m_resultColumn->addWidget(spacer, 1);
}

void UrlToolView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the application itself counts as opening the tool.
    if (!event->spontaneous())
        m_model->appear();
}

void UrlToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
