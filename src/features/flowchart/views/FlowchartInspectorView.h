#pragma once

#include "platform/CoalescedWork.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

class FlowchartViewModel;
class PaintedButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The properties of the selected node (text, fill and border colour, delete) and of the selected
// line (label with quick labels, the two anchors, reverse, line style, delete), and the chart's
// five themes. Everything shown is read from the view model; every change is one of its
// operations.
//
// The two text fields edit their own text and store it as one undo step on Return, when they lose
// the focus, when another element is selected and after 800 ms without typing; the label is
// trimmed when stored, so spaces inside it can be typed.
class FlowchartInspectorView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int commitDelayMs = 800;
    static const QStringList &presetColors();
    static const QStringList &strokeColors();
    static const QStringList &quickLabels();

    explicit FlowchartInspectorView(FlowchartViewModel &viewModel, QWidget *parent = nullptr);
    ~FlowchartInspectorView() override;

    QLineEdit *nodeTextField() const { return m_nodeText; }
    QLineEdit *edgeLabelField() const { return m_edgeLabel; }
    QComboBox *fromAnchorMenu() const { return m_fromAnchor; }
    QComboBox *toAnchorMenu() const { return m_toAnchor; }
    bool showsEmptyState() const;
    bool showsNodeSection() const;
    bool showsEdgeSection() const;
    // Stores what the text fields hold and was not stored yet.
    void commitPendingEdits();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildEmptyState(QWidget *parent);
    QWidget *buildNodeSection(QWidget *parent);
    QWidget *buildEdgeSection(QWidget *parent);
    QWidget *buildEdgeLabelGroup();
    QWidget *buildEdgeAnchorGroup();
    QWidget *buildEdgeStyleGroup();
    QWidget *buildThemeList(QWidget *parent);
    void refresh();
    QWidget *section(QVBoxLayout *into);

    FlowchartViewModel &m_viewModel;
    CoalescedWork m_refresh;
    QWidget *m_empty = nullptr;
    QWidget *m_nodeSection = nullptr;
    QWidget *m_edgeSection = nullptr;
    QLabel *m_shapeName = nullptr;
    QLineEdit *m_nodeText = nullptr;
    QLineEdit *m_edgeLabel = nullptr;
    QComboBox *m_fromAnchor = nullptr;
    QComboBox *m_toAnchor = nullptr;
    QList<PaintedButton *> m_repaintOnChange;
    // The element a field's unsaved text belongs to.
    std::optional<QString> m_pendingNodeId;
    std::optional<QString> m_pendingEdgeId;
    QTimer m_nodeTimer;
    QTimer m_edgeTimer;
    bool m_refreshing = false;
};
