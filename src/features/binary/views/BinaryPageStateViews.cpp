/*
 * Provides two centred placeholders, one for a page being read and one for a failed read. The
 * loading view is static, while the error view copies its message from the model on every change
 * and sends a reload request back to it. Neither decides when it is visible.
 */
#include "features/binary/views/BinaryPageStateViews.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

BinaryLoadingView::BinaryLoadingView(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    // Equal stretches above and below keep the content in the vertical middle at any height.
    column->addStretch();
    column->addWidget(new ActivitySpinner(1, this), 0, Qt::AlignHCenter);
    auto *text = new QLabel(QStringLiteral("正在读取二进制数据块..."), this);
    text->setFont(Painting::font(12));
    Painting::followThemeColor(text, [] { return Theme::textSecondary(); });
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch();
}

BinaryErrorView::BinaryErrorView(BinaryPreviewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch();
    // A painted button serves as a plain picture here: the symbol fills 32 of the 36 points and
    // ignores the hover flag.
    auto *symbol = new PaintedButton(
        QSize(36, 36),
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintSymbol(painter, rect.adjusted(2, 2, -2, -2),
                QStringLiteral("exclamationmark.triangle.fill"), Theme::warning());
        },
        this);
    // Lets mouse events pass through, so the picture cannot be hovered or clicked like a button.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    m_message = new QLabel(this);
    // Shows the message literally, even if it contains something that looks like markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(Painting::font(13, QFont::Medium));
    Painting::followThemeColor(m_message, [] { return Theme::textPrimary(); });
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    m_reload = PaintedButton::forCapsule(
        [] {
            Painting::Capsule look;
            look.text = QStringLiteral("重新加载");
            look.font = Painting::font(12);
            look.padding = QMarginsF(10, 4, 10, 4);
            look.radius = 5;
            look.textColor = Theme::textPrimary();
            look.fill = Theme::cardBackground();
            look.border = Theme::border();
            look.borderWidth = 1;
            return look;
        },
        this);
    connect(m_reload, &QAbstractButton::clicked, this, [this] { m_model.fetchCurrentPage(); });
    column->addWidget(m_reload, 0, Qt::AlignHCenter);
    column->addStretch();
    connect(&m_model, &BinaryPreviewModel::changed, this, &BinaryErrorView::refresh);
    refresh();
}

QString BinaryErrorView::message() const
{
    return m_message->text();
}

void BinaryErrorView::refresh()
{
    // Without an error the optional is empty and the label is cleared, so no earlier message
    // lingers.
    m_message->setText(m_model.errorMessage().value_or(QString()));
}
