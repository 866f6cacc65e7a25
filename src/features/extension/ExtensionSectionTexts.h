#pragma once

#include "features/extension/BrowserExtensionStatus.h"

#include "platform/Date.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// What the browser extension's settings section says, as pure functions of the service's status,
// its messages and the clock: the section's widgets only lay these out, and kelo-probe prints them.
namespace ExtensionSectionTexts {

// The colour roles the section's texts and marks take.
enum class Tone { green, orange, red, accent, secondary };
QString toneName(Tone tone); // "green", "orange", "red", "accent", "secondary"

// The overall state at the top of the status card.
struct OverallState
{
    Tone tone = Tone::red;
    QString title;
    QString subtitle;
};
OverallState overallState(const BrowserExtensionStatus &status);

// One check row of the status card: a green mark when passed, else an orange one.
struct CheckRow
{
    QString title;
    QString value;
    bool passed = false;
};

// The row about the browser: its detail, the detail's colour and which button it offers.
struct BrowserLoaded
{
    QString detail;
    Tone tone = Tone::secondary;
    enum class Button { resetDetection, confirmLoaded } button = Button::confirmLoaded;
};
BrowserLoaded browserLoaded(const BrowserExtensionStatus &status, Date now, const QTimeZone &zone);

// The four rows in their order: host bridge, extension package, browser loaded (its detail as
// the value), clipped data.
QList<CheckRow> checkRows(const BrowserExtensionStatus &status, Date now, const QTimeZone &zone);

// The age of a heartbeat: "刚刚" under a minute (and for a date ahead of now), "N分钟前",
// "N小时前", then "MM-dd HH:mm" in zone.
QString formatLastActive(Date date, Date now, const QTimeZone &zone);

// The service's last messages under the status card: the success line above the failure line.
struct Message
{
    QString text;
    Tone tone = Tone::green;
};
QList<Message> messages(
    const std::optional<QString> &lastMessage, const std::optional<QString> &lastErrorMessage);

// The wizard's three steps; filled is the accent face, else the soft one.
struct WizardStep
{
    int step = 0;
    QString title;
    QString detail;
    QString icon;
    QString label;
    bool filled = false;
};
QList<WizardStep> wizardSteps(const BrowserExtensionStatus &status);

// The two paths of the installation, labelled.
struct PathRow
{
    QString label;
    QString value;
};
QList<PathRow> pathRows(const BrowserExtensionStatus &status);

struct Tip
{
    QString icon;
    QString title;
    QString badge;
    QString text;
};
const QList<Tip> &tips();

} // namespace ExtensionSectionTexts
