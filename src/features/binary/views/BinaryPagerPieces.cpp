/*
 * Builds the parts of the paging bar: the offset and byte count label, the page size menu, and the
 * navigation buttons around a page number field. None of them keeps paging state of its own. User
 * actions call the model, and its changed signal brings each part up to date, so the parts agree
 * without knowing one another.
 */
#include "features/binary/views/BinaryPagerPieces.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TextFieldLook.h"
#include "platform/Symbols.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

namespace {

constexpr QSize kPagerButton(22, 20);
constexpr int kMenuWidth = 120;

// A widget that paints a rounded fill behind its layout.
class RoundedFill final : public QWidget
{
public:
    RoundedFill(std::function<QColor()> fill, qreal radius, QWidget *parent)
        : QWidget(parent)
        , m_fill(std::move(fill))
        , m_radius(radius)
    {
        // The fill is a function called at each paint, so repainting is enough to pick up a new
        // theme colour.
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()), m_radius, m_fill());
    }

private:
    std::function<QColor()> m_fill;
    qreal m_radius;
};

// The colour is baked into the pixmap, so a theme change needs a new pixmap, not just a repaint.
// The painting function captures its arguments by value because it stays connected after this call
// returns; it is run once at once for the first picture.
QLabel *symbolLabel(const QString &symbol, int size, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    const auto paint = [label, symbol, size, color] {
        label->setPixmap(
            Symbols::pixmap(symbol, size, color(), QFont::Normal, label->devicePixelRatioF()));
    };
    paint();
    Painting::onThemeChange(label, paint);
    return label;
}

} // namespace

// A pager button: its label follows its enabled state.
class BinaryPager::PagerButton final : public QAbstractButton
{
public:
    PagerButton(QString symbol, QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol))
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QString());
        Painting::repaintOnThemeChange(this);
    }

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return kPagerButton; }
    QSize minimumSizeHint() const override { return kPagerButton; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The look depends only on the enabled state. Qt repaints a widget when that state
        // changes, so the setEnabled calls in BinaryPager::refresh are enough to switch it.
        pagerIconLabel(painter, QRectF(rect()), m_symbol, !isEnabled());
    }

private:
    QString m_symbol;
};

BinaryOffsetRangeLabel::BinaryOffsetRangeLabel(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbolLabel(
        QStringLiteral("number.square"), 12, [] { return Theme::textTertiary(); }, this));
    m_range = new QLabel(this);
    m_range->setFont(Fonts::monospaced(11, QFont::Medium));
    Painting::followThemeColor(m_range, [] { return Theme::textPrimary(); });
    row->addWidget(m_range);
    m_counts = new QLabel(this);
    m_counts->setFont(Painting::font(11));
    Painting::followThemeColor(m_counts, [] { return Theme::textSecondary(); });
    row->addWidget(m_counts);
    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryOffsetRangeLabel::refresh);
    refresh();
}

QString BinaryOffsetRangeLabel::rangeText() const
{
    return m_range->text();
}

QString BinaryOffsetRangeLabel::countsText() const
{
    return m_counts->text();
}

// Both texts come ready-made from the model, so range and counts always describe the same state.
void BinaryOffsetRangeLabel::refresh()
{
    m_range->setText(m_model.offsetRangeText());
    m_counts->setText(m_model.byteCountsText());
}

BinaryPageSizeMenu::BinaryPageSizeMenu(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new PaintedButton(
        QSize(kMenuWidth, 22),
        [this](QPainter &painter, const QRectF &rect, bool hovered) {
            Painting::paintRoundedRect(
                painter, rect, 5, hovered ? Theme::hoverBackground() : Theme::mutedSurface());
            // Leaves 20 at the right for the chevrons: at a width of 120 the text runs from 8 to
            // 100 and the symbol from 104 to 114.
            const QRectF text = rect.adjusted(8, 0, -20, 0);
            painter.setFont(Painting::font(11));
            painter.setPen(Theme::textPrimary());
            painter.drawText(
                text, Qt::AlignVCenter | Qt::AlignLeft, PageSizeOptions::label(m_model.pageSize()));
            Painting::paintSymbol(painter, QRectF(rect.right() - 16, rect.center().y() - 5, 10, 10),
                QStringLiteral("chevron.up.chevron.down"), Theme::textSecondary());
        },
        this);
    m_button->setMenuBuilder([this](QMenu &menu) {
        // The check mark is set from the model's page size when the builder runs, not from a
        // remembered action.
        for (PageSizeOption option : PageSizeOptions::all()) {
            QAction *action = menu.addAction(PageSizeOptions::label(option));
            action->setCheckable(true);
            action->setChecked(option == m_model.pageSize());
            // The option is captured by value since the loop variable is gone by the time of the
            // click. Choosing the current size again is ignored, so it does not reach
            // pageSizeChanged.
            connect(action, &QAction::triggered, this, [this, option] {
                if (option != m_model.pageSize())
                    m_model.pageSizeChanged(option);
            });
        }
    });
    row->addWidget(m_button);
    // The button paints the label straight from the model, so a repaint is its whole refresh.
    // qOverload picks the update without arguments among several.
    connect(&m_model, &BinaryPreviewModel::changed, m_button, qOverload<>(&QWidget::update));
}

BinaryPager::BinaryPager(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_first = pagerButton(QStringLiteral("backward.end.fill"));
    m_previous = pagerButton(QStringLiteral("chevron.left"));
    connect(m_first, &QAbstractButton::clicked, this, [this] { m_model.goToFirstPage(); });
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_model.goToPreviousPage(); });
    row->addWidget(m_first);
    row->addWidget(m_previous);

    // Groups the field and the page count on one shared background, so that they read as a single
    // control.
    auto *group = new RoundedFill(
        [] { return Painting::withOpacity(Theme::mutedSurface(), 0.8); }, 4, this);
    auto *groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(4, 2, 4, 2);
    groupRow->setSpacing(2);
    m_field = new QLineEdit(group);
    TextFieldLook::plain(m_field, Fonts::monospaced(11, QFont::DemiBold));
    m_field->setPlaceholderText(QStringLiteral("1"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFixedWidth(32);
    // textEdited fires for typing but not for setText, so the text written by refresh is not sent
    // back to the model as input.
    connect(m_field, &QLineEdit::textEdited, this,
        [this](const QString &text) { m_model.setPageInputText(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // Hands over the displayed text once more before applying, so the model acts on exactly
        // what the field shows.
        m_model.setPageInputText(m_field->text());
        m_model.applyPageInput();
    });
    groupRow->addWidget(m_field);
    m_count = new QLabel(group);
    m_count->setFont(Fonts::monospaced(11));
    Painting::followThemeColor(m_count, [] { return Theme::textSecondary(); });
    groupRow->addWidget(m_count);
    row->addWidget(group);

    m_next = pagerButton(QStringLiteral("chevron.right"));
    m_last = pagerButton(QStringLiteral("forward.end.fill"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_model.goToNextPage(); });
    connect(m_last, &QAbstractButton::clicked, this, [this] { m_model.goToLastPage(); });
    row->addWidget(m_next);
    row->addWidget(m_last);

    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryPager::refresh);
    refresh();
}

// Paints from its arguments alone, so the buttons can call it without a pager.
void BinaryPager::pagerIconLabel(
    QPainter &painter, const QRectF &rect, const QString &symbol, bool disabled)
{
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, rect, 4, Painting::withOpacity(Theme::mutedSurface(), disabled ? 0.3 : 0.8));
    const QColor color
        = disabled ? Painting::withOpacity(Theme::textTertiary(), 0.4) : Theme::textPrimary();
    // A 10 by 10 box around the centre: in a button of 22 by 20 it starts at (6, 5).
    Painting::paintSymbol(painter, QRectF(rect.center() - QPointF(5, 5), QSizeF(10, 10)), symbol,
        color, QFont::DemiBold);
}

QAbstractButton *BinaryPager::pagerButton(const QString &symbol)
{
    auto *button = new PagerButton(symbol, this);
    // Clicking a page button leaves the keyboard focus where it was, for example in the page
    // field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void BinaryPager::refresh()
{
    // First and previous share one condition, and so do next and last: if one step is impossible,
    // the jump to that end is too.
    m_first->setEnabled(m_model.canGoBackward());
    m_previous->setEnabled(m_model.canGoBackward());
    m_next->setEnabled(m_model.canGoForward());
    m_last->setEnabled(m_model.canGoForward());
    // setText moves the cursor to the end and drops the selection and undo history, so it is
    // called only for a real difference. While the user types, the model already holds the same
    // text and the cursor stays put.
    if (m_field->text() != m_model.pageInputText())
        m_field->setText(m_model.pageInputText());
    m_count->setText(QStringLiteral("/ ") + QString::number(m_model.totalPages()));
}
