#pragma once

#include "state/Laboratory.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ConfirmationSheet;
class KeloState;
class LaboratoryModuleCard;
class QAbstractButton;

// The settings laboratory: the header card, the card that seeds or clears every module, one card
// per listed module (LaboratoryModuleCard) and the card that switches the laboratory off through
// onClose. Seeding runs at once; every clear asks first in a ConfirmationSheet whose default is
// the clear (Return confirms, Escape cancels), and shows the busy cursor until it has ended. The
// counts follow the state's changes.
class LaboratorySection final : public QWidget
{
    Q_OBJECT

public:
    LaboratorySection(KeloState &state, std::function<void()> onClose, QWidget *parent = nullptr);

    const QList<LaboratoryModuleCard *> &moduleCards() const { return m_cards; }
    QAbstractButton *seedAllButton() const { return m_seedAllButton; }
    QAbstractButton *clearAllButton() const { return m_clearAllButton; }
    QAbstractButton *closeButton() const { return m_closeButton; }
    // The confirmation on screen, or nullptr.
    ConfirmationSheet *confirmation() const;

    void seedAllModules();
    void clearAllModules();

private:
    QWidget *makeHeaderCard();
    QWidget *makeAllModulesCard();
    QWidget *makeModuleBlock();
    QWidget *makeStateCard();
    void confirm(const Laboratory::Confirmation &texts, std::function<void()> action);
    void refreshCounts();

    KeloState &m_state;
    Laboratory m_laboratory;
    std::function<void()> m_onClose;
    QList<LaboratoryModuleCard *> m_cards;
    QAbstractButton *m_seedAllButton = nullptr;
    QAbstractButton *m_clearAllButton = nullptr;
    QAbstractButton *m_closeButton = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
};
