#pragma once

#include "features/pdftools/PdfToolRecords.h"
#include "features/pdftools/views/PdfToolPieces.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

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
