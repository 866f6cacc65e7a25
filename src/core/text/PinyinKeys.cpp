#include "core/text/PinyinKeys.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

bool hasHan(const QString &text)
{
    for (const QChar c : text) {
        // The CJK unified ideographs and their extension A; the rarer planes are surrogates,
        // which no launcher name is likely to need.
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
            return true;
    }
    return false;
}

// "cè shì yìng yòng sì" after Han-Latin and Latin-ASCII is "ce shi ying yong si": syllables
// and the name's own words are parted by anything that is no letter or digit.
PinyinKeys keysOfSpelling(const QString &spelling)
{
    PinyinKeys keys;
    bool inWord = false;
    for (const QChar c : spelling) {
        if (!c.isLetterOrNumber()) {
            inWord = false;
            continue;
        }
        const QChar lower = c.toLower();
        keys.full.append(lower);
        if (!inWord)
            keys.initials.append(lower);
        inWord = true;
    }
    return keys;
}

QString compact(const QString &query)
{
    QString text;
    for (const QChar c : query) {
        if (!c.isSpace())
            text.append(c.toLower());
    }
    return text;
}

} // namespace

namespace Pinyin {

QList<PinyinKeys> keys(const QStringList &names)
{
    QList<PinyinKeys> result(names.size());
    std::unique_ptr<icu::Transliterator> transliterator;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (!hasHan(name))
            continue;
        if (!transliterator) {
            UErrorCode status = U_ZERO_ERROR;
            transliterator.reset(icu::Transliterator::createInstance(
                "Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
            if (U_FAILURE(status) || !transliterator)
                return result;
        }
        icu::UnicodeString text(
            reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
        transliterator->transliterate(text);
        result[i] = keysOfSpelling(
            QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length()));
    }
    return result;
}

bool matches(const PinyinKeys &keys, const QString &query)
{
    if (keys.full.isEmpty())
        return false;
    const QString text = compact(query);
    return !text.isEmpty() && (keys.full.contains(text) || keys.initials.contains(text));
}

} // namespace Pinyin
