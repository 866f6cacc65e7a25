#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;

// The selection mark of a list of keyed items moving from one item to another: follow() is told
// the selected key at every refresh; when it changes, the old item's mark fades out while the new
// one's fades in, over an ease-in-out of the given length. amount() says how strongly an item
// shows as selected (1 selected, 0 not, in between while the mark moves); repaint is called at
// every step of the fade.
class DatabaseSelectionFade final : public QObject
{
    Q_OBJECT

public:
    DatabaseSelectionFade(int durationMs, std::function<void()> repaint, QObject *parent);

    void follow(const std::optional<QString> &selected);
    qreal amount(const QString &key) const;
    const std::optional<QString> &selected() const { return m_selected; }
    bool isRunning() const;

    // The colour amount of the way from one colour to the other (alpha included).
    static QColor mixed(const QColor &from, const QColor &to, qreal amount);

private:
    QVariantAnimation *m_animation = nullptr;
    std::optional<QString> m_selected;
    std::optional<QString> m_previous;
    bool m_started = false;
};
