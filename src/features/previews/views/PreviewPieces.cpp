#include "features/previews/views/PreviewPieces.h"

#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace PreviewPieces {

namespace {

class MiddleElidedLabel final : public QLabel
{
public:
    MiddleElidedLabel(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
    {
        setToolTip(text);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, width()));
    }

private:
    QString m_full;
};

class SymbolView final : public QWidget
{
public:
    SymbolView(QString name, qreal side, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_color(std::move(color))
    {
        setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintSymbol(painter, QRectF(rect()), m_name, m_color());
    }

private:
    QString m_name;
    std::function<QColor()> m_color;
};

} // namespace

QLabel *label(const QString &text, const QFont &font, std::function<QColor()> color,
    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QLabel *fileIcon(const QString &path, int side, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(side, side);
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    label->setPixmap(icon.pixmap(QSize(side, side), parent ? parent->devicePixelRatioF() : 1.0));
    label->setScaledContents(true);
    return label;
}

PaintedButton *mutedButton(const QString &symbol, const QString &text, qreal fontSize,
    qreal spacing, std::function<QColor()> color, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [symbol, text, fontSize, spacing, color] {
            Painting::Capsule capsule;
            capsule.symbol = symbol;
            capsule.symbolSize = fontSize;
            capsule.text = text;
            capsule.font = Painting::font(fontSize, text.isEmpty() ? QFont::Bold : QFont::Normal);
            capsule.spacing = spacing;
            capsule.padding = QMarginsF(8, 4, 8, 4);
            capsule.radius = 5;
            capsule.textColor = color();
            capsule.fill = Theme::mutedSurface();
            return capsule;
        },
        parent);
}

QLabel *pathLabel(const QString &path, const QFont &font, std::function<QColor()> color,
    QWidget *parent)
{
    auto *label = new MiddleElidedLabel(path, parent);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

QWidget *symbol(const QString &name, qreal side, std::function<QColor()> color, QWidget *parent)
{
    return new SymbolView(name, side, std::move(color), parent);
}

} // namespace PreviewPieces
