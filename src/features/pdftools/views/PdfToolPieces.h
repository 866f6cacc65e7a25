#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include "core/ui/HoverButton.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ActivitySpinner;
class PaintedButton;
class QScrollArea;
namespace Painting {
struct Capsule;
}

// The painted pieces the PDF tools' pages share: the empty drop zone, the title of an options
// section, the run button, the export location, the figures box and the rows of a file list
// (with the list that makes them as they scroll into view). Each keeps its metrics here.
namespace PdfToolPieces {

// The theme colours a piece names and reads at paint time.
enum class Tint { primary, secondary, tertiary, accent };
QColor color(Tint tint);

// The look of a text button of a header bar ("添加 PDF...", "清空"): symbol 11, text 12 with
// 4 between, padded, on a tinted fill of radius 5.
PaintedButton *headerButton(
    const QString &symbol, const QString &text, bool danger, QWidget *parent);

// A plain button showing the capsule look gives (read at every paint), drawn at 40 % opacity
// while disabled; stretch: as wide as its layout gives.
PaintedButton *capsuleButton(
    std::function<Painting::Capsule()> look, bool stretch, QWidget *parent);

// The text of the folder the tools write to: the Downloads folder with the home folder written
// "~", a trailing "/", then " (系统下载文件夹)".
QString exportLocationText();

} // namespace PdfToolPieces

// A header bar 46 high on the card background: an optional symbol (12, accent), the title 13
// bold (empty: none) and, when badge gives one, a count badge 6 after it. Buttons and other
// content are laid out in it by the caller (its layout's left margin keeps clear of the title).
class PdfHeaderBar final : public QWidget
{
public:
    static constexpr qreal height = 46;

    PdfHeaderBar(QString symbol, QString title, std::function<QString()> badge, QWidget *parent);
    void setTitle(const QString &title);
    // Where the painted title and badge end.
    qreal titleRight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    std::function<QString()> m_badge;
};

// The empty state of a tool's file column: inside a dashed outline inset 24 from its edges, an
// 80-point disc with the symbol, the title, the description and the choose button. While a drag
// of files is over the tool the outline, the disc, the symbol and the title turn to the accent.
class PdfDropZone final : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString symbol;
        QString title;
        QString targetedTitle;
        QString description;
        QString buttonText;
        QString buttonSymbol = {}; // before the button's text; none by default
        bool centredDescription = true; // else its lines start at the left
    };

    static constexpr qreal outlineInset = 24;
    static constexpr qreal outlineRadius = 12;
    static constexpr qreal discSize = 80;

    PdfDropZone(Texts texts, QWidget *parent);

    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }
    QString shownTitle() const { return m_targeted ? m_texts.targetedTitle : m_texts.title; }
    PaintedButton *chooseButton() const { return m_button; }
    // The outline's width and colour as they are painted now.
    qreal outlineWidth() const { return m_targeted ? 2 : 1.5; }
    QColor outlineColor() const;
    QColor discColor() const;

signals:
    void chooseRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Layout
    {
        QRectF disc;
        QRectF title;
        QRectF description;
        QRectF button;
    };
    Layout layout() const;

    Texts m_texts;
    bool m_targeted = false;
    PaintedButton *m_button = nullptr;
};

// The title of an options section: the symbol 10.5 in the accent, 6 apart from the title, 11.5
// bold in the primary text colour.
class PdfSectionTitle final : public QWidget
{
public:
    PdfSectionTitle(QString symbol, QString title, QWidget *parent, qreal symbolSize = 10.5);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    qreal m_symbolSize;
};

// The button that runs a tool, as wide as its footer: white content on the accent while enabled,
// on the tertiary text colour otherwise, radius 7, padded 9 above and below. Idle it shows its
// symbol and title; busy, a 0.7 spinner in 14 × 14 and the busy title.
class PdfRunButton final : public HoverButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString symbol;
        QString title;
        bool busy = false;
        bool boldSymbol = false;
        bool operator==(const Look &) const = default;
    };

    explicit PdfRunButton(QWidget *parent);

    // Above and below the content: 9 by default.
    void setVerticalPadding(qreal padding);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    bool isSpinnerShown() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRectF contentRect() const;
    void placeSpinner();

    Look m_look;
    qreal m_padding = 9;
    ActivitySpinner *m_spinner = nullptr;
};

// The folder the outputs go to, on one line in a muted box: 11 monospaced, cut in the middle.
class PdfExportLocationBox final : public QWidget
{
public:
    explicit PdfExportLocationBox(QWidget *parent);
    // A symbol (12, accent) 6 before the text, and the padding above and below (6 by default).
    void setLeadingSymbol(const QString &symbol, qreal verticalPadding);
    const QString &text() const { return m_text; }
    QString shownText() const; // as painted at the current width
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal textLeft() const;

    QString m_text;
    QString m_symbol;
    qreal m_padding = 6;
};

// Label and figure rows in a muted box padded 10, 8 between the rows: the label 11.5 in the
// secondary text colour, the figure 11.5 semibold monospaced at the right.
class PdfFiguresBox final : public QWidget
{
public:
    struct Row
    {
        QString label;
        QString figure;
        PdfToolPieces::Tint tint = PdfToolPieces::Tint::primary;
        bool operator==(const Row &) const = default;
    };

    explicit PdfFiguresBox(QWidget *parent);
    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Row> m_rows;
};

// What a row of a file list shows.
struct PdfListRowLook
{
    struct InfoPart
    {
        QString text;
        PdfToolPieces::Tint tint = PdfToolPieces::Tint::secondary;
        QFont::Weight weight = QFont::Normal;
        bool monospaced = false;
        bool operator==(const InfoPart &) const = default;
    };

    qsizetype number = 1; // from 1
    PdfThumbnail thumbnail;
    QString placeholderSymbol; // shown without a thumbnail
    QSizeF thumbnailBox;
    QString fileName;
    QList<InfoPart> info; // 8 apart
    bool canMoveUp = false;
    bool canMoveDown = false;

    bool operator==(const PdfListRowLook &other) const;
};

// One row of a file list: the number, the thumbnail box, the name over the info line, and the
// up, down and remove buttons (24 × 24, the arrows dimmed and inert at the ends). On the card
// background, radius 7, outlined.
class PdfListRow final : public QWidget
{
    Q_OBJECT

public:
    enum class Button { up, down, remove };

    static constexpr qreal paddingH = 12;
    static constexpr qreal paddingV = 8;
    static constexpr qreal buttonSide = 24;

    explicit PdfListRow(QWidget *parent);

    void setLook(const PdfListRowLook &look);
    const PdfListRowLook &look() const { return m_look; }
    QRectF buttonRect(Button button) const;
    bool isButtonEnabled(Button button) const;
    QColor buttonColor(Button button) const;
    // The info line as painted: its texts in order.
    QStringList infoTexts() const;
    int repaintsAsked() const { return m_looksSet; }

    static qreal heightFor(const QSizeF &thumbnailBox);

signals:
    void buttonClicked(PdfListRow::Button button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PdfListRowLook m_look;
    int m_looksSet = 0;
};

// A vertical list of rows in a scroll area, padded 14, rows 6 apart. Rows are made only when
// they scroll into view and are kept by item id: setting the items again refreshes the rows
// whose look changed and deletes those of items that left.
class PdfItemList final : public QWidget
{
    Q_OBJECT

public:
    // The look of the item at index, when that item is still the one with the id (the list may
    // have changed since it was set here, until it is set again).
    using LookAt = std::function<std::optional<PdfListRowLook>(qsizetype index, const QUuid &id)>;

    static constexpr qreal padding = 14;
    static constexpr qreal spacing = 6;

    PdfItemList(qreal rowHeight, QWidget *parent);

    void setItems(const QList<QUuid> &ids, LookAt look);
    qsizetype count() const { return m_ids.size(); }
    // The row of an item, when it has been made.
    PdfListRow *rowOf(const QUuid &id) const { return m_rows.value(id); }
    int madeRowCount() const { return int(m_rows.size()); }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void moveRequested(qsizetype from, qsizetype to);
    void removeRequested(const QUuid &id);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeRows();

    qreal m_rowHeight;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QList<QUuid> m_ids;
    LookAt m_look;
    QHash<QUuid, PdfListRow *> m_rows;
};
