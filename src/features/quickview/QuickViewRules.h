#pragma once

#include <QLocale>
#include <QString>

// The rules of the quick view page that need no widget: how a file's kind, symbol and facts are
// told, which state the content area shows, how typed form texts are trimmed and what a file
// chosen in the file panel fills in.
namespace QuickViewRules {

enum class DocumentKind { text, wordDocument, presentation };

// By the lower-cased extension of the path ("~" expanded first).
DocumentKind documentKind(const QString &filePath);
// The kind badge: the extension in capitals ("DOCX"); empty for text.
QString documentBadge(const QString &filePath);
// The badge colour of a document kind, as six hex digits; empty for text.
QString documentColorHex(DocumentKind kind);

// The tab's symbol for a category (compared exactly).
QString categoryIconName(const QString &category);

// "12,345 行" in the locale's grouping.
QString lineCountText(qint64 lines, const QLocale &locale = QLocale::system());
// The header's note that bad bytes show as U+FFFD ("3 处无法解码，显示为 �"); empty for none.
QString replacementNoteText(qint64 replacements, const QLocale &locale = QLocale::system());

// What the content area shows, the first that holds: loading, the missing file, a Word
// document, a presentation, the read's error (a FIFO, a file that cannot be opened), empty
// content, the text.
enum class ContentState {
    loading,
    missingFile,
    wordDocument,
    presentation,
    readError,
    empty,
    text
};
struct ContentFacts
{
    bool isLoading = false;
    bool hasSelection = false;
    QString filePath; // of the selected file, as stored
    bool isContentEmpty = true;
    bool hasReadError = false;
};
ContentState contentState(const ContentFacts &facts);

// Whether something (a file or a folder) exists at the path, "~" expanded.
bool pathExists(const QString &filePath);
// Whether the path (trimmed, "~" expanded) names a folder, which a quick file cannot be.
bool isFolder(const QString &filePath);
inline const QString folderRefusal = QStringLiteral("这是一个文件夹，请选择文件");

// A form text without the spaces (any Unicode space separator) and tabs at its ends; line breaks
// stay.
QString trimmedFormText(const QString &text);
// Both texts hold something after trimming.
bool canConfirm(const QString &name, const QString &filePath);
// The path status line's answer: nothing after trimming white space and line breaks is false;
// otherwise whether the path as typed (untrimmed) names something.
bool typedPathExists(const QString &typedPath);

// What a file chosen in the add sheet's file panel fills in.
struct BrowseResult
{
    QString name;
    QString category;
};
// The name becomes the file name when name is exactly empty; the category is guessed from the
// extension and the path, else stays.
BrowseResult browseFill(const QString &chosenPath, const QString &name, const QString &category);

} // namespace QuickViewRules
