#include "features/previews/views/PreviewPieces.h"

#include "features/previews/PreviewsViewModel.h"

#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalDataTableView.h"
#include "platform/RegularFile.h"
#include "state/KeloState.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QtMath>

#include <cmath>

namespace PreviewPieces {

namespace {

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

QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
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

PaintedButton *revealButton(const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [font, color = std::move(color)] {
            Painting::Capsule capsule;
            capsule.symbol = QStringLiteral("arrow.forward.circle");
            capsule.symbolSize = 11;
            capsule.text = QStringLiteral("文件管理器中显示");
            capsule.font = font;
            capsule.spacing = 3;
            capsule.textColor = color();
            return capsule;
        },
        parent);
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

PathLabel::PathLabel(const QString &path, QWidget *parent)
    : QLabel(parent)
    , m_path(path)
{
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(path);
}

void PathLabel::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
    updateGeometry();
}

QSize PathLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(qCeil(QFontMetricsF(font()).horizontalAdvance(m_path)) + margins.left()
            + margins.right() + 1,
        QLabel::sizeHint().height());
}

QSize PathLabel::minimumSizeHint() const
{
    return QSize(40, QLabel::minimumSizeHint().height());
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
}

void PathLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onClick)
        onClick();
    QLabel::mousePressEvent(event);
}

PathLabel *pathLabel(
    const QString &path, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    auto *label = new PathLabel(path, parent);
    label->setToolTip(path);
    label->setFont(font);
    Painting::followThemeColor(label, std::move(color));
    return label;
}

PathFooter pathFooter(
    const std::optional<PreviewFile> &file, const PathFooterLook &look, PreviewsViewModel &previews)
{
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(look.spacing);
    if (!file)
        return { footer, row };
    row->addWidget(symbol(
        QStringLiteral("folder"), 10, [] { return Theme::textTertiary(); }, footer));
    row->addWidget(pathLabel(
                       RegularFile::displayText(file->path), look.pathFont,
                       [] { return Theme::textSecondary(); }, footer),
        1);
    if (look.reveal) {
        PaintedButton *reveal = revealButton(look.revealFont, look.revealColor, footer);
        if (!look.revealToolTip.isEmpty())
            reveal->setToolTip(look.revealToolTip);
        QObject::connect(reveal, &PaintedButton::clicked, footer,
            [&previews, file = *file] { previews.revealInFileManager(file); });
        row->addWidget(reveal);
    }
    return { footer, row };
}

QFont monospaced(qreal size, QFont::Weight weight)
{
    QFont font = Painting::font(size, weight);
    font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    return font;
}

Painting::Capsule chip(const QString &symbol, const QString &text, qreal symbolSize,
    const QFont &font, const QColor &color, const QColor &fill, qreal radius)
{
    Painting::Capsule capsule;
    capsule.symbol = symbol;
    capsule.symbolSize = symbolSize;
    capsule.text = text;
    capsule.font = font;
    capsule.spacing = 3;
    capsule.padding = QMarginsF(6, 2.5, 6, 2.5);
    capsule.radius = radius;
    capsule.textColor = color;
    capsule.fill = fill;
    return capsule;
}

QWidget *symbol(const QString &name, qreal side, std::function<QColor()> color, QWidget *parent)
{
    return new SymbolView(name, side, std::move(color), parent);
}

PageKeyMonitor *closeOnEscape(QWidget *modal, std::function<void()> close)
{
    return new PageKeyMonitor(
        modal,
        [close = std::move(close)](QKeyEvent *event) {
            if (event->key() != Qt::Key_Escape)
                return false;
            if (event->type() == QEvent::KeyPress)
                close();
            else
                event->accept(); // claimed ahead of shortcuts; acted on at the key press
            return true;
        },
        PageKeyMonitor::EveryDelivery);
}

UniversalDataTableView *dataTable(KeloState &state, QWidget *parent)
{
    return new UniversalDataTableView(
        std::nullopt, {}, {}, true, true, 50,
        [guard = QPointer<KeloState>(&state)](const QString &message) {
            if (guard)
                guard->showToast(message);
        },
        nullptr, parent);
}

} // namespace PreviewPieces
