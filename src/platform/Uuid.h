#pragma once

#include <QString>

// The one form of the random ids the program makes for its records, files and blocks.
namespace Uuid {

// A fresh random (version 4) UUID as 36 upper-case characters with hyphens and no braces:
// "0F8FAD5B-D9CB-469F-A165-70867728950E".
QString upperCase();

} // namespace Uuid
