#include "state/KeloState.h"

#include "state/FileHandOff.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatistics.h"
#include "features/memos/MemosViewModel.h"
#include "features/todos/TodosViewModel.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "platform/Preferences.h"

#include <QDesktopServices>
#include <QPointer>

namespace {

// Whether receiver takes any of files. When it takes none, the toast says why (an empty list
// passes without a word).
bool handOffProceeds(KeloState &state, FileHandOff::Receiver receiver, const QList<QUrl> &files)
{
    const FileHandOff::Plan plan = FileHandOff::plan(receiver, files);
    if (plan.ignored)
        return false;
    if (!plan.proceeds()) {
        state.showToast(plan.toast);
        return false;
    }
    return true;
}

} // namespace

// Connects a view model's toast callback and change notifications to this state. The callback
// holds the state weakly, so a toast arriving after the window closed is dropped.
template<typename ViewModel> void KeloState::wire(ViewModel &viewModel)
{
    auto toast = [self = QPointer<KeloState>(this)](const QString &message) {
        if (self)
            self->showToast(message);
    };
    if constexpr (requires { viewModel.setOnShowToast(toast); })
        viewModel.setOnShowToast(toast);
    else
        viewModel.onShowToast = toast;
    connect(&viewModel, &ViewModel::changed, this, &KeloState::changed);
}

KeloState::KeloState(QObject *parent)
    : QObject(parent)
    , m_navSections(Preferences::shared())
    , m_memosVM(std::make_unique<MemosViewModel>())
    , m_todosVM(std::make_unique<TodosViewModel>())
    , m_databaseManager(DatabaseManager::shared())
{
    loadNavSections();
    wireChildren();
    reloadAllData();
    subscribeToThemeManager();
}

KeloState::~KeloState()
{
    // View models going down with this object must not reach the views through changed().
    blockSignals(true);
}

void KeloState::wireChildren()
{
    wire(*m_memosVM);
    m_memosVM->onOpenImageInEditor = [self = QPointer<KeloState>(this)](const QUrl &file) {
        if (self)
            self->openImageInEditor(file);
    };
    wire(*m_todosVM);
}

void KeloState::subscribeToThemeManager()
{
    connect(&ThemeManager::shared(), &ThemeManager::changed, this, &KeloState::changed);
}

void KeloState::openTodoDetail(const TodoItem &todo)
{
    m_todosVM->setSelectedTodo(todo);
    m_todosVM->setTodoDetailDrawerOpen(true);
}

void KeloState::setSelectedNav(NavSection section)
{
    if (section == m_selectedNav)
        return;
    m_selectedNav = section;
    emit selectedNavChanged();
    emit changed();
}

void KeloState::showToast(const QString &message)
{
    m_toastWorkItem.cancel();
    m_toastMessage = message;
    m_isToastVisible = true;
    m_toastWorkItem.schedule(toastDurationMs, [self = QPointer<KeloState>(this)] {
        if (self)
            self->hideToast();
    });
    emit toastChanged();
    emit changed();
}

void KeloState::hideToast()
{
    m_isToastVisible = false;
    emit toastChanged();
    emit changed();
}

void KeloState::reloadAllData()
{
    m_memosVM->loadMemos();
    m_todosVM->loadData();
}

void KeloState::reloadOnActivation()
{
    m_memosVM->loadMemos();
    m_todosVM->loadData();
}

void KeloState::editMemo(const KeloMemo &memo)
{
    m_memosVM->editMemo(memo);
}

void KeloState::removeNewMemoImage(int position)
{
    m_memosVM->removeNewMemoImage(position);
}

MemoStatistics KeloState::memoStatistics() const
{
    return MemoStatistics::compute(m_memosVM->allMemos(), int(m_memosVM->memoTags().size()), 90);
}

void KeloState::openMemoAttachmentsFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_memosVM->memoRepo().attachmentsDirectory()));
    m_memosVM->showToast(QStringLiteral("已在文件管理器中打开 Kelo 集中附件存储目录"));
}

void KeloState::closeImagePreviews()
{
    m_memosVM->setImagePreviewModalOpen(false);
    // The downloads image preview closes here once it exists.
}

void KeloState::openImageInEditor(const QUrl &file)
{
    Q_UNUSED(file);
    // Without the image editor there is nothing to open the file in: say so and stay.
    showToast(QStringLiteral("图片工具尚未就绪"));
}

void KeloState::sendFilesToBatchStudio(const QList<QUrl> &files)
{
    if (handOffProceeds(*this, FileHandOff::Receiver::batchStudio, files))
        showToast(QStringLiteral("图片工具尚未就绪"));
}

void KeloState::sendFilesToStitchStudio(const QList<QUrl> &files)
{
    if (handOffProceeds(*this, FileHandOff::Receiver::stitchStudio, files))
        showToast(QStringLiteral("图片工具尚未就绪"));
}

void KeloState::sendFilesToImageToPdf(const QList<QUrl> &files)
{
    if (handOffProceeds(*this, FileHandOff::Receiver::imageToPdf, files))
        showToast(QStringLiteral("PDF 工具尚未就绪"));
}

void KeloState::notifyNavSections()
{
    emit navSectionsChanged();
    emit changed();
}

void KeloState::loadNavSections()
{
    m_navSections.load();
    notifyNavSections();
}

void KeloState::moveNavSection(NavSection source, NavSection target, bool insertAfter)
{
    if (m_navSections.move(source, target, insertAfter))
        notifyNavSections();
}

void KeloState::moveNavSectionUp(NavSection section)
{
    if (m_navSections.moveUp(section))
        notifyNavSections();
}

void KeloState::moveNavSectionDown(NavSection section)
{
    if (m_navSections.moveDown(section))
        notifyNavSections();
}

void KeloState::toggleNavSectionVisibility(NavSection section, bool visible)
{
    const auto result = m_navSections.setVisible(section, visible);
    if (result == NavigationSections::VisibilityChange::refusedLastVisible) {
        showToast(NavigationSections::keepOneVisibleMessage());
        return;
    }
    if (!visible && m_selectedNav == section) {
        const QList<NavSection> listed = m_navSections.ordered();
        if (!listed.isEmpty())
            setSelectedNav(listed.first());
    }
    notifyNavSections();
}

void KeloState::resetNavSections()
{
    m_navSections.reset();
    notifyNavSections();
    showToast(NavigationSections::resetMessage());
}

void KeloState::showAllNavSections()
{
    m_navSections.showAll();
    notifyNavSections();
    showToast(NavigationSections::showAllMessage());
}
