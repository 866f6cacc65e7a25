#include "app/GlobalSheets.h"

#include "app/FeatureList.h"

#include "state/KeloState.h"

#include <QDialog>

QList<GlobalSheets::Entry> GlobalSheets::entries()
{
    QList<Entry> list;
    for (const Feature &feature : FeatureList::all())
        list.append(feature.sheets);
    return list;
}

GlobalSheets::GlobalSheets(KeloState &state, QWidget *host)
    : GlobalSheets(state, host, entries())
{ }

GlobalSheets::GlobalSheets(KeloState &state, QWidget *host, QList<Entry> entries)
    : QObject(host)
    , m_state(state)
    , m_host(host)
    , m_entries(std::move(entries))
    , m_presented(m_entries.size())
{
    connect(&m_state, &KeloState::changed, this, [this] { m_sync.request(); });
}

GlobalSheets::~GlobalSheets()
{
    for (const Presented &presented : std::as_const(m_presented)) {
        if (presented.dialog) {
            presented.dialog->disconnect(this);
            delete presented.dialog;
        }
    }
}

void GlobalSheets::sync()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString key = m_entries[i].presentation(m_state);
        if (key == m_presented[i].key && (key.isEmpty() || m_presented[i].dialog))
            continue;
        close(i);
        if (!key.isEmpty()) {
            m_presented[i].key = key;
            present(i);
        }
    }
}

QList<QDialog *> GlobalSheets::presentedSheets() const
{
    QList<QDialog *> sheets;
    for (const Presented &presented : m_presented) {
        if (presented.dialog)
            sheets.append(presented.dialog);
    }
    return sheets;
}

QWidget *GlobalSheets::topmostParent() const
{
    // A sheet asked for while another is open (the add sheet from the manage sheet's footer)
    // opens over the one presented last.
    QWidget *top = m_host;
    quint64 latest = 0;
    for (const Presented &presented : m_presented) {
        if (presented.dialog && presented.dialog->isVisible() && presented.order > latest) {
            latest = presented.order;
            top = presented.dialog;
        }
    }
    return top;
}

void GlobalSheets::present(int index)
{
    QDialog *dialog = m_entries[index].create(m_state, topmostParent());
    if (!dialog) {
        m_presented[index].key.clear();
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    m_presented[index].dialog = dialog;
    m_presented[index].order = ++m_presentations;
    // Dismissed by the user (Escape, the close button, a footer button): clear the flag so the
    // view model knows the form is gone.
    connect(dialog, &QDialog::finished, this, [this, index, dialog] {
        if (m_presented[index].dialog != dialog)
            return;
        m_presented[index] = {};
        m_entries[index].dismiss(m_state);
    });
    dialog->open();
}

void GlobalSheets::close(int index)
{
    Presented presented = m_presented[index];
    m_presented[index] = {};
    if (presented.dialog) {
        presented.dialog->disconnect(this);
        presented.dialog->close();
    }
}
