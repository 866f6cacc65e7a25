#pragma once

#include <QByteArray>
#include <QString>

// A character encoding known to ICU, held by its canonical converter name: two values name the
// same encoding exactly when they are equal (the encoding menus put their check mark by it).
class TextEncoding final
{
public:
    TextEncoding() = default; // no encoding: isValid() is false

    // Any name or alias in ICU's table ("utf-8", "GBK", "Shift_JIS", "windows-1252", ...);
    // an unknown name gives an invalid value.
    static TextEncoding fromName(const QByteArray &name);
    static TextEncoding utf8();

    bool isValid() const { return !m_icuName.isEmpty(); }
    // ICU's canonical converter name, what ucnv_open takes.
    const QByteArray &icuName() const { return m_icuName; }
    // The IANA (else MIME) name of the encoding, else ICU's own name: "UTF-32BE", "KOI8-R".
    QString ianaName() const;

    bool operator==(const TextEncoding &) const = default;

private:
    QByteArray m_icuName;
};
