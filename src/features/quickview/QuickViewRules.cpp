/*
 * Answers the quick view's questions about paths, categories, counts and form texts. contentState
 * brings together pathExists and documentKind with the facts of the last read, while the form
 * checks build on trimmedFormText. No answers are remembered: existence is asked of the file
 * system at every call, so two calls in a row can differ when a file comes or goes.
 */
#include "features/quickview/QuickViewRules.h"

#include "platform/TildePath.h"

#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace QuickViewRules {

namespace {

// The suffix is what follows the last dot, so "a.tar.gz" gives "gz" and a name without a dot gives
// an empty text.
QString extensionOf(const QString &filePath)
{
    return QFileInfo(TildePath::expand(filePath)).suffix();
}

// The category takes in wide spaces such as U+3000. A line feed is a control character, not a
// space separator, and so does not match.
bool isFormSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

DocumentKind documentKind(const QString &filePath)
{
    static const QStringList word { "doc", "docx", "dot", "dotx", "docm" };
    static const QStringList presentation { "ppt", "pptx", "pot", "potx", "pps", "ppsx", "pptm" };
    // The lists hold lower-case extensions, so "REPORT.DOCX" has to be lowered to be found.
    const QString extension = extensionOf(filePath).toLower();
    if (word.contains(extension))
        return DocumentKind::wordDocument;
    if (presentation.contains(extension))
        return DocumentKind::presentation;
    return DocumentKind::text;
}

QString documentBadge(const QString &filePath)
{
    if (documentKind(filePath) == DocumentKind::text)
        return {};
    return extensionOf(filePath).toUpper();
}

QString documentColorHex(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::wordDocument:
        return QStringLiteral("2B579A");
    case DocumentKind::presentation:
        return QStringLiteral("D24726");
    case DocumentKind::text:
        break;
    }
    return {};
}

QString categoryIconName(const QString &category)
{
    if (category == u"日志")
        return QStringLiteral("doc.text.below.ecg.fill");
    if (category == u"配置")
        return QStringLiteral("gearshape.2.fill");
    if (category == u"脚本")
        return QStringLiteral("terminal.fill");
    if (category == u"文档")
        return QStringLiteral("text.book.closed.fill");
    // Any other category, since labels are free text, gets the plain document symbol.
    return QStringLiteral("doc.plaintext.fill");
}

QString lineCountText(qint64 lines, const QLocale &locale)
{
    QString digits = locale.toString(lines);
    // Falls back to ungrouped digits when the locale gives no text.
    if (digits.isEmpty())
        digits = QString::number(lines);
    return digits + QStringLiteral(" 行");
}

QString replacementNoteText(qint64 replacements, const QLocale &locale)
{
    if (replacements <= 0)
        return {};
    return locale.toString(replacements) + QStringLiteral(" 处无法解码，显示为 \uFFFD");
}

ContentState contentState(const ContentFacts &facts)
{
    if (facts.isLoading)
        return ContentState::loading;
    // The order decides: a deleted "a.docx" is missingFile, not wordDocument, and an existing one
    // is wordDocument even when hasReadError is set.
    if (facts.hasSelection) {
        if (!pathExists(facts.filePath))
            return ContentState::missingFile;
        switch (documentKind(facts.filePath)) {
        case DocumentKind::wordDocument:
            return ContentState::wordDocument;
        case DocumentKind::presentation:
            return ContentState::presentation;
        case DocumentKind::text:
            break;
        }
    }
    // Reached for text files and when nothing is selected.
    if (facts.hasReadError)
        return ContentState::readError;
    return facts.isContentEmpty ? ContentState::empty : ContentState::text;
}

bool pathExists(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    struct stat status
    {
    };
    // Just the success of stat counts; a link is followed, so it exists when its target does.
    return ::stat(TildePath::expand(filePath).toLocal8Bit().constData(), &status) == 0;
}

bool isFolder(const QString &filePath)
{
    const QString path = trimmedFormText(filePath);
    if (path.isEmpty())
        return false;
    struct stat status
    {
    };
    // A path that names nothing makes stat fail and gives false, so a missing file is not taken
    // for a folder.
    return ::stat(TildePath::expand(path).toLocal8Bit().constData(), &status) == 0
        && S_ISDIR(status.st_mode);
}

QString trimmedFormText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // "  a b " ends with begin 2 and end 5, giving "a b"; inner spaces stay. For a text of spaces
    // alone begin reaches end, the second loop does not run and the result is empty.
    while (begin < end && isFormSpace(text[begin]))
        ++begin;
    while (end > begin && isFormSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool canConfirm(const QString &name, const QString &filePath)
{
    return !trimmedFormText(name).isEmpty() && !trimmedFormText(filePath).isEmpty();
}

bool typedPathExists(const QString &typedPath)
{
    // trimmed() also drops line breaks, which trimmedFormText leaves in place.
    if (typedPath.trimmed().isEmpty())
        return false;
    return pathExists(typedPath);
}

BrowseResult browseFill(const QString &chosenPath, const QString &name, const QString &category)
{
    const QFileInfo info(chosenPath);
    BrowseResult result { name.isEmpty() ? info.fileName() : name, category };
    const QString extension = info.suffix().toLower();
    static const QStringList configuration { "env", "conf", "config", "json", "yaml", "yml", "toml",
        "ini", "mod" };
    static const QStringList scripts { "sh", "bash", "zsh", "py", "rb" };
    static const QStringList documents { "md", "txt", "doc" };
    // The first match wins: "/var/log/app.json" becomes a log although json is in the
    // configuration list. The ".env" prefix catches names such as ".env.local", whose suffix is
    // "local".
    if (extension == u"log" || chosenPath.contains(QStringLiteral("log")))
        result.category = QStringLiteral("日志");
    else if (configuration.contains(extension)
        || info.fileName().startsWith(QStringLiteral(".env")))
        result.category = QStringLiteral("配置");
    else if (scripts.contains(extension))
        result.category = QStringLiteral("脚本");
    else if (documents.contains(extension))
        result.category = QStringLiteral("文档");
    return result;
}

} // namespace QuickViewRules
