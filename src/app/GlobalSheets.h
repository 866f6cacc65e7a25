#pragma once

#include "platform/CoalescedWork.h"
#include "state/Feature.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class KeloState;
class QDialog;
class QWidget;

// The feature forms that hang off the window rather than off a page: each is presented as a
// window-modal sheet while its view-model flag (or record) is set, whatever section is shown,
// and dismissing the sheet clears the flag. Every presentation builds the form afresh.
class GlobalSheets final : public QObject
{
    Q_OBJECT

public:
    using Entry = Feature::Sheet;

    GlobalSheets(KeloState &state, QWidget *host);
    GlobalSheets(KeloState &state, QWidget *host, QList<Entry> entries);
    ~GlobalSheets() override;

    // Opens and closes sheets to match the state now.
    void sync();
    QList<QDialog *> presentedSheets() const;

    // The sheets of every feature of the feature list, in its order.
    static QList<Entry> entries();

private:
    struct Presented
    {
        QString key;
        QPointer<QDialog> dialog;
        quint64 order = 0; // when it was presented
    };

    QWidget *topmostParent() const;
    void present(int index);
    void close(int index);

    KeloState &m_state;
    QWidget *m_host;
    QList<Entry> m_entries;
    QList<Presented> m_presented;
    quint64 m_presentations = 0;
    CoalescedWork m_sync { [this] { sync(); } };
};
