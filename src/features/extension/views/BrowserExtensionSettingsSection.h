#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class BrowserExtensionService;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

// The 浏览器助手 tab of the settings page: the extension's status with its checks and the two
// detection actions, the three-step installation wizard, the test clip with the installation's
// paths, and the tips. Everything it shows comes from the shared BrowserExtensionService (through
// ExtensionSectionTexts); it refreshes the status once when shown and redraws whenever the
// service publishes. Only the test clip's result line and running flag are its own.
class BrowserExtensionSettingsSection final : public QWidget
{
    Q_OBJECT

public:
    explicit BrowserExtensionSettingsSection(QWidget *parent = nullptr);

    // For tests: the parts as now laid out (they are made anew when the service publishes).
    QAbstractButton *button(const QString &objectName) const;
    QString testResultText() const { return m_testResultText.value_or(QString()); }
    bool hasTestResult() const { return m_testResultText.has_value(); }
    bool isTesting() const { return m_isTesting; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    QWidget *statusCard(QWidget *parent);
    QWidget *installWizardCard(QWidget *parent);
    QWidget *diagnosticsCard(QWidget *parent);
    QWidget *tipsCard(QWidget *parent);
    void sendTestClip();

    BrowserExtensionService &m_service;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_cards;
    std::optional<QString> m_testResultText;
    bool m_isTesting = false;
    bool m_refreshedOnShow = false;
};
