#pragma once

#include <QString>
#include <QWidget>

// The privacy note of the watermark page: a shield and the sentence, wrapped, on the success
// colour at 8 %.
class PdfPrivacyNote final : public QWidget
{
public:
    explicit PdfPrivacyNote(QWidget *parent);
    static QString text();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
