#pragma once

#include "features/uidesign/UIDesignInspectorRules.h"
#include "platform/CoalescedWork.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class UIDesignViewModel;

// The property panel right of the design canvas, 250 points wide: a header naming what is
// selected, then the sections for the selection (alignment, position and size with opacity, fill,
// stroke, shadow, text, polygon or star, group, multi-selection, canvas and export). It keeps no
// design state: every control shows the selected element's value and changes it only through the
// view model. Published changes are gathered per turn of the event loop; the values then update
// in place, and the sections are built again only when the set of sections changes. A field the
// user is typing in is never overwritten by the echo of its own edits.
class UIDesignInspectorView final : public QWidget
{
    Q_OBJECT

public:
    using Section = UIDesignInspectorRules::Section;
    static constexpr int panelWidth = 250;

    explicit UIDesignInspectorView(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    QString headerTitle() const;
    const QList<Section> &shownSections() const { return m_sections; }
    // The widget of a shown section, or null.
    QWidget *section(Section section) const;
    // How many times the sections were built (tests tell a rebuild from an update by it).
    int buildCount() const { return m_buildCount; }
    // Runs a pending refresh now.
    void refreshNow();

signals:
    // The export section's save button was pressed: the page asks where to write.
    void exportRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Context;
    using Updater = std::function<void(const Context &)>;

    void refresh();
    void build(const QList<Section> &sections);
    QWidget *buildSection(Section section, QWidget *parent);
    QWidget *alignmentSection(QWidget *parent);
    QWidget *positionSection(QWidget *parent);
    QWidget *fillSection(QWidget *parent);
    QWidget *strokeSection(QWidget *parent);
    QWidget *shadowSection(QWidget *parent);
    QWidget *typographySection(QWidget *parent);
    QWidget *shapeSection(QWidget *parent);
    QWidget *groupSection(QWidget *parent);
    QWidget *multiSelectionSection(QWidget *parent);
    QWidget *canvasSection(QWidget *parent);
    QWidget *exportSection(QWidget *parent);

    UIDesignViewModel &m_viewModel;
    CoalescedWork m_refresh;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    QList<Section> m_sections;
    QList<QWidget *> m_sectionWidgets;
    QList<Updater> m_updaters;
    QString m_elementId;
    bool m_built = false;
    int m_buildCount = 0;
};
