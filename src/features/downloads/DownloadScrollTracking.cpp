/*
 * Decides when a stored scroll offset is handed back for restoring and when a new position is
 * worth storing. Both update and attach end in restoreIfNeeded, so whichever call supplies the
 * last missing condition returns the target.
 */
#include "features/downloads/DownloadScrollTracking.h"

#include <cmath>

std::optional<double> DownloadScrollTracking::update(
    const QString &folderPath, const std::optional<double> &targetOffsetY, bool isDataLoading)
{
    m_folderPath = folderPath;
    m_targetOffsetY = targetOffsetY;
    m_isDataLoading = isDataLoading;
    return restoreIfNeeded();
}

std::optional<double> DownloadScrollTracking::attach()
{
    m_attached = true;
    return restoreIfNeeded();
}

std::optional<std::pair<QString, double>> DownloadScrollTracking::boundsChanged(double y) const
{
    if (m_isRestoring || m_isDataLoading || !m_attached || m_folderPath.isEmpty())
        return std::nullopt;
    return std::make_pair(m_folderPath, y);
}

bool DownloadScrollTracking::moves(double current, double target)
{
    // Strictly greater: from 100 to 100.5 the view stays, to 100.6 it moves.
    return std::abs(current - target) > kTolerance;
}

std::optional<double> DownloadScrollTracking::restoreIfNeeded()
{
    if (!m_targetOffsetY || !m_attached || m_folderPath.isEmpty() || m_isDataLoading)
        return std::nullopt;
    // Exactly the pair restored last: the view stays where the user scrolled it since.
    if (m_lastAppliedFolder == m_folderPath && m_lastAppliedTarget == *m_targetOffsetY)
        return std::nullopt;
    // Set before the target is returned, so boundsChanged reports none of the positions the
    // restore itself passes through until restoreEnded.
    m_isRestoring = true;
    m_lastAppliedFolder = m_folderPath;
    m_lastAppliedTarget = *m_targetOffsetY;
    return m_targetOffsetY;
}
