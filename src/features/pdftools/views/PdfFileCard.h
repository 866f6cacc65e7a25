#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

#include <optional>

// The card of the file loaded into the PDF-to-image or watermark page: its thumbnail (or a
// placeholder) beside its name, page count and size, and on the PDF-to-image page its path.
class PdfFileCard final : public QWidget
{
public:
    // The two pages' cards differ in every measure and in their information lines.
    enum class Kind { pdfToImage, watermark };

    PdfFileCard(Kind kind, QWidget *parent);
    void setItem(const std::optional<PdfFileItem> &item);
    const std::optional<PdfFileItem> &item() const { return m_item; }
    // The texts of the information lines as painted (name, figures, path).
    QStringList infoTexts() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    std::optional<PdfFileItem> m_item;
};
