#pragma once

#include <QByteArray>

namespace EdidBlocks {

// A base EDID block: vendor DEL, product 0xa0b1, serial 12345, week 12 of 2021, a 3840x2160
// timing, the name "DELL U2720Q".
QByteArray dellU2720Q();

} // namespace EdidBlocks
