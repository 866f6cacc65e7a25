#pragma once

#include <QString>
#include <QWidget>

// "正在渲染图片..." with the percentage at the right, over a progress bar in the accent.
class PdfProgressBlock final : public QWidget
{
public:
    explicit PdfProgressBlock(QWidget *parent);
    void setProgress(double fraction);
    double progress() const { return m_progress; }
    QString percentText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress = 0;
};
