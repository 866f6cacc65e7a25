#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class PaintedButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The pieces the requirements sheets share: labels, outlined text fields, menu pickers and the
// small square icon buttons of their rows.
namespace RequirementsForm {

// A text in the font whose colour follows the theme.
QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent);
// The 12-point bold label above or beside a field.
QLabel *fieldLabel(const QString &text, QWidget *parent);

// A frameless line edit in an outlined rounded box; the box is returned, the edit through field.
QWidget *outlinedLineEdit(const QString &placeholder, const QFont &font, int paddingH, int paddingV,
    qreal radius, std::function<QColor()> outline, QLineEdit **field, QWidget *parent);

// A menu picker whose items carry their value as data.
QComboBox *picker(QWidget *parent);
// Selects the item with the value (none matching: no selection shown).
void selectValue(QComboBox *picker, const QVariant &value);

// Adds the projects as "[KEY] 名称" items carrying their ids.
void addProjects(QComboBox *picker, const QList<DevProject> &projects);
// Selects the board's project when it has one, else the first project offered.
void selectProjectOrFirst(QComboBox *picker, const std::optional<QString> &projectId);
// The categories of the project, in the order given.
QList<IssueCategory> categoriesOf(const QList<IssueCategory> &categories, const QString &projectId);

// What a sheet shows in its project picker's place while there is no project: "请先新建项目" and
// the accent "+ 新建项目" button beside it (returned through button, with the tooltip), in a row
// without margins.
QWidget *noProjectNote(const QString &toolTip, PaintedButton **button, QWidget *parent);

// A square button of a symbol on a tinted fill (26 × 26 and the like), with a tooltip.
struct IconTile
{
    QString symbol;
    qreal side = 22;
    qreal glyph = 11;
    qreal radius = 4;
    QFont::Weight weight = QFont::Normal;
    std::function<QColor()> glyphColor;
    std::function<QColor()> fill;
};
PaintedButton *iconButton(const IconTile &tile, const QString &toolTip, QWidget *parent);

// The scrolling list of a management sheet: rows 8 points apart inside a 20-point margin, on
// the sheet's own background. At first it holds the note shown while it is empty (a folder over
// a text, in the tertiary colour, 40 points down) and a closing stretch; rows go in before the
// stretch.
struct EmptyNote
{
    qreal symbolSide = 24;
    qreal textSize = 12;
    int spacing = 6;
    QString text;
};
struct SheetList
{
    QScrollArea *scroll = nullptr;
    QWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
    QWidget *empty = nullptr;
};
SheetList sheetList(const EmptyNote &note, QWidget *parent);

} // namespace RequirementsForm
