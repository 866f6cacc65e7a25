#pragma once

#include "features/settings/SettingsTab.h"

#include <QPointer>
#include <QWidget>

class KeloState;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class SettingsPageModel;
class SettingsTabButton;

// The page of the sidebar's settings entry: the header with the title and the tab bar, and under
// it the section of the selected tab in a scrolling column at most 720 wide. Each selection
// builds its section anew.
class SettingsMainView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxColumnWidth = 720;

    SettingsMainView(KeloState &state, QWidget *parent = nullptr);
    ~SettingsMainView() override;

    SettingsPageModel &model() const { return *m_model; }
    QList<SettingsTabButton *> tabButtons() const { return m_tabButtons; }
    SettingsTabButton *tabButton(SettingsTab tab) const;
    QWidget *section() const { return m_section; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuildTabs();
    void showSection(SettingsTab tab);
    QWidget *makeSection(SettingsTab tab);

    KeloState &m_state;
    SettingsPageModel *m_model = nullptr;
    QWidget *m_tabBar = nullptr;
    QHBoxLayout *m_tabLayout = nullptr;
    QList<SettingsTabButton *> m_tabButtons;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QPointer<QWidget> m_section;
};
