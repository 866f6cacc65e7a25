#pragma once

#include "core/ui/DiagramToolbar.h"
#include "platform/CoalescedWork.h"

#include <functional>

class MindMapViewModel;
class PaintedButton;
class QMenu;
class SaveStatusView;

// The strip at the top of the mind-map page: the list toggle, the open map's title (a click
// renames it in place, Return commits; opening another map closes the field untouched), undo and
// redo, the save status, "保存", the theme menu, "导入", the export menu and the panel toggle. Its
// only state is the title's rename.
//
// The Markdown and JSON files take their text when the menu item is chosen; the view model
// writes them once the save dialog gave a path.
class MindMapToolbarView final : public DiagramDocumentToolbar
{
    Q_OBJECT

public:
    // Asks for a file to save to: the suggested name, the file type's filter, and what to do
    // with the chosen path (never called when cancelled).
    using SavePathRequest = std::function<void(const QString &suggestedName, const QString &filter,
        std::function<void(const QString &path)> chosen)>;

    explicit MindMapToolbarView(MindMapViewModel &viewModel, QWidget *parent = nullptr);

    void setSavePathRequest(SavePathRequest request) { m_savePath = std::move(request); }

    SaveStatusView *saveStatus() const { return m_status; }
    PaintedButton *saveButton() const { return m_save; }
    PaintedButton *themeMenuButton() const { return m_themeMenu; }
    PaintedButton *importButton() const { return m_import; }
    PaintedButton *exportMenuButton() const { return m_exportMenu; }
    PaintedButton *panelToggle() const { return m_panelToggle; }

    void buildThemeMenu(QMenu &menu);
    void buildExportMenu(QMenu &menu);
    void copyOutline();
    // Writes the open map's Markdown outline (or its JSON) to a file the user chooses.
    void exportMarkdownFile();
    void exportJSONFile();

    void refresh() override;

private:
    void exportTextFile(bool json);

    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    SavePathRequest m_savePath;
    SaveStatusView *m_status = nullptr;
    PaintedButton *m_save = nullptr;
    PaintedButton *m_themeMenu = nullptr;
    PaintedButton *m_import = nullptr;
    PaintedButton *m_exportMenu = nullptr;
    PaintedButton *m_panelToggle = nullptr;
};
