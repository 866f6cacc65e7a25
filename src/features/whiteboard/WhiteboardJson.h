#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The one JSON form of whiteboard boards and of the index, for the board files and the export,
// read and written from one table of JsonFields per record (core/JsonRecordList.h).
//
// Writing: members sorted by key, indented by 2, UTF-8 kept as it is; dates as
// "yyyy-MM-ddTHH:mm:ssZ" (UTC, whole seconds, the fraction dropped); Int fields as integers;
// absent optionals left out (never null); empty arrays written. A record holding a number that is
// not finite has no JSON form: the write fails before anything is produced.
//
// Reading is strict and all-or-nothing: a missing member, a null, a value of another JSON type, an
// unknown raw value, a number the field cannot hold (out of range, or with a fraction in an Int
// field) or a date of another shape fails the whole text. Optional members missing or null are
// absent; the members of other keys are kept in the record's extraMembers and written back in
// their place. Dates are exactly "yyyy-MM-ddTHH:mm:ss" and "Z" or "±HH:MM".
namespace WhiteboardJson {

// The error text of a failed write or read, for the log line.
std::optional<std::string> encode(const WhiteboardDocument &document, QString *error = nullptr);
std::optional<std::string> encode(const WhiteboardManifest &manifest, QString *error = nullptr);

std::optional<WhiteboardDocument> decodeDocument(std::string_view utf8, QString *error = nullptr);
std::optional<WhiteboardManifest> decodeManifest(std::string_view utf8, QString *error = nullptr);

std::string dateText(Date date);
std::optional<Date> dateFromText(std::string_view text);

} // namespace WhiteboardJson
