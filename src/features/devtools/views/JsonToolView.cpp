/*
 * Builds the JSON tool page and keeps its widgets and the model in step. Button clicks go straight
 * to model slots, while edits in either pane and the indent picker reach the model through small
 * handlers. The model's changed signal then runs refresh(), which writes the model's state back
 * into the widgets. m_refreshing is the state shared by both directions: it is true while
 * refresh() writes, and the handlers ignore whatever they hear during that time.
 */
#include "features/devtools/views/JsonToolView.h"

#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/devtools/JsonToolModel.h"
#include "features/devtools/views/DevToolsLook.h"
#include "state/KeloState.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace DevToolsLook;

namespace {

// A named function rather than a colour value, so the labels below can be handed its address as
// their colour source.
QColor jsonToolViewTextPrimary()
{
    return Theme::textPrimary();
}
QColor jsonToolViewTextSecondary()
{
    return Theme::textSecondary();
}

// Makes one toolbar button. A button without a symbol gets normal weight, one with a symbol medium
// weight. The two colours are passed as functions, so the theme is read when they are called and
// not when the button is built.
PaintedButton *toolButton(const QString &symbol, const QString &text, bool accent, QWidget *parent)
{
    ChipStyle style;
    style.symbol = symbol;
    style.text = text;
    style.font = Painting::font(11.5, symbol.isEmpty() ? QFont::Normal : QFont::Medium);
    style.symbolSize = 11.5;
    style.spacing = 4;
    style.padding = { 8, 4, 8, 4 };
    style.radius = 6;
    style.textColor = accent ? ColorRole([] { return Theme::accent(); })
                             : ColorRole([] { return Theme::textPrimary(); });
    style.fill = accent ? ColorRole([] { return Theme::accentSoft(); })
                        : ColorRole([] { return Theme::mutedSurface(); });
    return chip(style, parent);
}

} // namespace

JsonToolView::JsonToolView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new JsonToolModel(this))
{
    m_model->onShowToast = windowToasts(state);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new RoundedPanel(
        0, [] { return Theme::cardBackground(); }, {}, this);
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(16, 10, 16, 10);
    bar->setSpacing(12);
    auto *indentRow = new QHBoxLayout;
    indentRow->setSpacing(6);
    indentRow->addWidget(label(QStringLiteral("缩进:"), Painting::font(12, QFont::Medium),
        &jsonToolViewTextSecondary, toolbar));
    m_indent = new QComboBox(toolbar);
    m_indent->addItem(QStringLiteral("2 空格"), 2);
    m_indent->addItem(QStringLiteral("4 空格"), 4);
    m_indent->setFixedWidth(80);
    m_indent->setFont(Painting::font(12));
    // Connected after the items are added, because adding the first item to an empty combo box
    // already changes the current index. The item's data carries the number: choosing the second
    // entry gives index 1, data 4, and so setIndentSpaces(4).
    connect(m_indent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing)
            m_model->setIndentSpaces(m_indent->itemData(index).toInt());
    });
    indentRow->addWidget(m_indent);
    bar->addLayout(indentRow);
    auto *format
        = toolButton(QStringLiteral("text.alignleft"), QStringLiteral("格式化美化"), true, toolbar);
    auto *minify = toolButton(QStringLiteral("arrow.right.to.line.compact"),
        QStringLiteral("单行压缩 (Minify)"), false, toolbar);
    auto *escape = toolButton(QString(), QStringLiteral("转义 (Escape)"), false, toolbar);
    auto *unescape = toolButton(QString(), QStringLiteral("去除转义 (Unescape)"), false, toolbar);
    connect(format, &PaintedButton::clicked, m_model, &JsonToolModel::formatInput);
    connect(minify, &PaintedButton::clicked, m_model, &JsonToolModel::minifyInput);
    connect(escape, &PaintedButton::clicked, m_model, &JsonToolModel::escapeInput);
    connect(unescape, &PaintedButton::clicked, m_model, &JsonToolModel::unescapeInput);
    for (auto *button : { format, minify, escape, unescape })
        bar->addWidget(button);
    bar->addStretch(1);
    layout->addWidget(toolbar);
    layout->addWidget(new DividerLine([] { return Theme::strongBorder(); }, this));

    auto *panes = new QHBoxLayout;
    panes->setContentsMargins(16, 16, 16, 16);
    panes->setSpacing(14);
    QVBoxLayout *left = nullptr;
    auto *leftCard = card(this, &left, 8);
    auto *leftHeader = new QHBoxLayout;
    leftHeader->setSpacing(6);
    leftHeader->addWidget(label(QStringLiteral("原始 JSON 文本"), Painting::font(13, QFont::Bold),
        &jsonToolViewTextPrimary, leftCard));
    leftHeader->addStretch(1);
    auto *paste = pasteButton(leftCard);
    connect(paste, &PaintedButton::clicked, m_model, &JsonToolModel::pasteInput);
    leftHeader->addWidget(paste);
    auto *clear = symbolButton(QStringLiteral("trash"), 11, leftCard);
    connect(clear, &PaintedButton::clicked, m_model, &JsonToolModel::clearAll);
    leftHeader->addWidget(clear);
    left->addLayout(leftHeader);
    m_input = new Editor(12.5, leftCard);
    // textChanged also fires for text set by code, so without the flag refresh() would feed its
    // own writes back into the model.
    connect(m_input->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setInputJsonText(m_input->text());
    });
    left->addWidget(m_input, 1);
    panes->addWidget(leftCard, 1);

    QVBoxLayout *right = nullptr;
    auto *rightCard = card(this, &right, 8);
    auto *rightHeader = new QHBoxLayout;
    rightHeader->setSpacing(6);
    rightHeader->addWidget(label(QStringLiteral("处理结果"), Painting::font(13, QFont::Bold),
        &jsonToolViewTextPrimary, rightCard));
    rightHeader->addStretch(1);
    m_error = label(
        QString(), Painting::font(11, QFont::DemiBold), [] { return Theme::danger(); }, rightCard);
    // With an ignored width hint a long message cannot widen the pane. The stretch of 100 against
    // the spacer's 1 gives the visible message nearly all the spare width of the header.
    m_error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rightHeader->addWidget(m_error, 100);
    m_copy = copyChip(rightCard);
    connect(m_copy, &PaintedButton::clicked, m_model, &JsonToolModel::copyOutput);
    rightHeader->addWidget(m_copy);
    right->addLayout(rightHeader);
    // The colour function asks the model each time it is called, so the output pane turns to the
    // danger colour while an error message is present. It needs m_model, which the initialiser
    // list has already set.
    m_output = new Editor(12.5, rightCard,
        [this] { return m_model->errorMessage() ? Theme::danger() : Theme::strongBorder(); });
    connect(m_output->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_model->setOutputJsonText(m_output->text());
    });
    right->addWidget(m_output, 1);
    panes->addWidget(rightCard, 1);
    layout->addLayout(panes, 1);

    // Connected once all widgets exist, since refresh() uses them without null checks. The direct
    // call below fills them with the model's starting state.
    connect(m_model, &JsonToolModel::changed, this, &JsonToolView::refresh);
    Painting::repaintOnThemeChange(this);
    refresh();
}

void JsonToolView::refresh()
{
    // The rollback restores the previous value on leaving the function, so a nested refresh leaves
    // the flag true for the outer one.
    const QScopedValueRollback refreshing(m_refreshing, true);
    // Index 1 stands for 4 spaces; any other value in the model shows as the first entry, 2
    // spaces.
    m_indent->setCurrentIndex(m_model->indentSpaces() == 4 ? 1 : 0);
    m_input->setText(m_model->inputJsonText());
    m_output->setText(m_model->outputJsonText());
    const auto &error = m_model->errorMessage();
    // No error hides the label and empties its text and tooltip. The tooltip repeats the message
    // because the label may be too narrow for it.
    m_error->setVisible(error.has_value());
    m_error->setText(error.value_or(QString()));
    m_error->setToolTip(error.value_or(QString()));
    m_copy->setEnabled(!m_model->outputJsonText().isEmpty());
    // The error can change while the output text stays the same, so the repaint that picks up the
    // new border colour is requested explicitly.
    m_output->update();
}

void JsonToolView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Those are skipped, so appear() runs just for shows made by the application itself.
    if (!event->spontaneous())
        m_model->appear();
}

void JsonToolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}
