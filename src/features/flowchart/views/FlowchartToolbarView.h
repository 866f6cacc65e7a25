#pragma once

#include "core/ui/DiagramToolbar.h"
#include "platform/CoalescedWork.h"

#include <QString>

#include <functional>

class FlowchartViewModel;
class PaintedButton;
class QHBoxLayout;
class QMenu;
class QVariantAnimation;

// The strip across the top of the flowchart page: the sidebar toggle, the open chart's title
// (a click edits it in place, Return renames, Escape leaves it), undo and redo, the snap pill,
// and at the right the save status, the save button, the theme menu, the export menu and the
// inspector pill.
//
// The export menu saves a PNG (through the view model), copies the picture or the Markdown
// description, and has the view model write the chart's JSON, taken at the click, to the file the
// save dialog gives.
class FlowchartToolbarView final : public DiagramToolbarStrip
{
    Q_OBJECT

public:
    // Asks for a file to save to without waiting for the answer; chosen runs with the path once
    // confirmed.
    using SavePathRequest = std::function<void(const QString &suggestedName, const QString &filter,
        std::function<void(const QString &)> chosen)>;

    FlowchartToolbarView(
        FlowchartViewModel &viewModel, SavePathRequest requestPath, QWidget *parent = nullptr);

    // The open chart's title: Escape in its field leaves the title, and the field closes
    // untouched when another chart opens.
    DiagramTitleEditor *titleEditor() const { return m_titleEditor; }
    QMenu *themeMenu() const { return m_themeMenu; }
    QMenu *exportMenu() const { return m_exportMenu; }
    // The export menu's own two entries.
    void copyOutlineToPasteboard();
    void exportJSONWithPanel();
    // How far the two panel toggles show their "on" colours (0...1): they ease in and out over
    // 0.2 s when their panel opens or closes; the snap pill changes at once.
    double sidebarToggleAmount() const { return m_sidebarAmount; }
    double inspectorToggleAmount() const { return m_inspectorAmount; }
    void finishAnimations();

private:
    QHBoxLayout *buildLeadingGroup();
    QHBoxLayout *buildHistoryButtons();
    QHBoxLayout *buildTrailingGroup();
    void buildThemeMenu();
    PaintedButton *buildExportMenu();

    void refresh();
    void followFlag(bool on, double &amount, double &from, QVariantAnimation *animation);

    FlowchartViewModel &m_viewModel;
    SavePathRequest m_requestPath;
    CoalescedWork m_refresh;
    PaintedButton *m_sidebarToggle = nullptr;
    DiagramTitleEditor *m_titleEditor = nullptr;
    PaintedButton *m_snap = nullptr;
    SaveStatusView *m_saveStatus = nullptr;
    PaintedButton *m_themeButton = nullptr;
    PaintedButton *m_inspectorToggle = nullptr;
    QMenu *m_themeMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    QList<QWidget *> m_repaintOnChange;
    // The save status, save, theme and export: shown only while a chart is open.
    QList<QWidget *> m_chartOnly;
    double m_sidebarAmount = 0;
    double m_sidebarFrom = 0;
    double m_inspectorAmount = 0;
    double m_inspectorFrom = 0;
    QVariantAnimation *m_sidebarAnimation = nullptr;
    QVariantAnimation *m_inspectorAnimation = nullptr;
};
