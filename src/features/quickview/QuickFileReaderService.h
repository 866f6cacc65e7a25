#pragma once

#include "core/text/TextEncoding.h"

#include <QString>

#include <functional>
#include <optional>

// What reading one quick file gave: its text (the beginning of a larger file), or an error.
struct QuickFileReadResult
{
    QString content; // empty on error
    qint64 lineCount = 0; // lines of the bytes shown; 0 on error
    bool isTruncated = false; // more than the limit was there
    qint64 totalSizeBytes = 0; // size of the file (its target, for a link); 0 when unknown
    std::optional<QString> error; // the message for the user
    qint64 replacements = 0; // bad byte sequences shown as U+FFFD
    QString encodingName = QStringLiteral("UTF-8");
    TextEncoding encoding = TextEncoding::utf8();
};

// Reads quick files: at most a given number of bytes of any text file, decoded in a detected or
// chosen encoding. Plain functions, safe on any thread (the view model runs them on a worker).
namespace QuickFileReaderService {

// path: absolute, "~" already expanded. limit: the most bytes shown. A larger file is cut before
// the last line feed of its first limit bytes. encoding: none to detect; a chosen one always
// decodes, what it cannot read shown as U+FFFD (counted in replacements).
QuickFileReadResult readFile(
    const QString &path, qint64 limit, const std::optional<TextEncoding> &encoding = {});

// The number of lines in the bytes: line feeds, plus one for a last line without one.
qint64 countLines(QByteArrayView bytes);

// Shows the file selected in the file manager; a file that is gone opens its folder, a folder
// that is gone does nothing. path may begin with "~". answered tells, later, whether the file
// manager showed the file (see FileManager::revealItemAnswered); for a file that is gone it is
// told only when its folder could not be opened (false).
void revealInFileManager(const QString &path, std::function<void(bool shown)> answered = {});
// Opens the folder that holds the file, when that folder exists.
void openContainingFolder(const QString &path);

} // namespace QuickFileReaderService
