#pragma once

#include "state/Laboratory.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

// One card of the laboratory's module block: the module's icon, its title with the statistics
// line, its description, and the seed and clear pills. The pills only report the click; the
// section seeds at once and asks before it clears.
class LaboratoryModuleCard final : public QWidget
{
    Q_OBJECT

public:
    LaboratoryModuleCard(const Laboratory::Card &card, QWidget *parent = nullptr);

    const Laboratory::Card &card() const { return m_card; }
    QString statistics() const;
    void setStatistics(const QString &statistics);
    QAbstractButton *seedButton() const { return m_seedButton; }
    QAbstractButton *clearButton() const { return m_clearButton; }

signals:
    void seedRequested();
    void clearRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Laboratory::Card m_card;
    QLabel *m_statistics = nullptr;
    QAbstractButton *m_seedButton = nullptr;
    QAbstractButton *m_clearButton = nullptr;
};
