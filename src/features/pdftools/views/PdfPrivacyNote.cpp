/*
 * Paints a shield and a fixed sentence side by side on a tinted rounded rectangle. The height
 * follows the width: heightForWidth measures the wrapped sentence, and paintEvent measures it
 * again with the same font and insets, so the two must stay in step.
 */
#include "features/pdftools/views/PdfPrivacyNote.h"

#include "features/pdftools/PdfPageToolTexts.h"

#include "core/ByteCountText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
QFont noteFont()
{
    return Painting::font(11);
}
constexpr qreal kNoteSymbol = 13;
} // namespace

PdfPrivacyNote::PdfPrivacyNote(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

QString PdfPrivacyNote::text()
{
    return QStringLiteral("所有水印合成与加密均在本地离线执行，绝不向网络上传任何文档字节。");
}

int PdfPrivacyNote::heightForWidth(int width) const
{
    // Insets of 10 at both sides, the symbol of 13 and the gap of 8 come off the width, so 400
    // leaves 359 for the text. The floor of 20 keeps the measuring width positive in a very narrow
    // widget.
    const qreal textWidth = std::max<qreal>(20, width - 20 - kNoteSymbol - 8);
    return int(std::ceil(20
        + std::max(
            kNoteSymbol, Painting::wrappedTextSize(text(), noteFont(), textWidth).height())));
}

QSize PdfPrivacyNote::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void PdfPrivacyNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 6, Painting::withOpacity(Theme::success(), 0.08));
    Painting::paintSymbol(painter,
        QRectF(10, height() / 2.0 - kNoteSymbol / 2, kNoteSymbol, kNoteSymbol),
        QStringLiteral("checkmark.shield.fill"), Theme::success());
    // The text starts at 31 and ends 10 before the right edge, which is the width heightForWidth
    // measured with.
    const qreal left = 10 + kNoteSymbol + 8;
    const qreal textWidth = std::max<qreal>(20, width() - 10 - left);
    const qreal textHeight = Painting::wrappedTextSize(text(), noteFont(), textWidth).height();
    Painting::paintWrappedText(painter,
        QRectF(left, (height() - textHeight) / 2, textWidth, textHeight), text(), noteFont(),
        Theme::textSecondary());
}
