#pragma once

#include <QString>

#include <optional>
#include <utility>

// The decisions of the scroll position tracker that the downloads list and grid embed: when a
// change of the vertical position is reported for the shown folder, and when a restore of the
// folder's stored position is due. The widget side feeds it (the inputs on every update, the
// scroll area it found or lost, the positions the scroll bar reaches, the end of a restore's last
// step) and does what it answers; tests and the probe drive it alone.
//
// A (folder, target) pair is restored once: the updates that follow every change of the host and
// the user's own scrolling do not pull the view back, while a new target or another folder with
// a target restores again. Nothing is reported while the listing loads, while a restore runs, or
// with an empty folder path.
class DownloadScrollTracking
{
public:
    // A restore step leaves the position alone when it is this close to the target.
    static constexpr double kTolerance = 0.5;
    // The delays of a restore's three steps after it is scheduled, in milliseconds.
    static constexpr int kStepDelaysMs[3] = { 0, 30, 80 };

    // Copies the host's inputs; the target of a restore scheduled now, else nothing.
    std::optional<double> update(
        const QString &folderPath, const std::optional<double> &targetOffsetY, bool isDataLoading);
    // The scroll area was found (a restore already asked for is scheduled now) or went away.
    std::optional<double> attach();
    void detach() { m_attached = false; }
    // The position changed to y: the folder and position to store, or nothing.
    std::optional<std::pair<QString, double>> boundsChanged(double y) const;
    // The last step of the running restore has run.
    void restoreEnded() { m_isRestoring = false; }

    // Whether a restore step moves a view at current to target.
    static bool moves(double current, double target);

    bool isAttached() const { return m_attached; }
    bool isRestoring() const { return m_isRestoring; }
    const QString &folderPath() const { return m_folderPath; }

private:
    std::optional<double> restoreIfNeeded();

    QString m_folderPath;
    std::optional<double> m_targetOffsetY;
    bool m_isDataLoading = false;
    bool m_attached = false;
    bool m_isRestoring = false;
    std::optional<QString> m_lastAppliedFolder;
    std::optional<double> m_lastAppliedTarget;
};
