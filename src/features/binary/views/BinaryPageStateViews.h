#pragma once

#include <QWidget>

class BinaryPreviewModel;
class PaintedButton;
class QLabel;

// What the preview's content region shows while a page is read: a spinner over
// "正在读取二进制数据块...", centred.
class BinaryLoadingView final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryLoadingView(QWidget *parent = nullptr);
};

// What it shows when the read failed: the warning symbol, the message and "重新加载", which reads
// the same page again.
class BinaryErrorView final : public QWidget
{
    Q_OBJECT

public:
    explicit BinaryErrorView(BinaryPreviewModel &model, QWidget *parent = nullptr);

    QString message() const;
    PaintedButton *reloadButton() const { return m_reload; }

private:
    void refresh();

    BinaryPreviewModel &m_model;
    QLabel *m_message = nullptr;
    PaintedButton *m_reload = nullptr;
};
