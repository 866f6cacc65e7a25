#pragma once

#include "core/ui/DiagramTitleEditor.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class PaintedButton;
class QBoxLayout;
class QHBoxLayout;
class QLineEdit;

// The pieces of a diagram page's toolbar (mind map, flowchart, whiteboard), each reading what it
// shows at paint time.
namespace DiagramToolbar {

// A chip: symbol (11, semi-bold) and text (12, medium) on the toolbar background, radius 6;
// while active() holds, accent on the soft accent background.
PaintedButton *chip(
    const QString &symbol, const QString &text, std::function<bool()> active, QWidget *parent);

// A 28 × 28 symbol button: while active() holds, accent on the soft accent background,
// otherwise the secondary text colour on nothing.
PaintedButton *iconButton(const QString &symbol, int symbolSize, QFont::Weight weight,
    std::function<bool()> active, QWidget *parent);

// A pull-down menu's label: symbol (tinted by symbolColor when given), text, chevron, on the
// card background with a 1-point border, radius 5. Set its menu builder.
PaintedButton *menuButton(const QString &symbol, std::function<QColor()> symbolColor,
    const QString &text, QWidget *parent);

// Undo and redo: 28 × 28 arrows (12, medium), 4 apart, in a group of their own at the end of row.
// Their tooltips name the page's shortcuts; the page connects their clicks.
struct HistoryButtons
{
    PaintedButton *undo = nullptr;
    PaintedButton *redo = nullptr;
};
HistoryButtons addHistoryButtons(
    QBoxLayout *row, const QString &undoToolTip, const QString &redoToolTip, QWidget *parent);

// A vertical divider line of the given height, centred in its row.
QWidget *divider(int height, QWidget *parent);

} // namespace DiagramToolbar

// The save status: a 6-point dot (warning while unsaved, success otherwise) and the text in 11
// points, tertiary, elided where the row gives it less room than it needs.
class SaveStatusView final : public QWidget
{
    Q_OBJECT

public:
    SaveStatusView(std::function<bool()> unsaved, std::function<QString()> text, QWidget *parent);

    QString text() const { return m_text(); }
    // The text as painted: elided where the view is narrower than it.
    QString shownText() const;
    bool isUnsaved() const { return m_unsaved(); }
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<bool()> m_unsaved;
    std::function<QString()> m_text;
};

// The strip of a diagram page's toolbar (mind map, flowchart, whiteboard): one row (margins 16,
// 10, 16, 11; 12 apart) on the card background over a 1-point border line along the bottom. The
// page's toolbar fills row().
class DiagramToolbarStrip : public QWidget
{
    Q_OBJECT

protected:
    explicit DiagramToolbarStrip(QWidget *parent);

    QHBoxLayout *row() const { return m_row; }
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_row = nullptr;
};

// The toolbar of a diagram page with a list of documents (mind map, whiteboard): the strip's row
// starting with the list toggle ("sidebar.left", accent while the list shows) and the open
// document's title 8 apart, a divider and undo and redo. The page adds its own pieces to row()
// and shows its state in refresh().
class DiagramDocumentToolbar : public DiagramToolbarStrip
{
    Q_OBJECT

public:
    struct Start
    {
        std::function<bool()> isListOpen;
        std::function<void()> toggleList;
        DiagramTitleEditor::Current current;
        QString titleToolTip;
        QString titlePlaceholder;
        std::function<void(const QString &title)> rename;
        QString undoToolTip;
        QString redoToolTip;
        std::function<void()> undo;
        std::function<void()> redo;
    };

    PaintedButton *sidebarToggle() const { return m_sidebarToggle; }
    PaintedButton *titleButton() const;
    QLineEdit *titleField() const;
    PaintedButton *undoButton() const { return m_undo; }
    PaintedButton *redoButton() const { return m_redo; }
    bool isEditingTitle() const;

    void startTitleRename();
    void commitTitleRename();
    virtual void refresh() = 0;

protected:
    // start's functions are called from here on (current at once).
    DiagramDocumentToolbar(Start start, QWidget *parent);

    DiagramTitleEditor *title() const { return m_title; }

private:
    PaintedButton *m_sidebarToggle = nullptr;
    DiagramTitleEditor *m_title = nullptr;
    PaintedButton *m_undo = nullptr;
    PaintedButton *m_redo = nullptr;
};
