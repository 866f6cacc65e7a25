#pragma once

#include "features/launcher/QuickShortcut.h"
#include "platform/CoalescedWork.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KeloState;
class PaintedButton;
class QVBoxLayout;
class QuickShortcutsViewModel;
class ShortcutItemRow;

// The shortcuts bar at the right edge of the memos page, 220 points wide: the header with its add
// button (which asks for the add sheet), then the application shortcuts and the folder shortcuts
// in two groups, or a hint when there are none (once they were read). A row opens its target on a
// click and deletes its shortcut from its delete button. Rows are kept by id across reloads, so a
// row under the pointer keeps its hover look.
class RightShortcutsBarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barWidth = 220;

    explicit RightShortcutsBarView(KeloState &state, QWidget *parent = nullptr);

    PaintedButton *addButton() const { return m_addButton; }
    // The rows as shown, applications first.
    QList<ShortcutItemRow *> rows() const;
    // "应用程序 (N)", "常用目录与工程 (N)": the groups shown.
    const QStringList &groupTitles() const { return m_groupTitles; }
    bool showsEmptyHint() const;

    // The icon of the shortcut's target: a desktop entry's own icon (once its entry was read),
    // else the file's or folder's type icon; null when nothing exists at the target.
    QPixmap targetIcon(const QuickShortcut &shortcut, int size, qreal dpr) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QuickShortcutsViewModel &m_viewModel;
    PaintedButton *m_addButton = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_emptyHint = nullptr;
    QHash<QString, QPointer<ShortcutItemRow>> m_rows;
    QList<ShortcutItemRow *> m_shownRows;
    QList<QWidget *> m_titles;
    QStringList m_groupTitles;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
