#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QWidget>

// The PDF-to-image mode in a muted card: its symbol (26, accent), "当前输出模式：" and the mode's
// name (13 bold), the mode's description (11.5, wrapped).
class PdfImageModeCard final : public QWidget
{
public:
    explicit PdfImageModeCard(QWidget *parent);
    void setMode(PdfImageMode mode);
    PdfImageMode mode() const { return m_mode; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PdfImageMode m_mode = PdfImageMode::separateImages;
};
