#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class PaintedButton;

// The controls that float over a diagram canvas (mind map, flowchart, whiteboard).

// The zoom control: zoom out, the percentage (which resets to 100 %), zoom in, a divider and
// centre the view, on a rounded card. It shows the percentage that percentText gives for the
// scale read at paint time; the canvas connects the four buttons.
class DiagramZoomControl final : public QWidget
{
    Q_OBJECT

public:
    DiagramZoomControl(
        std::function<double()> scale, std::function<QString(double)> percentText, QWidget *parent);

    PaintedButton *zoomOutButton() const { return m_out; }
    PaintedButton *percentButton() const { return m_percent; }
    PaintedButton *zoomInButton() const { return m_in; }
    PaintedButton *centreButton() const { return m_centre; }
    QString percentLabel() const;

    // Reads the scale again.
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<double()> m_scale;
    std::function<QString(double)> m_percentText;
    PaintedButton *m_out = nullptr;
    PaintedButton *m_percent = nullptr;
    PaintedButton *m_in = nullptr;
    PaintedButton *m_centre = nullptr;
};

// The bar of keyboard hints: each key on a soft accent badge followed by what it does, on a
// capsule. Information only: it takes no clicks.
class ShortcutHintsBar final : public QWidget
{
    Q_OBJECT

public:
    using Hint = QPair<QString, QString>; // key, label
    ShortcutHintsBar(QList<Hint> hints, QWidget *parent);

    const QList<Hint> &hints() const { return m_hints; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Hint> m_hints;
};
