/*
 * Turns a command line into a request of two strings, kind and absolute path, or an empty list.
 * encoded and decoded carry that list between processes as NUL-separated bytes, and open checks it
 * again before acting on the state, because a decoded message can have any shape.
 */
#include "app/StartRequest.h"

#include "state/KeloState.h"

#include "core/FileEntryText.h"
#include "features/previews/PreviewKind.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace StartRequest {
namespace {

QString absolutePath(const QByteArray &path)
{
    if (path.startsWith('/'))
        return RegularFile::decodeName(path);
    QByteArray folder(4096, '\0');
    // ERANGE means the buffer is too short, so it doubles from 4096 bytes up to a last try at 2
    // MiB. On any other error the path stays relative.
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        if (errno != ERANGE || folder.size() > (1 << 20))
            return RegularFile::decodeName(path);
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return RegularFile::decodeName(folder + '/' + path);
}

} // namespace

QStringList fromArguments(int argc, char *argv[])
{
    // The bound leaves room for both values after the flag: with four arguments in all, only i = 1
    // is tried.
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--preview") == 0)
            return { QString::fromUtf8(argv[i + 1]), absolutePath(QByteArray(argv[i + 2])) };
    }
    return {};
}

QByteArray encoded(const QStringList &request)
{
    QList<QByteArray> parts;
    for (const QString &part : request)
        parts.append(RegularFile::encodeName(part));
    // NUL cannot occur inside a file path, so it separates the parts without escaping.
    return parts.join('\0');
}

QStringList decoded(const QByteArray &message)
{
    QStringList request;
    // Splitting empty bytes would give one empty part, not the empty list that stands for the
    // window alone.
    if (message.isEmpty())
        return request;
    for (const QByteArray &part : message.split('\0'))
        request.append(RegularFile::decodeName(part));
    return request;
}

QByteArray open(KeloState &state, const QStringList &request)
{
    if (request.size() != 2)
        return "front";
    const QString &path = request.at(1);
    const std::optional<PreviewKind> kind = EnumText::value<PreviewKind>(request.at(0));
    if (!kind && request.at(0) != u"binary")
        return "front";
    const QString name = RegularFile::displayText(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    const RegularFile::Status status = RegularFile::status(path);
    if (!status.exists) {
        state.showToast(QStringLiteral("文件不存在: ") + name, ToastKind::warning);
        return "not found " + RegularFile::encodeName(path);
    }
    if (kind) {
        state.openPreview(*kind, path);
    } else {
        state.setSelectedNav(NavSection::downloads);
        state.openBinaryPreview({ path, name, FileEntryText::sizeText(status.size, false) });
    }
    // The trace separates kind and path with a space where the message has a NUL.
    return "preview " + encoded(request).replace('\0', ' ');
}

} // namespace StartRequest
