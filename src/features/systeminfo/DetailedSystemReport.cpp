/*
 * Builds the identity texts of the report's items, the connection text of a display and the
 * capacity text. The ids are computed from the item's fields on every call, so a changed field can
 * change the id. Only the audio id needs number formatting, which shortestDecimal does.
 */
#include "features/systeminfo/DetailedSystemReport.h"

#include "features/systeminfo/SystemMetrics.h"

#include <charconv>
#include <cmath>

namespace {

// The shortest decimal text that reads back as the same double, always with a fraction
// (48000 gives "48000.0").
QString shortestDecimal(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text
        = error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QString::number(value);
    // Text with an exponent stays as it is, because ".0" after "1e+22" would not be a number, and
    // infinity or NaN gets no fraction either.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.'))
        && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString StorageVolumeReportItem::id() const
{
    return volumeUUID.isEmpty() ? bsdName : volumeUUID;
}

QString DisplayDeviceReportItem::id() const
{
    return name + QLatin1Char('_') + pixels + QLatin1Char('_') + resolution;
}

QString NetworkInterfaceReportItem::id() const
{
    return bsdInterface.isEmpty() ? name : bsdInterface;
}

QString AudioDeviceReportItem::id() const
{
    return name + QLatin1Char('_') + transportType + QLatin1Char('_') + shortestDecimal(sampleRate);
}

QString BluetoothDeviceReportItem::id() const
{
    return address.isEmpty() ? name : address;
}

QString DisplayDeviceReportItem::connectionText(
    const QString &connectorKind, bool isMain, Origin origin)
{
    if (!connectorKind.isEmpty())
        return connectorKind;
    if (isMain)
        return QStringLiteral("内置显示屏 / 直连");
    return origin == Origin::screen ? QStringLiteral("外接显示器") : QStringLiteral("外接输出");
}

QString formatReportCapacity(quint64 bytes)
{
    const double gigabytes = double(bytes) / kBytesPerGiB;
    // The switch comes at 1000 but the divisor is 1024, so exactly 1000 GB reads "0.98 TB".
    if (gigabytes >= 1000)
        return QString::asprintf("%.2f TB", gigabytes / 1024);
    return QString::asprintf("%.1f GB", gigabytes);
}
