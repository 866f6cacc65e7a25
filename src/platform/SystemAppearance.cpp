#include "platform/SystemAppearance.h"

SystemAppearance &SystemAppearance::shared()
{
    static SystemAppearance instance;
    return instance;
}

SystemAppearance::SystemAppearance()
{
    connect(&m_colorScheme, &PortalSetting::changed, this,
        [this] { setPrefersDark(isDarkColorScheme(m_colorScheme.value())); });
    m_colorScheme.waitForFirstRead(kFirstReadWait);
}

bool SystemAppearance::isDarkColorScheme(const QVariant &value)
{
    const QVariant plain = PortalSetting::unwrapped(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    return ok && scheme == 1;
}

void SystemAppearance::setPrefersDark(bool dark)
{
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    emit changed();
}
