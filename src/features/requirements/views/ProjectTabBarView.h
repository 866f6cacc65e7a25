#pragma once

#include "core/ui/HoverButton.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class KeloState;
class PaintedButton;
class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;
class RequirementsViewModel;

// One tab of the project strip: the key chip (white on the accent when selected, else on the
// project's colour at 18 %) and the name (at most 160 points, its tooltip the full name).
class ProjectTabItemView final : public HoverButton
{
    Q_OBJECT

public:
    ProjectTabItemView(const QString &identity, const QString &key, const QString &name,
        const QString &colorHex, QWidget *parent = nullptr);

    const QString &identity() const { return m_identity; }
    const QString &key() const { return m_key; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

    // The chip's fill now (tests).
    QColor chipFill() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_identity;
    QString m_key;
    QString m_name;
    QString m_colorHex;
    bool m_selected = false;
};

// The bar at the top of the requirements page: the scrolling strip of tabs ("全部需求" and one
// per project), then the project list menu, the manage menu and "新建需求". Choosing a tab
// selects that project (or all) and reloads the issues; the selected tab scrolls to the centre.
class ProjectTabBarView final : public QWidget
{
    Q_OBJECT

public:
    ProjectTabBarView(
        KeloState &state, RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    QList<ProjectTabItemView *> tabs() const { return m_tabs; }
    PaintedButton *projectListButton() const { return m_projectList; }
    PaintedButton *manageButton() const { return m_manage; }
    PaintedButton *newIssueButton() const { return m_newIssue; }
    QScrollArea *strip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildTabs();
    void updateSelection();
    void select(const std::optional<QString> &projectId);
    void scrollToSelected(bool animated);

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripContent = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    QList<ProjectTabItemView *> m_tabs;
    QStringList m_shownProjects; // what the tabs were built from: id, key, name, colour
    PaintedButton *m_projectList = nullptr;
    PaintedButton *m_manage = nullptr;
    PaintedButton *m_newIssue = nullptr;
    QVariantAnimation *m_scroll = nullptr;
    std::optional<QString> m_lastSelection;
};
