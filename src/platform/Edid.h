#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the base block of a display's EDID (the 128 bytes a monitor reports about itself) says:
// our small reader, as Debian 12 has no EDID library.
namespace Edid {

struct Identity
{
    QString vendorId; // the three-letter PNP id ("DEL")
    QString productCode; // four hexadecimal digits, lower case ("a0b1")
    QString serialNumber; // the serial descriptor's text, else the serial number in decimal
    QString name; // the monitor name descriptor's text
    QString year; // of manufacture (or the model year)
    QString week; // of manufacture; empty when not given
    int preferredWidth = 0; // of the first detailed timing; 0 without one
    int preferredHeight = 0;

    bool operator==(const Identity &) const = default;
};

// None unless the bytes begin with a whole block carrying the EDID header.
std::optional<Identity> read(const QByteArray &edid);

} // namespace Edid
