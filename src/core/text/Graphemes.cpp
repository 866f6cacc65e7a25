#include "core/text/Graphemes.h"

#include <unicode/ubrk.h>

namespace {

// Whether a code point may join its neighbours into one character: a combining mark, a
// format character (joiners, tags), a variation selector, a skin tone, a regional indicator, a
// Hangul jamo, a prepended sign or a carriage return (before a line feed). Text without any of
// them has one character per code point.
bool mayJoin(char32_t c)
{
    if (c < 0x300)
        return c == U'\r';
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        break;
    }
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xD7B0 && c <= 0xD7FF) || c == 0x0E33 || c == 0x0EB3 || c == 0x0D4E || c == 0xFF9E
        || c == 0xFF9F || (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891
        || c == 0x08E2 || c == 0x110BD || c == 0x110CD || c == 0x111C2 || c == 0x111C3
        || c == 0x1193F || c == 0x11941 || c == 0x11A3A || (c >= 0x11A84 && c <= 0x11A89)
        || c == 0x11D46;
}

} // namespace

namespace Graphemes {

qsizetype count(QStringView text)
{
    // Most text joins nothing: one character per code point, counted without the boundary
    // finder, which would analyse the whole text first.
    qsizetype count = 0;
    const qsizetype size = text.size();
    const QChar *units = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && units[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), units[++i].unicode());
        if (mayJoin(c))
            return countByRules(text);
        ++count;
    }
    return count;
}

qsizetype countByRules(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // ICU's rules (Qt's boundary finder leaves a pair of regional indicators, one flag, as two).
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iterator = ubrk_open(UBRK_CHARACTER, "",
        reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status) || !iterator)
        return text.toUcs4().size(); // without ICU's data: code points, never UTF-16 units
    qsizetype count = 0;
    ubrk_first(iterator);
    while (ubrk_next(iterator) != UBRK_DONE)
        ++count;
    ubrk_close(iterator);
    return count;
}

} // namespace Graphemes
