#include "support/EdidBlocks.h"

QByteArray EdidBlocks::dellU2720Q()
{
    QByteArray edid(128, '\0');
    const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    edid.replace(0, 8, header);
    const unsigned vendor = (('D' - 'A' + 1) << 10) | (('E' - 'A' + 1) << 5) | ('L' - 'A' + 1);
    edid[8] = char(vendor >> 8);
    edid[9] = char(vendor & 0xFF);
    edid[10] = char(0xb1);
    edid[11] = char(0xa0);
    edid[12] = char(12345 & 0xFF);
    edid[13] = char(12345 >> 8);
    edid[16] = 12;
    edid[17] = char(2021 - 1990);
    // Detailed timing: a pixel clock, 3840 (0xF00) x 2160 (0x870).
    edid[54] = 0x1A;
    edid[55] = 0x68;
    edid[56] = char(0x00);
    edid[58] = char(0xF0);
    edid[59] = char(0x70);
    edid[61] = char(0x80);
    // Monitor name descriptor.
    const QByteArray name = "DELL U2720Q\n ";
    edid[72 + 3] = char(0xFC);
    edid.replace(72 + 5, name.size(), name);
    return edid;
}
