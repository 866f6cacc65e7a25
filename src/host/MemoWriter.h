#pragma once

#include <nlohmann/json.hpp>

// Turns a clip into a new row of the memos table of ~/Kelo/kelo.sqlite.

// Prepares the data folder: takes over ~/Lumtra and lumtra.sqlite from earlier versions and
// creates ~/Kelo and its attachments folder. Failures are ignored.
void ensureDirectories();

// Prepares the database: write-ahead log, the memos table and index, the source_url column.
void initDatabase();

// Saves the payload of a "saveMemo" message and returns the reply.
nlohmann::json saveMemoRecord(const nlohmann::json &payload);
