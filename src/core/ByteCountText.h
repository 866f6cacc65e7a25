#pragma once

#include <QString>

// The largest unit a size may be written in.
enum class ByteUnit { gigabyte, petabyte };

// A byte count as the file manager writes a file's size, in decimal units (1 KB = 1000 bytes):
// "842 字节" below a kilobyte ("0 字节" for nothing or less), then whole kilobytes ("12 KB"),
// megabytes with one decimal ("209.7 MB"), gigabytes and larger with two ("3.46 GB"), trailing
// zeros dropped ("2 MB"). A value that would round up to 1000 of its unit is written in the next
// one
// ("1 MB" for 999,600 bytes). At the largest unit the number grows on, with thousands grouped
// ("3,000 GB").
QString byteCountText(qint64 bytes, ByteUnit largest = ByteUnit::petabyte);

// The same text with its variations: the largest unit, and the number at the largest unit
// without thousands grouped ("1099.51 GB").
struct ByteCountStyle
{
    ByteUnit largest = ByteUnit::petabyte;
    bool groupsThousands = true;
};
QString byteCountText(qint64 bytes, const ByteCountStyle &style);
