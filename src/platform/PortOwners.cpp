/*
 * Adapts the ListeningSockets functions to the PortOwners interface. Both factories build the same
 * class and differ only in the root folder, which is fixed at construction and passed on with each
 * call.
 */
#include "platform/PortOwners.h"

#include <QFileInfo>

namespace {

class ProcFolderPortOwners final : public PortOwners
{
public:
    explicit ProcFolderPortOwners(QString procRoot)
        : m_procRoot(std::move(procRoot))
    { }

    QList<ListeningSockets::Socket> listening() override
    {
        return ListeningSockets::all(m_procRoot);
    }
    QHash<quint64, int> ownersOf(const QList<quint64> &inodes) override
    {
        return ListeningSockets::ownersOf(inodes, m_procRoot);
    }
    bool isRunning(int pid) override
    {
        // A zombie its parent has not reaped still has its folder, so it counts as running.
        return QFileInfo::exists(m_procRoot + QLatin1Char('/') + QString::number(pid));
    }

private:
    const QString m_procRoot;
};

} // namespace

std::shared_ptr<PortOwners> PortOwners::running()
{
    return std::make_shared<ProcFolderPortOwners>(QStringLiteral("/proc"));
}

std::shared_ptr<PortOwners> PortOwners::inFolder(const QString &procRoot)
{
    return std::make_shared<ProcFolderPortOwners>(procRoot);
}
