#pragma once

#include "features/previews/PreviewFile.h"

#include "core/ui/Painting.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>
#include <optional>

class KeloState;
class PageKeyMonitor;
class PaintedButton;
class PreviewsViewModel;
class QHBoxLayout;
class QWidget;
class UniversalDataTableView;

// Small pieces the preview cards share.
namespace PreviewPieces {

// A label in font whose text colour follows color() through theme changes.
QLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent);

// The file's icon as the desktop shows it, side points square.
QLabel *fileIcon(const QString &path, int side, QWidget *parent);

// A plain button of symbol and text on the muted surface (corner radius 5), in color().
PaintedButton *mutedButton(const QString &symbol, const QString &text, qreal fontSize,
    qreal spacing, std::function<QColor()> color, QWidget *parent);

// "文件管理器中显示" after its arrow symbol, in font and color(): the button of every preview's
// footer that shows the file in the file manager.
PaintedButton *revealButton(const QFont &font, std::function<QColor()> color, QWidget *parent);

// A label that shortens its path in the middle to its width; a click runs onClick.
class PathLabel final : public QLabel
{
public:
    PathLabel(const QString &path, QWidget *parent);

    const QString &path() const { return m_path; }
    void setPath(const QString &path);
    std::function<void()> onClick;

    // The whole path's width: a layout gives it that much at most when its policy is Maximum.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_path;
};

// A path label in font and color(), with the whole path as its tooltip.
PathLabel *pathLabel(
    const QString &path, const QFont &font, std::function<QColor()> color, QWidget *parent);

// How a preview's footer shows its file.
struct PathFooterLook
{
    QFont pathFont = Painting::font(11);
    int spacing = 8;
    bool reveal = true; // with the reveal button after the path
    QFont revealFont = Painting::font(11);
    std::function<QColor()> revealColor = [] { return Theme::accent(); };
    QString revealToolTip = QString();
};

// A preview's footer and its row, where a preview may add more after the path.
struct PathFooter
{
    QWidget *widget = nullptr;
    QHBoxLayout *row = nullptr;
};

// The footer that names a preview's file, padded 16 by 8: the folder symbol (10 points, tertiary),
// the path label (secondary) taking the room left, and the reveal button, which shows the file in
// the file manager through previews. Without a file the row stays empty.
PathFooter pathFooter(const std::optional<PreviewFile> &file, const PathFooterLook &look,
    PreviewsViewModel &previews);

// The system's monospaced family at a size in points.
QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);

// A chip of symbol and text (3 points apart) on fill, padded 6 by 2.5, in one corner radius.
Painting::Capsule chip(const QString &symbol, const QString &text, qreal symbolSize,
    const QFont &font, const QColor &color, const QColor &fill, qreal radius = 4);

// Escape, with any modifiers and wherever the focus is in the window, runs close while modal is
// shown: how every preview closes from the keyboard. The monitor is a child of modal.
PageKeyMonitor *closeOnEscape(QWidget *modal, std::function<void()> close);

// A symbol painted in color() at side points.
QWidget *symbol(const QString &name, qreal side, std::function<QColor()> color, QWidget *parent);

// The table a preview shows rows in: search and top bar, pages of 50, its messages the window's
// toasts (none once state is gone).
UniversalDataTableView *dataTable(KeloState &state, QWidget *parent);

} // namespace PreviewPieces
