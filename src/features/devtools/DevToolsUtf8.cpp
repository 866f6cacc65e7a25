/*
 * Decodes a whole byte array as UTF-8 and gives the text, or nothing if the decoder met an error.
 */
#include "features/devtools/DevToolsUtf8.h"

#include <QStringDecoder>

std::optional<QString> DevToolsUtf8::strict(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    // Must follow the assignment to QString, since decode() does its work in that conversion.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
