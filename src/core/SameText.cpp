/*
 * Compares texts by canonical equivalence, with the optional and list forms built on the plain
 * one.
 */
#include "core/SameText.h"

bool sameText(const QString &a, const QString &b)
{
    // Equal code units settle it without the cost of normalising both texts.
    return a == b
        || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

bool sameTexts(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameText(a.at(i), b.at(i)))
            return false;
    }
    return true;
}
