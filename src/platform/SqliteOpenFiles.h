#pragma once

#include <cstdint>

#include <sys/types.h>

// Which files this process's SQLite connections have open: their databases, write-ahead logs and
// shared-memory files, whatever part of the program opened them. POSIX record locks belong to
// the process and the file, so these are the files whose locks closing another descriptor would
// drop (see RegularFile::Descriptor).
//
// The answer comes from SQLite itself: the default file system of SQLite in this process is the
// system's own one behind a thin layer that notes each file as it opens and lets it go as it
// closes. The layer is put in place before main() runs, so no connection opens without it.
namespace SqliteOpenFiles {

// Whether a connection of this process has the file (device, inode) open now.
bool isOpen(dev_t device, ino_t inode);

// A number that changes whenever a connection lets one of its files go.
std::uint64_t closings();

} // namespace SqliteOpenFiles
