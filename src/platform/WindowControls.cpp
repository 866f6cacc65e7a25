/*
 * Turns the desktop's button-layout text into an ordered list of buttons for each end of the title
 * bar. The constructor listens to the portal setting; a change there is parsed afresh and compared
 * with the stored placement before changed() goes out. Parsing uses no member state.
 */
#include "platform/WindowControls.h"

#include <optional>

namespace {

std::optional<WindowControl> control(QStringView name)
{
    if (name == u"minimize")
        return WindowControl::minimize;
    if (name == u"maximize")
        return WindowControl::maximize;
    if (name == u"close")
        return WindowControl::close;
    return std::nullopt;
}

} // namespace

WindowControls &WindowControls::shared()
{
    static WindowControls instance;
    return instance;
}

WindowControls::WindowControls()
{
    connect(&m_buttonLayout, &PortalSetting::changed, this, [this] {
        const WindowControlPlacement placement = parse(m_buttonLayout.value());
        // Different texts can mean the same buttons: "icon:close" and ":close" both parse to { {},
        // { close } }, so changed() stays silent between them.
        if (placement == m_placement)
            return;
        m_placement = placement;
        emit changed();
    });
}

WindowControlPlacement WindowControls::fallback()
{
    return { {}, { WindowControl::minimize, WindowControl::maximize, WindowControl::close } };
}

WindowControlPlacement WindowControls::parse(const QVariant &buttonLayout)
{
    if (buttonLayout.metaType() != QMetaType::fromType<QString>())
        return fallback();
    const QString text = buttonLayout.toString();
    const qsizetype colon = text.indexOf(u':');
    // Both sides are views into text, which must outlive the fill calls below.
    const QStringView left = colon < 0 ? QStringView(text) : QStringView(text).left(colon);
    const QStringView right = colon < 0 ? QStringView() : QStringView(text).mid(colon + 1);
    WindowControlPlacement placement;
    QList<WindowControl> seen;
    const auto fill = [&seen](QStringView side, QList<WindowControl> &controls) {
        for (QStringView item : side.split(u',')) {
            const std::optional<WindowControl> found = control(item.trimmed());
            // seen spans both ends, so the left one wins: "close:close,minimize" gives close left
            // and minimize right.
            if (found && !seen.contains(*found)) {
                seen.append(*found);
                controls.append(*found);
            }
        }
    };
    fill(left, placement.leading);
    fill(right, placement.trailing);
    return placement;
}
