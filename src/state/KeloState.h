#pragma once

#include "state/Feature.h"
#include "state/FileHandOff.h"
#include "state/NavSection.h"
#include "state/NavigationSections.h"

#include "features/binary/BinaryRecords.h"
#include "features/downloads/DownloadItem.h"
#include "features/previews/PreviewKind.h"

#include "core/FeatureModel.h"
#include "core/ToastKind.h"
#include "platform/DelayedWork.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

struct TodoItem;

// The one state object of a window: the selected section, the toast, the saved navigation
// sections, and the owner of every feature's view model. It is made from the features' models
// (in construction order) and keeps each view model by its type: pages reach theirs through
// viewModel<T>(). changed() fires on every change of its own state and, synchronously, on every
// change of the view models; the finer signals say what changed. It uses no widget: the window,
// kelo-probe and the tests drive the same state.
class KeloState final : public QObject
{
    Q_OBJECT

public:
    static constexpr int toastDurationMs = 2400;

    // What the constructor reads of the stored data: everything, or the memos alone (the first
    // page; they are read off the main thread) with the rest left to loadRemainingData(), which
    // the window calls once its first frame is painted, and to the pages of the features that
    // load with their page (FeatureModel::loadsWithItsPage).
    enum class InitialLoad { everything, memosFirst };

    explicit KeloState(const QList<FeatureModel> &features, QObject *parent = nullptr);
    KeloState(const QList<FeatureModel> &features, InitialLoad load, QObject *parent = nullptr);
    ~KeloState() override;

    // The view model of type ViewModel; a state without that feature is a programming error.
    template<typename ViewModel> ViewModel &viewModel() const
    {
        return static_cast<ViewModel &>(requiredViewModel(ViewModel::staticMetaObject));
    }
    // The view model of type ViewModel, or nullptr when the state was made without its feature.
    template<typename ViewModel> ViewModel *findViewModel() const
    {
        return static_cast<ViewModel *>(viewModelOfType(ViewModel::staticMetaObject));
    }

    NavSection selectedNav() const { return m_selectedNav; }
    void setSelectedNav(NavSection section);

    QString toastMessage() const { return m_toastMessage; }
    ToastKind toastKind() const { return m_toastKind; }
    bool isToastVisible() const { return m_isToastVisible; }
    // Shows the message for 2.4 s; a new toast replaces the text at once and restarts the count.
    // Failures and things not done are warnings.
    void showToast(const QString &message, ToastKind kind = ToastKind::success);
    // Hides the toast now, before its time is up.
    void hideToast();
    // How long the toast still shows, in ms; -1 when it hides by itself no more.
    int toastRemainingMs() const { return m_toastWorkItem.remainingMs(); }

    // Edits held outside the view models (a drawer's fields, a panel's typing not yet handed
    // on) are written when savePendingWork() asks, for as long as holder lives: write stores them
    // or hands them to their view model, and returns what still could not be written.
    void holdPendingEdits(QObject *holder, std::function<QStringList()> write);
    // Writes everything pending: the held edits first, then each feature's (FeatureModel::
    // savePending), in the order of the features. The window closing, a page left and the
    // application quitting call it; returns what stays unsaved, named for the user.
    QStringList savePendingWork();
    // How long the end of a session (a logout) waits in all for what another program's lock
    // keeps from being written: systemd ends a process 90 s after asking it to.
    static constexpr int sessionEndWaitMs = 30000;
    // savePendingWork, tried again with the event loop running in between for as long as
    // something stays unsaved, at most waitMs in all: what a lock refused is written soon after
    // the lock ends. Returns what still could not be written.
    QStringList savePendingWorkWithin(int waitMs);
    // The same for a page left: the held edits are written, and each feature's pending saves are
    // started (FeatureModel::startSaving) without the window waiting for them.
    void startSavingPendingWork();

    // Shows the to-do in the to-dos page's detail drawer.
    void openTodoDetail(const TodoItem &todo);

    // Reloads every feature's stored data, in the order of the features (asynchronous loads are
    // only started).
    void reloadAllData();
    // Reads what the constructor left for later (InitialLoad::memosFirst); nothing when a full
    // reload came first or it was read already.
    void loadRemainingData();
    // What coming back to the application reloads: the features that ask for it.
    void reloadOnActivation();

    // The features' laboratory parts, each with its feature's view model (null for a feature
    // without one), in the order of the features: the settings laboratory reaches the features
    // only through them.
    struct LaboratoryPart
    {
        FeatureModel::LaboratoryPart part;
        QObject *viewModel = nullptr;
        // The feature's FeatureModel::beforeLaboratoryClear.
        std::function<void(QObject &viewModel, std::function<void(bool ready)> done)> beforeClear;
    };
    QList<LaboratoryPart> laboratoryParts() const;

    // The sections the features add to the settings page, handed over by the application from its
    // feature list, so the settings page shows them without knowing the features' views.
    void setSettingsSections(QList<Feature::SettingsSection> sections)
    {
        m_settingsSections = std::move(sections);
    }
    const QList<Feature::SettingsSection> &settingsSections() const { return m_settingsSections; }

    // Lays the preview of that kind over the window for the file at path: the one way in.
    void openPreview(PreviewKind kind, const QString &path);

    // The binary preview of a file of the downloads page: the file while it is open (none when
    // closed). Every opening is counted, so a preview opened again starts from its defaults.
    const std::optional<BinaryFile> &binaryPreview() const { return m_binaryPreview; }
    quint64 binaryPreviewOpenings() const { return m_binaryPreviewOpenings; }
    void openBinaryPreview(const BinaryFile &file);
    void closeBinaryPreview();

    // Hand-offs to the image and PDF tools; they switch the page and report in a toast. When
    // they proceed they close the downloads image preview (stitching also clears the downloads
    // multi-selection).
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
    void binaryPreviewChanged();

private:
    // Writes the edits held outside the view models; returns what could not be written.
    QStringList writeHeldEdits();

    struct OwnedFeature
    {
        FeatureModel model;
        std::unique_ptr<QObject> viewModel; // null for a feature without one
    };

    QObject *viewModelOfType(const QMetaObject &type) const;
    QObject &requiredViewModel(const QMetaObject &type) const;
    void wireChildren();
    void wireHandOffs();
    void closeImagePreviews();
    // A downloads entry's preview in the window's previews.
    void openDownloadPreview(DownloadPreviewKind kind, const QString &path);
    void handOffToImageTools(FileHandOff::Receiver receiver, const QList<QUrl> &files);
    void subscribeToThemeManager();
    void notifyNavSections();

    NavSection m_selectedNav = NavSection::memos;
    QString m_toastMessage;
    ToastKind m_toastKind = ToastKind::success;
    bool m_isToastVisible = false;
    DelayedWork m_toastWorkItem;
    NavigationSections m_navSections;
    QList<Feature::SettingsSection> m_settingsSections;
    std::vector<OwnedFeature> m_features; // in construction order
    struct PendingEdits
    {
        QPointer<QObject> holder;
        std::function<QStringList()> write;
    };
    QList<PendingEdits> m_pendingEdits;
    bool m_remainingDataPending = false; // loadRemainingData() has work
    std::optional<BinaryFile> m_binaryPreview;
    quint64 m_binaryPreviewOpenings = 0;
};
