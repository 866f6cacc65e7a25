#pragma once

#include "core/ToastKind.h"
#include "features/devtools/DevToolsText.h"

#include <QObject>
#include <QStringList>

#include <functional>

// The UUID and password generator's state: the UUID list with its count, case and hyphens, and
// the password with its length and character classes. Every change of a setting generates
// afresh; nothing is stored. No widgets.
class UuidToolModel final : public QObject
{
    Q_OBJECT

public:
    explicit UuidToolModel(QObject *parent = nullptr);

    ToastCallback onShowToast;

    void appear();
    int subMode() const { return m_subMode; }
    void setSubMode(int mode);

    int uuidCount() const { return m_uuidCount; }
    bool isUppercase() const { return m_uppercase; }
    bool withHyphens() const { return m_hyphens; }
    const QStringList &generatedUUIDs() const { return m_uuids; }
    void setUuidCount(int count);
    void setUppercase(bool uppercase);
    void setWithHyphens(bool hyphens);
    void generateUUIDs();
    void copyUUID(const QString &uuid);
    void copyAllUUIDs();

    const DevToolsText::PasswordOptions &passwordOptions() const { return m_options; }
    void setPasswordLength(int length);
    void setIncludeUpper(bool on);
    void setIncludeLower(bool on);
    void setIncludeNumbers(bool on);
    void setIncludeSymbols(bool on);
    const QString &generatedPassword() const { return m_password; }
    void generatePassword();
    DevToolsText::PasswordStrength passwordStrength() const;
    void copyPassword();

signals:
    void changed();

private:
    void setOption(bool DevToolsText::PasswordOptions::*field, bool on);
    void toast(const QString &message);

    int m_subMode = 0;
    int m_uuidCount = 5;
    bool m_uppercase = false;
    bool m_hyphens = true;
    QStringList m_uuids;
    DevToolsText::PasswordOptions m_options;
    QString m_password;
};
