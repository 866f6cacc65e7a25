#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// flock(1) holding a lock file, as another program using the same files would, until release()
// (or for 60 s at the most).
class HeldFileLock final
{
public:
    explicit HeldFileLock(const QString &lockFile);
    ~HeldFileLock();

    HeldFileLock(const HeldFileLock &) = delete;
    HeldFileLock &operator=(const HeldFileLock &) = delete;

    bool isHolding() const { return m_holding; }
    void release();

private:
    QTemporaryDir m_folder;
    QProcess m_flock;
    bool m_holding = false;
};

} // namespace TestSupport
