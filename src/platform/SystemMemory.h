#pragma once

#include <optional>

#include <QtGlobal>

// What the kernel says of the machine's memory.
namespace SystemMemory {

// The memory a program may still take without swapping (MemAvailable of /proc/meminfo), in
// bytes; nothing when it cannot be read. Any thread.
std::optional<qint64> availableBytes();

} // namespace SystemMemory
