#pragma once

#include <QWidget>

class QVBoxLayout;

// The frame of the settings sections' cards: the card background in a rounded rectangle with a
// strong border and an optional soft shadow, its content in a padded column.
class SettingsCard final : public QWidget
{
public:
    struct Look
    {
        qreal radius = 10;
        int padding = 18;
        int spacing = 14;
        bool shadow = true;
    };

    SettingsCard(const Look &look, QWidget *parent);

    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QVBoxLayout *m_column = nullptr;
};

// A card's header row: a symbol in the accent, a bold title and, at the right, a note read at
// paint time.
class SettingsCardHeader final : public QWidget
{
public:
    SettingsCardHeader(const QString &symbol, const QString &title, std::function<QString()> note,
        QWidget *parent);

    QString note() const { return m_note ? m_note() : QString(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_title;
    std::function<QString()> m_note;
};

// The platform's standard colours the settings sections name (green, mint, blue, orange).
namespace SettingsColors {
QColor green();
QColor mint();
QColor blue();
QColor orange();
} // namespace SettingsColors
