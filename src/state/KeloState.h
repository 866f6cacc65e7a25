#pragma once

#include "state/NavSection.h"
#include "state/NavigationSections.h"
#include "platform/DelayedWork.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

class DatabaseManager;
class MemosViewModel;
struct KeloMemo;
struct MemoStatistics;
class TodosViewModel;
struct TodoItem;

// The one state object of a window: the selected section, the toast, the saved navigation
// sections, and the owner of every feature's view model. Pages reach their view model through it.
// changed() fires on every change of its own state and, synchronously, on every change of the
// wired view models; the finer signals say what changed.
class KeloState final : public QObject
{
    Q_OBJECT

public:
    static constexpr int toastDurationMs = 2400;

    explicit KeloState(QObject *parent = nullptr);
    ~KeloState() override;

    NavSection selectedNav() const { return m_selectedNav; }
    void setSelectedNav(NavSection section);

    QString toastMessage() const { return m_toastMessage; }
    bool isToastVisible() const { return m_isToastVisible; }
    // Shows the message for 2.4 s; a new toast replaces the text at once and restarts the count.
    void showToast(const QString &message);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    MemosViewModel &memosVM() const { return *m_memosVM; }
    // Opens the edit sheet for the memo.
    void editMemo(const KeloMemo &memo);
    // Deletes the draft image at position and drops it from the input card's draft.
    void removeNewMemoImage(int position);
    // Statistics over every memo, with a 90-day small heatmap; computed on every call.
    MemoStatistics memoStatistics() const;
    // Shows the attachments folder in the file manager.
    void openMemoAttachmentsFolder();

    TodosViewModel &todosVM() const { return *m_todosVM; }
    // Shows the to-do in the to-dos page's detail drawer.
    void openTodoDetail(const TodoItem &todo);

    // Reloads every feature's stored data (asynchronous loads are only started).
    void reloadAllData();
    // What coming back to the application reloads: the memos, to-dos and time tracker.
    void reloadOnActivation();

    // Hand-offs to the image and PDF tools; they switch the page and report in a toast.
    void openImageInEditor(const QUrl &file);
    void sendFilesToBatchStudio(const QList<QUrl> &files);
    void sendFilesToStitchStudio(const QList<QUrl> &files);
    void sendFilesToImageToPdf(const QList<QUrl> &files);

    // The user's visible sections and their order.
    const QSet<QString> &visibleNavSectionIds() const { return m_navSections.visibleIds(); }
    const QList<NavSection> &navSectionsOrder() const { return m_navSections.order(); }
    QList<NavSection> orderedNavSections() const { return m_navSections.ordered(); }
    void loadNavSections();
    void moveNavSection(NavSection source, NavSection target, bool insertAfter);
    void moveNavSectionUp(NavSection section);
    void moveNavSectionDown(NavSection section);
    void toggleNavSectionVisibility(NavSection section, bool visible);
    void resetNavSections();
    void showAllNavSections();

signals:
    void changed();
    void selectedNavChanged();
    void toastChanged();
    void navSectionsChanged();

private:
    template<typename ViewModel> void wire(ViewModel &viewModel);
    void wireChildren();
    void subscribeToThemeManager();
    void hideToast();
    void closeImagePreviews();
    void notifyNavSections();

    NavSection m_selectedNav = NavSection::memos;
    QString m_toastMessage;
    bool m_isToastVisible = false;
    DelayedWork m_toastWorkItem;
    NavigationSections m_navSections;

    // The feature view models, declared (and so constructed) in this order: requirements,
    // database, quick view, services, memos, shortcuts, downloads, calendar, applications, todos,
    // time tracker, image tools, PDF tools, mind map, flowchart, UI design, whiteboard. Each is a
    // std::unique_ptr made in the constructor's initialiser list, wired in wireChildren() (all
    // but the whiteboard, whose page connects it itself) and loaded in reloadAllData().
    std::unique_ptr<MemosViewModel> m_memosVM;
    std::unique_ptr<TodosViewModel> m_todosVM;

    DatabaseManager &m_databaseManager;
};
