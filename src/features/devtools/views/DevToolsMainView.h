#pragma once

#include "features/devtools/DevToolTab.h"

#include <QList>
#include <QWidget>

class KeloState;
class PaintedButton;
class QLabel;
class QVBoxLayout;

// The developer tools page: a header with the title, the selected tool's description and a
// strip of six tabs (scrolling sideways when narrow), a divider, and the selected tool. Only
// that tool exists: selecting a tab builds it afresh and deletes the previous one with its state.
class DevToolsMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit DevToolsMainView(KeloState &state, QWidget *parent = nullptr);

    DevToolTab selectedTab() const { return m_selectedTab; }
    void selectTab(DevToolTab tab);
    QWidget *toolView() const { return m_tool; }
    PaintedButton *tabButton(DevToolTab tab) const;
    QString descriptionText() const;

    // The tool view of a tab, built with the window's state.
    static QWidget *makeToolView(DevToolTab tab, KeloState &state, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showTool();

    KeloState &m_state;
    DevToolTab m_selectedTab = DevToolTab::timestamp;
    QLabel *m_description = nullptr;
    QList<PaintedButton *> m_tabButtons;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_tool = nullptr;
};
