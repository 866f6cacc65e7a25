/*
 * Produces a list of UUIDs and a random password from the current options. A setter that really
 * changes an option generates a fresh result at once, and the generate methods store it and emit
 * changed(). Setting an option to its present value keeps the result on show. The copy methods
 * take the stored results, so what is copied is what was last generated.
 */
#include "features/devtools/UuidToolModel.h"

#include "features/devtools/DevToolsClipboard.h"

UuidToolModel::UuidToolModel(QObject *parent)
    : QObject(parent)
{ }

// The constructor generates nothing, so this call supplies the first results; calling it again
// replaces them.
void UuidToolModel::appear()
{
    generateUUIDs();
    generatePassword();
}

void UuidToolModel::setSubMode(int mode)
{
    if (mode == m_subMode)
        return;
    m_subMode = mode;
    emit changed();
}

void UuidToolModel::setUuidCount(int count)
{
    if (count == m_uuidCount)
        return;
    m_uuidCount = count;
    generateUUIDs();
}

// Draws new UUIDs instead of changing the case of the listed ones, so the earlier values are lost.
// setWithHyphens() does the same.
void UuidToolModel::setUppercase(bool uppercase)
{
    if (uppercase == m_uppercase)
        return;
    m_uppercase = uppercase;
    generateUUIDs();
}

void UuidToolModel::setWithHyphens(bool hyphens)
{
    if (hyphens == m_hyphens)
        return;
    m_hyphens = hyphens;
    generateUUIDs();
}

void UuidToolModel::generateUUIDs()
{
    m_uuids = DevToolsText::uuids(m_uuidCount, m_uppercase, m_hyphens);
    emit changed();
}

void UuidToolModel::copyUUID(const QString &uuid)
{
    DevToolsClipboard::copy(uuid);
    toast(QStringLiteral("已复制 UUID"));
}

void UuidToolModel::copyAllUUIDs()
{
    // Newlines stand between entries with none at the end: three UUIDs give three lines and two
    // newlines.
    DevToolsClipboard::copy(m_uuids.join(QLatin1Char('\n')));
    toast(QStringLiteral("已复制 全部 ") + QString::number(m_uuids.size())
        + QStringLiteral(" 个 UUID"));
}

void UuidToolModel::setPasswordLength(int length)
{
    if (length == m_options.length)
        return;
    m_options.length = length;
    generatePassword();
}

// The pointer to member names the switch to change, so the four include setters share one check
// for equality and one regeneration.
void UuidToolModel::setOption(bool DevToolsText::PasswordOptions::*field, bool on)
{
    if (m_options.*field == on)
        return;
    m_options.*field = on;
    generatePassword();
}

void UuidToolModel::setIncludeUpper(bool on)
{
    setOption(&DevToolsText::PasswordOptions::upper, on);
}
void UuidToolModel::setIncludeLower(bool on)
{
    setOption(&DevToolsText::PasswordOptions::lower, on);
}
void UuidToolModel::setIncludeNumbers(bool on)
{
    setOption(&DevToolsText::PasswordOptions::digits, on);
}
void UuidToolModel::setIncludeSymbols(bool on)
{
    setOption(&DevToolsText::PasswordOptions::symbols, on);
}

void UuidToolModel::generatePassword()
{
    m_password = DevToolsText::password(m_options);
    emit changed();
}

// Rates the options, not the generated characters, so pressing generate again leaves the rating as
// it was.
DevToolsText::PasswordStrength UuidToolModel::passwordStrength() const
{
    return DevToolsText::passwordStrength(m_options);
}

void UuidToolModel::copyPassword()
{
    DevToolsClipboard::copy(m_password);
    toast(QStringLiteral("已复制 随机密码"));
}

void UuidToolModel::toast(const QString &message)
{
    if (onShowToast)
        onShowToast(message);
}
