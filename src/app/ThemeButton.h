#pragma once

#include <QWidget>

// The round top-bar button that opens the palette and appearance picker; its symbol follows the
// appearance mode (half-filled circle, sun or moon).
class ThemeButton final : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 24, 24 }; }
    QString symbolName() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
