#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

#include <functional>

class DiagramTitleEditor;
class MindMapViewModel;
class PaintedButton;
class QLineEdit;
class QMenu;
class SaveStatusView;

// The strip at the top of the mind-map page: the list toggle, the open map's title (a click
// renames it in place, Return commits; opening another map closes the field untouched), undo and redo, the save status, "保存", the theme menu,
// "导入", the export menu and the panel toggle. Its only state is the title's rename.
//
// The Markdown and JSON files take their text when the menu item is chosen, are written whole
// (QSaveFile) and a failed write says so instead of reporting success.
class MindMapToolbarView final : public QWidget
{
    Q_OBJECT

public:
    // Asks for a file to save to: the suggested name, the file type's filter, and what to do
    // with the chosen path (never called when cancelled).
    using SavePathRequest = std::function<void(const QString &suggestedName, const QString &filter,
        std::function<void(const QString &path)> chosen)>;

    explicit MindMapToolbarView(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    void setSavePathRequest(SavePathRequest request) { m_savePath = std::move(request); }

    PaintedButton *sidebarToggle() const { return m_sidebarToggle; }
    PaintedButton *titleButton() const;
    QLineEdit *titleField() const;
    PaintedButton *undoButton() const { return m_undo; }
    PaintedButton *redoButton() const { return m_redo; }
    SaveStatusView *saveStatus() const { return m_status; }
    PaintedButton *saveButton() const { return m_save; }
    PaintedButton *themeMenuButton() const { return m_themeMenu; }
    PaintedButton *importButton() const { return m_import; }
    PaintedButton *exportMenuButton() const { return m_exportMenu; }
    PaintedButton *panelToggle() const { return m_panelToggle; }
    bool isEditingTitle() const;

    void buildThemeMenu(QMenu &menu);
    void buildExportMenu(QMenu &menu);
    void startTitleRename();
    void commitTitleRename();
    void copyOutline();
    // Writes the open map's Markdown outline (or its JSON) to a file the user chooses.
    void exportMarkdownFile();
    void exportJSONFile();

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void exportTextFile(bool json);

    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    SavePathRequest m_savePath;
    PaintedButton *m_sidebarToggle = nullptr;
    DiagramTitleEditor *m_title = nullptr;
    PaintedButton *m_undo = nullptr;
    PaintedButton *m_redo = nullptr;
    SaveStatusView *m_status = nullptr;
    PaintedButton *m_save = nullptr;
    PaintedButton *m_themeMenu = nullptr;
    PaintedButton *m_import = nullptr;
    PaintedButton *m_exportMenu = nullptr;
    PaintedButton *m_panelToggle = nullptr;
};
