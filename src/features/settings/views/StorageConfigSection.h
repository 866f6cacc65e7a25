#pragma once

#include "platform/BackgroundWork.h"

#include <QWidget>

class KeloState;
class QAbstractButton;
class StorageUsageBar;

// The storage tab: the card of the data folder (its size as a bar and a text, and the button that
// opens it in the file manager) and the card of the three storage statements. The size is walked
// off the main thread when the section comes on screen and after it opened the folder; the card
// shows the last result.
class StorageConfigSection final : public QWidget
{
    Q_OBJECT

public:
    // folder: the data folder to measure and open; empty: the program's (~/Kelo).
    StorageConfigSection(KeloState &state, QWidget *parent = nullptr, const QString &folder = {});

    qint64 size() const { return m_size; }
    QString sizeText() const;
    double fill() const;
    bool isMeasuring() const { return m_walks.isBusy(); }
    QAbstractButton *revealButton() const { return m_revealButton; }

    // Walks the folder again (off the main thread).
    void measure();

signals:
    void measured(qint64 size);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString folder() const;
    void reveal();

    KeloState &m_state;
    QString m_folder;
    qint64 m_size = 0;
    BackgroundWork m_walks;
    StorageUsageBar *m_bar = nullptr;
    QWidget *m_infoRow = nullptr;
    QAbstractButton *m_revealButton = nullptr;
};
