#include "core/text/PinyinKeys.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QHash>

#include <algorithm>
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

// The readings of the polyphonic characters names are likely to hold, in plain letters (ü as
// u, as Latin-ASCII spells it). ICU gives one reading per character; these add the others.
const QHash<char16_t, QStringList> &polyphonicReadings()
{
    static const QHash<char16_t, QStringList> table = [] {
        static const std::pair<const char16_t *, const char *> rows[] = {
            { u"长", "chang zhang" },
            { u"行", "xing hang" },
            { u"重", "zhong chong" },
            { u"乐", "le yue" },
            { u"调", "tiao diao" },
            { u"传", "chuan zhuan" },
            { u"藏", "cang zang" },
            { u"降", "jiang xiang" },
            { u"还", "hai huan" },
            { u"数", "shu shuo" },
            { u"单", "dan shan chan" },
            { u"曾", "ceng zeng" },
            { u"朝", "chao zhao" },
            { u"省", "sheng xing" },
            { u"系", "xi ji" },
            { u"解", "jie xie" },
            { u"觉", "jue jiao" },
            { u"角", "jiao jue" },
            { u"率", "lu shuai" },
            { u"便", "bian pian" },
            { u"差", "cha chai ci" },
            { u"卡", "ka qia" },
            { u"了", "le liao" },
            { u"着", "zhe zhao zhuo" },
            { u"得", "de dei" },
            { u"地", "di de" },
            { u"的", "de di" },
            { u"大", "da dai" },
            { u"都", "du dou" },
            { u"和", "he huo hu" },
            { u"会", "hui kuai" },
            { u"参", "can shen cen" },
            { u"给", "gei ji" },
            { u"没", "mei mo" },
            { u"期", "qi ji" },
            { u"弹", "dan tan" },
            { u"奇", "qi ji" },
            { u"校", "xiao jiao" },
            { u"区", "qu ou" },
            { u"查", "cha zha" },
            { u"盛", "sheng cheng" },
            { u"属", "shu zhu" },
            { u"转", "zhuan zhuai" },
            { u"露", "lu lou" },
            { u"薄", "bao bo" },
            { u"血", "xue xie" },
            { u"夹", "jia ga" },
            { u"折", "zhe she" },
            { u"强", "qiang jiang" },
            { u"模", "mo mu" },
            { u"落", "luo la lao" },
            { u"壳", "ke qiao" },
            { u"称", "cheng chen" },
            { u"宿", "su xiu" },
            { u"广", "guang an" },
            { u"仔", "zai zi" },
            { u"缩", "suo su" },
            { u"剥", "bao bo" },
            { u"圈", "quan juan" },
        };
        QHash<char16_t, QStringList> readings;
        for (const auto &[character, spellings] : rows) {
            const QStringList list = QString::fromLatin1(spellings).split(QLatin1Char(' '));
            readings.insert(character[0], list);
        }
        return readings;
    }();
    return table;
}

// At most this many spellings of one name, so a name of many polyphonic characters stays cheap.
constexpr qsizetype kMostSpellings = 16;

// The spellings of name with every combination of its polyphonic characters' readings (the first
// kMostSpellings), each character by itself otherwise; empty when it has none.
QStringList readingSpellings(const QString &name, icu::Transliterator &transliterator)
{
    QStringList spellings { QString() };
    for (const QChar c : name) {
        const auto readings = polyphonicReadings().constFind(c.unicode());
        if (readings == polyphonicReadings().cend()) {
            QString one;
            if (hasHan(QString(c))) {
                icu::UnicodeString text(reinterpret_cast<const UChar *>(&c), 1);
                transliterator.transliterate(text);
                one = QLatin1Char(' ')
                    + QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length())
                    + QLatin1Char(' ');
            } else {
                one = c;
            }
            for (QString &spelling : spellings)
                spelling.append(one);
            continue;
        }
        QStringList grown;
        for (const QString &spelling : std::as_const(spellings)) {
            for (const QString &reading : *readings) {
                if (grown.size() < kMostSpellings)
                    grown.append(spelling + QLatin1Char(' ') + reading + QLatin1Char(' '));
            }
        }
        spellings = grown;
    }
    return spellings;
}

bool hasPolyphonic(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(),
        [](QChar c) { return polyphonicReadings().contains(c.unicode()); });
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
        PinyinKeys &keys = result[i];
        keys = keysOfSpelling(
            QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length()));
        if (!hasPolyphonic(name))
            continue;
        for (const QString &spelling : readingSpellings(name, *transliterator)) {
            const PinyinKeys other = keysOfSpelling(spelling);
            if (other.full != keys.full && !keys.otherFull.contains(other.full)) {
                keys.otherFull.append(other.full);
                keys.otherInitials.append(other.initials);
            }
        }
    }
    return result;
}

bool matches(const PinyinKeys &keys, const QString &query)
{
    if (keys.full.isEmpty())
        return false;
    const QString text = compact(query);
    if (text.isEmpty())
        return false;
    if (keys.full.contains(text) || keys.initials.contains(text))
        return true;
    const auto holds = [&](const QString &spelling) { return spelling.contains(text); };
    return std::any_of(keys.otherFull.cbegin(), keys.otherFull.cend(), holds)
        || std::any_of(keys.otherInitials.cbegin(), keys.otherInitials.cend(), holds);
}

} // namespace Pinyin
