#pragma once

#include "core/text/TextEncoding.h"

#include <QList>
#include <QString>

// One row of the encoding menus: the eleven encodings a person can choose for a text file.
struct TextEncodingOption
{
    QString id; // short key: "utf8", "gb18030", ...
    QString title; // the menu text: "简体中文 (GB18030 / GBK)"
    TextEncoding encoding;
    QString ianaName; // "gb18030"

    bool operator==(const TextEncodingOption &) const = default;

    // The rows in menu order.
    static const QList<TextEncodingOption> &allOptions();
    // The row with that id, or nullptr.
    static const TextEncodingOption *find(const QString &id);

    // The rows by name, for the detection chain.
    static const TextEncodingOption &utf8();
    static const TextEncodingOption &gb18030();
    static const TextEncodingOption &big5();
    static const TextEncodingOption &gb2312();
    static const TextEncodingOption &utf16le();
    static const TextEncodingOption &utf16be();
    static const TextEncodingOption &shiftJis();
    static const TextEncodingOption &eucJp();
    static const TextEncodingOption &eucKr();
    static const TextEncodingOption &windows1252();
    static const TextEncodingOption &isoLatin1();
};
