#pragma once

#include "core/ui/DiagramToolbar.h"
#include "platform/CoalescedWork.h"

#include <QString>

#include <functional>

class PaintedButton;
class QMenu;
class QTimer;
class SaveStatusView;
class WhiteboardViewModel;

// The strip at the top of the whiteboard page: the boards list toggle, the open board's name
// (a click renames it in place, Return commits), undo and redo, new card and new section, the
// save status (refreshed every 30 s, so "已保存" turns into the save time by itself), "保存",
// "目录" (the board's folder in the file manager) and the export menu (JSON to the clipboard or
// to a file).
//
// The rename field belongs to the board it was opened on: when another board opens it closes
// without renaming anything.
class WhiteboardToolbarView final : public DiagramDocumentToolbar
{
    Q_OBJECT

public:
    // Asks for a file to save to (suggested name), calling chosen with the path unless cancelled.
    using SavePathRequest = std::function<void(
        const QString &suggestedName, std::function<void(const QString &path)> chosen)>;

    static constexpr int kStatusRefreshMs = 30'000;

    explicit WhiteboardToolbarView(WhiteboardViewModel &viewModel, QWidget *parent = nullptr);

    void setSavePathRequest(SavePathRequest request) { m_savePath = std::move(request); }

    PaintedButton *newCardButton() const { return m_newCard; }
    PaintedButton *newSectionButton() const { return m_newSection; }
    SaveStatusView *saveStatus() const { return m_status; }
    PaintedButton *saveButton() const { return m_save; }
    PaintedButton *folderButton() const { return m_folder; }
    PaintedButton *exportMenuButton() const { return m_exportMenu; }
    QTimer *statusTimer() const { return m_statusTimer; }

    void buildExportMenu(QMenu &menu);
    void copyJSON();
    void exportJSONFile();

    void refresh() override;

private:
    WhiteboardViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    SavePathRequest m_savePath;
    PaintedButton *m_newCard = nullptr;
    PaintedButton *m_newSection = nullptr;
    SaveStatusView *m_status = nullptr;
    PaintedButton *m_save = nullptr;
    PaintedButton *m_folder = nullptr;
    PaintedButton *m_exportMenu = nullptr;
    QTimer *m_statusTimer = nullptr;
};
