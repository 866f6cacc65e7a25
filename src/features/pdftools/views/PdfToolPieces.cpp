/*
 * Builds shared parts for the PDF tool pages: theme colours, two kinds of capsule button, the
 * export folder's text and a monospaced font. Both button builders keep the look as a function
 * instead of a finished capsule, so the theme colours are looked up when that function runs.
 * Nothing here keeps state between calls except what a button's own callbacks hold.
 */
#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <memory>

namespace PdfToolPieces {

// The family comes from a whole size, then the interface font's fractional point size replaces it:
// 10.5 is asked for as 11 and corrected afterwards. pointSizeF() is -1 for a font set in pixels,
// hence the check.
QFont monospacedFont(qreal size, QFont::Weight weight)
{
    QFont font = Fonts::monospaced(int(std::lround(size)), weight);
    const QFont sized = Painting::font(size, weight);
    if (sized.pointSizeF() > 0)
        font.setPointSizeF(sized.pointSizeF());
    return font;
}

QColor color(Tint tint)
{
    switch (tint) {
    case Tint::primary:
        return Theme::textPrimary();
    case Tint::secondary:
        return Theme::textSecondary();
    case Tint::tertiary:
        return Theme::textTertiary();
    case Tint::accent:
        return Theme::accent();
    case Tint::danger:
        return Theme::danger();
    }
    // Reached just by a value outside the enumerators; a new Tint needs its own case above.
    return Theme::textPrimary();
}

PaintedButton *headerButton(
    const QString &symbol, const QString &text, bool danger, QWidget *parent)
{
    auto *button = PaintedButton::forCapsule(
        [symbol, text, danger] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(12, danger ? QFont::Normal : QFont::Medium);
            capsule.padding = danger ? QMarginsF(8, 4, 8, 4) : QMarginsF(10, 4, 10, 4);
            capsule.symbol = symbol;
            capsule.symbolSize = 11;
            capsule.spacing = 4;
            capsule.radius = 5;
            capsule.textColor = danger ? Theme::danger() : Theme::accent();
            capsule.fill
                = danger ? Painting::withOpacity(Theme::danger(), 0.08) : Theme::accentSoft();
            return capsule;
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(text);
    return button;
}

PaintedButton *capsuleButton(std::function<Painting::Capsule()> look, bool stretch, QWidget *parent)
{
    // The paint callback needs the button, which does not exist until the constructor returns.
    // Both share this slot, filled right after construction; the null check covers a paint before
    // that.
    auto self = std::make_shared<PaintedButton *>(nullptr);
    auto *button = new PaintedButton(
        [look] {
            // Rounded up so a fractional capsule is not cut: 61.2 wide becomes 62.
            const QSizeF size = Painting::capsuleSize(look());
            return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        },
        [look, self](QPainter &painter, const QRectF &rect, bool) {
            painter.save();
            if (*self && !(*self)->isEnabled())
                painter.setOpacity(0.4);
            Painting::paintCapsule(painter, rect, look());
            painter.restore();
        },
        parent);
    *self = button;
    button->setCursor(Qt::PointingHandCursor);
    if (stretch)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QString exportLocationText()
{
    // Cleaned paths have no trailing slash, so the rest after the home prefix starts with "/":
    // "/home/u/Downloads" becomes "~/Downloads". The prefix is tested with its slash, or
    // "/home/user2" would match "/home/u".
    QString folder = QDir::cleanPath(UserFolders::downloadsFolderURL().toLocalFile());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (folder == home)
        folder = QStringLiteral("~");
    else if (folder.startsWith(home + QLatin1Char('/')))
        folder = QStringLiteral("~") + folder.mid(home.size());
    return folder + QStringLiteral("/ (系统下载文件夹)");
}

} // namespace PdfToolPieces
