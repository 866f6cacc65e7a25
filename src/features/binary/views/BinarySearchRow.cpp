/*
 * Builds the search chip and keeps its widgets in step with the model. Input goes one way: typing,
 * Return and the button clicks each call the model and leave the other widgets alone. The answer
 * comes back through the model's changed signal, which runs refresh to read keyword, labels and
 * match count again. The widgets thus hold no search state of their own beyond the text in the
 * field.
 */
#include "features/binary/views/BinarySearchRow.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr int kFieldWidth = 140;

} // namespace

BinarySearchRow::BinarySearchRow(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);

    auto *magnifier = symbolButton(QStringLiteral("magnifyingglass"), 11, QFont::Normal, true);
    // The magnifier is a button only for the sake of its painting; mouse events pass through it to
    // the row.
    magnifier->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(magnifier);

    m_field = new QLineEdit(this);
    TextFieldLook::plain(m_field, Painting::font(11));
    m_field->setFixedWidth(kFieldWidth);
    connect(m_field, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_model.setSearchKeyword(text); });
    // textEdited fires for edits by the person but not for setText, so Return hands over the text
    // once more: the search then runs on exactly what the field shows.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        m_model.setSearchKeyword(m_field->text());
        m_model.performSearch();
    });
    row->addWidget(m_field);

    // A function rather than a fixed look: label and accent colour are read when it is called, so
    // they follow the model and the theme.
    m_mode = PaintedButton::forCapsule(
        [this] {
            Painting::Capsule look;
            look.text = m_model.searchModeLabel();
            look.font = Fonts::monospaced(9, QFont::Bold);
            look.padding = QMarginsF(4, 1, 4, 1);
            look.radius = 3;
            look.textColor = Theme::accent();
            look.fill = Painting::withOpacity(Theme::accent(), 0.12);
            return look;
        },
        this);
    // Without focus of its own the button leaves the caret in the field when clicked.
    m_mode->setFocusPolicy(Qt::NoFocus);
    connect(m_mode, &QAbstractButton::clicked, this, [this] { m_model.toggleSearchMode(); });
    row->addWidget(m_mode);

    m_counter = new QLabel(this);
    m_counter->setFont(Fonts::monospaced(10));
    Painting::followThemeColor(m_counter, [] { return Theme::textSecondary(); });
    row->addWidget(m_counter);
    m_previous = symbolButton(QStringLiteral("chevron.up"), 9, QFont::Bold, false);
    m_next = symbolButton(QStringLiteral("chevron.down"), 9, QFont::Bold, false);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_model.stepSearchMatch(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_model.stepSearchMatch(+1); });
    row->addWidget(m_previous);
    row->addWidget(m_next);
    m_clear = symbolButton(QStringLiteral("xmark.circle.fill"), 10, QFont::Normal, true);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_model.clearSearch(); });
    row->addWidget(m_clear);

    Painting::repaintOnThemeChange(this);
    // The signal reports later changes only, so refresh also runs once by hand. Both come last
    // because refresh uses every widget made above.
    connect(&m_model, &BinaryPreviewModel::changed, this, &BinarySearchRow::refresh);
    refresh();
}

PaintedButton *BinarySearchRow::symbolButton(
    const QString &symbol, int size, QFont::Weight weight, bool tertiary)
{
    // The button is 4 larger than its symbol: size 11 gives a 15 by 15 button with a margin of 2
    // around the centred symbol.
    auto *button = new PaintedButton(
        QSize(size + 4, size + 4),
        [symbol, size, weight, tertiary](QPainter &painter, const QRectF &rect, bool) {
            const QSizeF side(size, size);
            Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(size, size) / 2, side),
                symbol, tertiary ? Theme::textTertiary() : Theme::textSecondary(), weight);
        },
        this);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void BinarySearchRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 6, Painting::withOpacity(Theme::mutedSurface(), 0.7));
}

void BinarySearchRow::refresh()
{
    // Written only when different, since setText moves the caret to the end and would disturb
    // typing in the middle of the text.
    if (m_field->text() != m_model.searchKeyword())
        m_field->setText(m_model.searchKeyword());
    m_field->setPlaceholderText(m_model.searchPlaceholder());
    m_mode->setToolTip(m_model.searchModeHelp());
    m_mode->refresh();
    // A keyword without matches gives typed but not found: just the clear button shows.
    const bool typed = !m_model.searchKeyword().isEmpty();
    const bool found = typed && m_model.searchMatchCount() > 0;
    m_counter->setText(m_model.searchCounterText());
    m_counter->setVisible(found);
    m_previous->setVisible(found);
    m_next->setVisible(found);
    m_clear->setVisible(typed);
}
