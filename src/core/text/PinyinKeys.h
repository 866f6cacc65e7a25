#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Pinyin spellings of names with Chinese characters, so that a search typed in Latin letters
// finds them: "测试应用四" gives the full spelling "ceshiyingyongsi" and the initials "csyys".
// Letters and digits of a name stay as they are (lower-cased), each word counting as one
// syllable for the initials. A name without any Han character gives no keys. A polyphonic
// character (长 in 长城: chang or zhang) is spelt in each of its readings: the other spellings
// are in the readings lists.
struct PinyinKeys
{
    QString full;
    QString initials;
    QStringList otherFull; // the spellings with other readings of polyphonic characters
    QStringList otherInitials;

    bool operator==(const PinyinKeys &) const = default;
};

namespace Pinyin {

// The keys of each name in order, through ICU's Han-Latin transliterator, which is made once
// for the whole list (making it is far dearer than using it). Any thread.
QList<PinyinKeys> keys(const QStringList &names);

// Whether query, lower-cased and without spaces, is part of a full spelling or of its initials.
bool matches(const PinyinKeys &keys, const QString &query);

} // namespace Pinyin
