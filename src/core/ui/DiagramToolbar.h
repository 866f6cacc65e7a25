#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class PaintedButton;
class QBoxLayout;

// The pieces of a diagram page's toolbar (mind map, flowchart, whiteboard), each reading what it
// shows at paint time.
namespace DiagramToolbar {

// A chip: symbol (11, semi-bold) and text (12, medium) on the toolbar background, radius 6;
// while active() holds, accent on the soft accent background.
PaintedButton *chip(const QString &symbol, const QString &text, std::function<bool()> active,
    QWidget *parent);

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
