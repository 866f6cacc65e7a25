#include "support/HeldFileLock.h"

#include "support/Waiting.h"

#include <QFileInfo>

namespace TestSupport {

HeldFileLock::HeldFileLock(const QString &lockFile)
{
    const QString marker = m_folder.filePath(QStringLiteral("taken"));
    m_flock.start(QStringLiteral("flock"),
        { lockFile, QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("touch '%1'; timeout 60 cat >/dev/null").arg(marker) });
    m_holding
        = m_flock.waitForStarted() && waitFor([&] { return QFileInfo::exists(marker); }, 20000);
}

HeldFileLock::~HeldFileLock()
{
    release();
}

void HeldFileLock::release()
{
    if (m_flock.state() == QProcess::NotRunning)
        return;
    m_flock.closeWriteChannel();
    m_flock.waitForFinished();
    m_holding = false;
}

} // namespace TestSupport
