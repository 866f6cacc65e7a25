#pragma once

#include <QByteArray>
#include <QSize>

namespace TestSupport {

// A PNG of one white pixel whose header declares size instead, its header's CRC made right: a few
// bytes on disk that a reader of the header takes for a picture of that size, as a picture bomb
// or a picture past a bound.
QByteArray pngDeclaring(QSize size);

} // namespace TestSupport
