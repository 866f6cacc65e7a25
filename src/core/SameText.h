#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether two texts are the same Unicode text: equal after canonical (NFC) normalisation, so a
// letter typed precomposed equals the same letter with a combining mark.
bool sameText(const QString &a, const QString &b);
// Two absent texts are the same; an absent and a present one are not.
bool sameText(const std::optional<QString> &a, const std::optional<QString> &b);
// The same number of texts, each the same as its counterpart.
bool sameTexts(const QStringList &a, const QStringList &b);
