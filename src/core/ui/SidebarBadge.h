#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

// The small label at the trailing end of a sidebar row, in one of the badge styles. Measuring
// and painting live side by side so the row's size and its drawing agree.
struct SidebarBadge
{
    enum class Style {
        count, // a number, bold monospaced
        unit, // a number and a unit word, or a fixed text; semibold
        duration, // a short duration, bold monospaced
        timer, // the running clock with a green dot, always green
        service, // running services with a dot: green when any run, grey "已停止" otherwise
        cpu, // the CPU load with a blue dot, colours of the count badge
    };

    Style style = Style::count;
    QString text;
    bool warning = false; // count badge in danger colours (overdue todos) while not selected
    bool active = false; // service badge: at least one service runs

    bool operator==(const SidebarBadge &) const = default;

    static SidebarBadge count(qint64 value);
    // The count badge of a figure shown only when it is not 0.
    static std::optional<SidebarBadge> countUnlessZero(qint64 value);
    static SidebarBadge unit(const QString &text);
    static SidebarBadge duration(const QString &text);
    static SidebarBadge timer(const QString &clock);
    static SidebarBadge services(int running); // "已停止" or "<n> 运行"
    static SidebarBadge cpu(double usagePercent); // fraction dropped, then "%"
};

QSizeF sidebarBadgeSize(const SidebarBadge &badge);
void paintSidebarBadge(
    QPainter &painter, const QRectF &rect, const SidebarBadge &badge, bool selected);
