/*
 * Resolves encoding names through ICU's alias table: fromName() keeps only the canonical converter
 * name, which ianaName() later looks up again.
 */
#include "core/text/TextEncoding.h"

#include <unicode/ucnv.h>

TextEncoding TextEncoding::fromName(const QByteArray &name)
{
    if (name.trimmed().isEmpty())
        return {};
    UErrorCode error = U_ZERO_ERROR;
    const char *canonical = ucnv_getAlias(name.constData(), 0, &error);
    TextEncoding encoding;
    // An unknown name can come back as null without an error code.
    if (U_SUCCESS(error) && canonical != nullptr && *canonical != '\0')
        encoding.m_icuName = QByteArray(canonical);
    return encoding;
}

TextEncoding TextEncoding::utf8()
{
    static const TextEncoding encoding = fromName("UTF-8");
    return encoding;
}

QString TextEncoding::ianaName() const
{
    if (!isValid())
        return {};
    for (const char *standard : { "IANA", "MIME" }) {
        // Reset for each standard, because ICU calls return at once on an earlier failure.
        UErrorCode error = U_ZERO_ERROR;
        const char *name = ucnv_getStandardName(m_icuName.constData(), standard, &error);
        if (U_SUCCESS(error) && name != nullptr && *name != '\0')
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(m_icuName);
}
