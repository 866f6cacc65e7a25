#pragma once

#include "platform/PortalSetting.h"

#include <QList>
#include <QObject>
#include <QString>

enum class WindowControl { minimize, maximize, close };

// Which window buttons stand at each end of a title bar, each end's left to right: close alone
// at the right is { {}, { close } }.
struct WindowControlPlacement
{
    QList<WindowControl> leading; // left to right
    QList<WindowControl> trailing; // left to right

    bool operator==(const WindowControlPlacement &) const = default;
};

// The window buttons as the desktop places them: GNOME's button-layout of
// org.gnome.desktop.wm.preferences, read through the settings portal and followed as it changes.
// Until (and unless) the portal answers, minimise, maximise and close stand at the right end, as
// most Linux desktops place them. changed() fires when the placement changes.
class WindowControls final : public QObject
{
    Q_OBJECT

public:
    static WindowControls &shared();

    const WindowControlPlacement &placement() const { return m_placement; }

    // "appmenu:minimize,maximize,close": the buttons before the colon at the left end, after it
    // at the right end, in the order written; other items (appmenu, icon, spacer...) and repeats
    // are skipped. A text without a colon puts everything on the left, as GTK reads it. A value
    // that is no text gives the fallback placement.
    static WindowControlPlacement parse(const QVariant &buttonLayout);
    static WindowControlPlacement fallback();

signals:
    void changed();

private:
    WindowControls();

    PortalSetting m_buttonLayout { QStringLiteral("org.gnome.desktop.wm.preferences"),
        QStringLiteral("button-layout") };
    WindowControlPlacement m_placement = fallback();
};
