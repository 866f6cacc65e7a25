/*
 * Keeps the selectable encodings in one constant list, built on first use, and hands out
 * references into it. The enum names the positions in that list, so the named accessors are plain
 * index look-ups, while find searches the same list by id. Callers own nothing they receive.
 */
#include "core/text/TextEncodingOption.h"

namespace {

// The order must match the rows in allOptions: gb2312Row is 3, and the fourth row there is
// "gb2312". A row added in one place only would make the accessors after it return the wrong
// encoding without any error.
enum Row {
    utf8Row,
    gb18030Row,
    big5Row,
    gb2312Row,
    utf16leRow,
    utf16beRow,
    shiftJisRow,
    eucJpRow,
    eucKrRow,
    windows1252Row,
    isoLatin1Row
};

// Titles hold Chinese text and so are read as UTF-8; ids and encoding names are plain ASCII, for
// which Latin-1 is enough.
TextEncodingOption row(const char *id, const char *title, const char *ianaName)
{
    return TextEncodingOption { QString::fromLatin1(id), QString::fromUtf8(title),
        TextEncoding::fromName(ianaName), QString::fromLatin1(ianaName) };
}

} // namespace

const QList<TextEncodingOption> &TextEncodingOption::allOptions()
{
    static const QList<TextEncodingOption> options {
        row("utf8", "Unicode (UTF-8)", "utf-8"),
        row("gb18030", "简体中文 (GB18030 / GBK)", "gb18030"),
        row("big5", "繁体中文 (Big5)", "big5"),
        row("gb2312", "简体中文 (GB 2312 / EUC-CN)", "gb2312"),
        row("utf16le", "Unicode (UTF-16 LE)", "utf-16le"),
        row("utf16be", "Unicode (UTF-16 BE)", "utf-16be"),
        row("shiftjis", "日文 (Shift JIS)", "shift_jis"),
        row("eucjp", "日文 (EUC-JP)", "euc-jp"),
        row("euckr", "韩文 (EUC-KR)", "euc-kr"),
        row("windows1252", "西欧 (Windows-1252)", "windows-1252"),
        row("isolatin1", "西欧 (ISO Latin 1)", "iso-8859-1"),
    };
    return options;
}

const TextEncodingOption *TextEncodingOption::find(const QString &id)
{
    // Exact, case-sensitive comparison: "UTF8" does not find "utf8".
    for (const TextEncodingOption &option : allOptions()) {
        if (option.id == id)
            return &option;
    }
    return nullptr;
}

const TextEncodingOption &TextEncodingOption::utf8()
{
    return allOptions()[utf8Row];
}
const TextEncodingOption &TextEncodingOption::gb18030()
{
    return allOptions()[gb18030Row];
}
const TextEncodingOption &TextEncodingOption::big5()
{
    return allOptions()[big5Row];
}
const TextEncodingOption &TextEncodingOption::gb2312()
{
    return allOptions()[gb2312Row];
}
const TextEncodingOption &TextEncodingOption::utf16le()
{
    return allOptions()[utf16leRow];
}
const TextEncodingOption &TextEncodingOption::utf16be()
{
    return allOptions()[utf16beRow];
}
const TextEncodingOption &TextEncodingOption::shiftJis()
{
    return allOptions()[shiftJisRow];
}
const TextEncodingOption &TextEncodingOption::eucJp()
{
    return allOptions()[eucJpRow];
}
const TextEncodingOption &TextEncodingOption::eucKr()
{
    return allOptions()[eucKrRow];
}
const TextEncodingOption &TextEncodingOption::windows1252()
{
    return allOptions()[windows1252Row];
}
const TextEncodingOption &TextEncodingOption::isoLatin1()
{
    return allOptions()[isoLatin1Row];
}
