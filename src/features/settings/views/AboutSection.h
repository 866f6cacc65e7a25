#pragma once

#include "features/settings/LaboratoryUnlockCounter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AboutIconButton;
class FooterLinkButton;
class LegalDocumentSheet;
class QMessageBox;

// The about tab: the header card (the application icon, its name, the version line and the
// privacy promise), the card of the maker's other works (hidden while there are none), and the
// footer with the links to the two legal documents and the maker lines. Ten quick clicks on the
// icon call onUnlockLaboratory, or show the "开发者模式已激活" alert when there is none; from the
// sixth click a toast of the section's own counts down.
class AboutSection final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int toastDurationMs = 2000;

    AboutSection(std::function<void()> onUnlockLaboratory, QWidget *parent = nullptr,
        LaboratoryUnlockCounter::Clock clock = {});

    AboutIconButton *iconButton() const { return m_iconButton; }
    FooterLinkButton *agreementLink() const { return m_agreementLink; }
    FooterLinkButton *privacyLink() const { return m_privacyLink; }
    QWidget *otherWorksCard() const { return m_otherWorksCard; }

    QString toastMessage() const { return m_toastMessage; }
    int tapCount() const { return m_counter.count(); }
    LegalDocumentSheet *sheet() const; // the open document's sheet
    QMessageBox *alert() const; // the unlock alert while it shows

    // A click on the icon.
    void handleIconTap();
    // Shows the section's toast; it goes 2 s later unless another message replaced it.
    void showToast(const QString &message);
    // Opens the sheet of a legal document ("agreement" or "privacy").
    void openDocument(const QString &fileName);

signals:
    void toastChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setToastMessage(const QString &message);
    void placeToast();

    std::function<void()> m_onUnlockLaboratory;
    LaboratoryUnlockCounter m_counter;
    AboutIconButton *m_iconButton = nullptr;
    FooterLinkButton *m_agreementLink = nullptr;
    FooterLinkButton *m_privacyLink = nullptr;
    QWidget *m_otherWorksCard = nullptr;
    QWidget *m_toast = nullptr;
    QString m_toastMessage;
    QPointer<LegalDocumentSheet> m_sheet;
    QPointer<QMessageBox> m_alert;
};
