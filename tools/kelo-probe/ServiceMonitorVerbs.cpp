// Verbs of the service monitor: the registered services through the window's state, their
// processes started, watched and stopped for real, the sheets' form rules, and port lookups.
#include "ProbeSession.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceForm.h"
#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "platform/EventWait.h"
#include "platform/ListeningSockets.h"
#include "platform/ProcessSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace ServiceMonitorVerbs {

// Drives the service monitor from a command line that has to wait for work the window would simply
// watch. A ServicesSession loads the services and spins the event loop until the checks or
// operations under way have reported back. The verbs then read the service again from the view
// model and print it as JSON, because the copy found at the start does not follow later changes.
// services() chooses the verb: port and uptime need no database and are answered first, while seed
// and clear go straight to the repository.
const char kUsage[]
    = "services list | services check | services port PORT | services uptime "
      "SECONDS... | services seed | services clear | services add --name N --dir D "
      "--command C [--description T] [--port TEXT] [--category C] [--color HEX] | "
      "services edit ID [same options] | services delete ID | services start ID "
      "[--watch-ms N] | services stop ID [--yes] | services cycle ID [--watch-ms N] "
      "[--restart]";

using Json = nlohmann::ordered_json;

// A missing text prints as null, so it can be told from an empty one.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(Probe::utf8(*text)) : Json(nullptr);
}

// Dates are printed as seconds since 1970, and fields without a value as null, so each service has
// the same set of keys. uptimeText and localURL are asked of the service at the moment of the call
// and are not stored fields.
Json serviceJson(const MonitoredService &service)
{
    return { { "id", Probe::utf8(service.id) }, { "name", Probe::utf8(service.name) },
        { "description", Probe::utf8(service.description) },
        { "workingDirectory", Probe::utf8(service.workingDirectory) },
        { "launchCommand", Probe::utf8(service.launchCommand) },
        { "port", service.port ? Json(*service.port) : Json(nullptr) },
        { "category", Probe::utf8(service.category) },
        { "colorHex", Probe::utf8(service.colorHex) }, { "sortOrder", service.sortOrder },
        { "createdAt", service.createdAt.secondsSince1970 },
        { "updatedAt", service.updatedAt.secondsSince1970 },
        { "status", Probe::utf8(EnumText::text(service.status)) },
        { "pid", service.pid ? Json(*service.pid) : Json(nullptr) },
        { "startTime",
            service.startTime ? Json(service.startTime->secondsSince1970) : Json(nullptr) },
        { "lastError", optionalText(service.lastError) },
        { "uptimeText", Probe::utf8(service.uptimeText()) },
        { "localURL", optionalText(service.localURL()) } };
}

// An empty list gives an empty array and not null, because the value starts as an array.
Json stringList(const QStringList &lines)
{
    Json list = Json::array();
    for (const QString &line : lines)
        list.push_back(Probe::utf8(line));
    return list;
}

// Adds waiting to the session: a counter of finished operations, and helpers that run the event
// loop until that counter or the number of open checks reaches the wanted value.
class ServicesSession final : public ProbeSession
{
public:
    ServicesSession()
        : ProbeSession({ ServiceMonitorFeature::model() })
    {
        // Connected in the constructor, before any operation can be started, so no completion goes
        // uncounted.
        QObject::connect(
            &vm(), &ServiceMonitorViewModel::operationFinished, &vm(), [this] { ++m_finished; });
    }

    ServiceMonitorViewModel &vm() { return viewModel<ServiceMonitorViewModel>(); }

    // Loaded, with the first checks merged.
    void load()
    {
        vm().loadServices();
        // loadServices leaves checks running. Without this wait the statuses printed or acted on
        // would be those from before the checks.
        EventWait::until([this] { return vm().checksInFlight() == 0; });
    }

    // On an unknown id it records an error in the session and returns nullopt. Callers must look
    // at failed() before they dereference the result.
    std::optional<MonitoredService> find(const QString &id)
    {
        if (const auto service = vm().service(id))
            return service;
        setError(QStringLiteral("no service ") + id);
        return std::nullopt;
    }

    // Runs an operation and waits for its completions.
    void await(const std::function<void()> &operation, int completions = 1)
    {
        // The target is fixed before the operation runs, so a completion that arrives during the
        // call itself still counts. With 3 finished so far and 2 expected, the wait ends at 5.
        // Reading m_finished after the call could wait for one that has already come.
        const int target = m_finished + completions;
        operation();
        // Compares with >= and not ==, so that an extra completion cannot step over the target and
        // leave the loop waiting.
        EventWait::until([this, target] { return m_finished >= target; });
    }

    int watchMs(const QStringList &args)
    {
        // Text that is no number, or a negative one, is refused by returning nullopt. value_or(0)
        // turns a missing value into no watching time at all.
        return parsedOption(
            args, "watch-ms",
            [](const QString &text) -> std::optional<int> {
                bool ok = false;
                const int value = text.toInt(&ok);
                return ok && value >= 0 ? std::optional(value) : std::nullopt;
            },
            "--watch-ms takes milliseconds: ")
            .value_or(0);
    }

    Json logs(const QString &id) { return stringList(vm().processControl().logs(id)); }

private:
    // Only ever rises during a session; await measures from its current value, so several
    // operations can follow one another.
    int m_finished = 0;
};

// The form as the sheets read it: options over initial.
ServiceForm formFrom(const QStringList &args, ServiceForm form)
{
    // Writes a field only if its option was given. This is what lets the same function fill an
    // empty form for add and change a few fields of a filled one for edit.
    const auto take = [&](const char *name, QString &field) {
        if (const auto value = Probe::option(args, QString::fromLatin1(name)))
            field = *value;
    };
    take("name", form.name);
    take("dir", form.workingDirectory);
    take("command", form.launchCommand);
    take("description", form.description);
    take("port", form.portText);
    take("category", form.category);
    take("color", form.colorHex);
    return form;
}

int list(bool check)
{
    ServicesSession session;
    session.load();
    if (check) {
        // load has already waited for the first checks; this asks for one more round and waits
        // again, which is the whole difference between check and list.
        session.vm().checkAllServices();
        EventWait::until([&] { return session.vm().checksInFlight() == 0; });
    }
    Json services = Json::array();
    for (const MonitoredService &service : session.vm().monitoredServices())
        services.push_back(serviceJson(service));
    Probe::print(services);
    return 0;
}

int port(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok)
        return Probe::fail(QStringLiteral("not a port: ") + text);
    // The two lookups are independent. open tells whether a connection is accepted, while pid, uid
    // and user come from the listening socket. A listener whose process is not known still prints
    // its uid and user, with a null pid.
    const auto listener = ListeningSockets::findListener(number);
    Json json { { "open", ListeningSockets::acceptsConnections(number) },
        { "pid", listener && listener->pid ? Json(*listener->pid) : Json(nullptr) },
        { "uid", listener ? Json(listener->socket.uid) : Json(nullptr) },
        { "user",
            listener ? Json(Probe::utf8(ProcessSignals::userName(listener->socket.uid)))
                     : Json(nullptr) } };
    Probe::print(json);
    return 0;
}

int uptime(const QStringList &args)
{
    Json texts = Json::array();
    // One moment serves the whole list and is also passed to uptimeText, so no time slips in
    // between. For 3725 the start is now - 3725 s, and the text describes exactly 3725 seconds.
    const Date now = Date::now();
    for (const QString &text : args) {
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("not a number of seconds: ") + text);
        // A record in memory with just the two fields set here; nothing is stored or started.
        MonitoredService service;
        service.status = ServiceRunStatus::running;
        service.startTime = now.addingSeconds(-seconds);
        texts.push_back(Probe::utf8(service.uptimeText(now)));
    }
    Probe::print(texts);
    return 0;
}

// Adds or edits, with the same checks for both. For an edit the first argument is the id and the
// options follow it.
int write(const QStringList &args, bool isEdit)
{
    ServicesSession session;
    session.load();
    std::optional<MonitoredService> editing;
    if (isEdit) {
        editing = session.find(args.value(0));
        if (const auto failed = session.failed())
            return *failed;
    }
    // An edit starts from the stored values, so options left out keep them; an add starts from an
    // empty form.
    const ServiceForm form = formFrom(args, editing ? ServiceForm::from(*editing) : ServiceForm());
    if (!form.requiredFieldsFilled())
        return Probe::fail(QStringLiteral("name, dir and command are needed"));
    // An empty hint means the port text is acceptable; otherwise the hint itself is the error
    // message.
    if (!form.portHint().isEmpty())
        return Probe::fail(form.portHint());
    // Applied over the stored record for an edit, so the id survives and finds the same service
    // again below.
    const MonitoredService record = form.applied(editing ? *editing : MonitoredService());
    const bool written
        = isEdit ? session.vm().updateService(record) : session.vm().addService(record);
    // Prefers the text the view model showed in its toast, and falls back to a fixed message when
    // there was none.
    if (!written)
        return Probe::fail(session.toast().is_string()
                ? QString::fromStdString(session.toast().get<std::string>())
                : QStringLiteral("not written"));
    // Read back from the view model, to print what it holds now and not what was sent. After an
    // add the new service is taken from the end of the list.
    const MonitoredService &stored
        = isEdit ? *session.vm().service(record.id) : session.vm().monitoredServices().last();
    return session.printChange({ { "service", serviceJson(stored) } });
}

int remove(const QString &id)
{
    ServicesSession session;
    session.load();
    session.vm().deleteService(id);
    return session.printChange(Json::object());
}

int start(const QStringList &args)
{
    ServicesSession session;
    const int watch = session.watchMs(args);
    session.load();
    const auto service = session.find(args.value(0));
    if (const auto failed = session.failed())
        return *failed;
    // Waits for the start to report its end before the watching time begins, so --watch-ms counts
    // from there.
    session.await([&] { session.vm().startService(*service); });
    EventWait::during(watch);
    // Fetched again, since service is a copy from before the start. Success is judged by the
    // status after the watch, so a process that ends within that time and is noticed does not
    // count as started.
    const MonitoredService now = *session.vm().service(service->id);
    return session.printChange(
        { { "success", now.status == ServiceRunStatus::running },
            { "message", optionalText(now.lastError) }, { "service", serviceJson(now) } },
        { { "logs", session.logs(service->id) } });
}

int stop(const QStringList &args)
{
    ServicesSession session;
    session.load();
    const auto service = session.find(args.value(0));
    if (const auto failed = session.failed())
        return *failed;
    // The question's facts are found off the main thread, as the card asks.
    std::optional<std::optional<ServiceStopConfirmation>> asked;
    // Two levels of optional hold three answers: outer empty means no answer yet, inner empty
    // means there is nothing to ask, and both filled means there is a question.
    session.vm().askBeforeStop(*service,
        [&asked](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    // Also ends when no check is open any more. If no answer has come by then, none is expected,
    // and the verb fails instead of waiting on.
    EventWait::until([&] { return asked.has_value() || session.vm().checksInFlight() == 0; });
    if (!asked)
        return Probe::fail(QStringLiteral("the service changed while it was looked at"));
    // Without --yes the question is printed and the verb ends with 0, leaving the service running.
    // A stop that raises no question needs no flag.
    if (const auto &question = *asked; question && !args.contains(QStringLiteral("--yes"))) {
        Probe::print({ { "confirmation",
            { { "title", Probe::utf8(question->title) },
                { "message", Probe::utf8(question->message) } } } });
        return 0;
    }
    // With --yes the person agreed to stop the process the question named, and only that one.
    const std::optional<int> confirmedPid
        = *asked ? std::optional<int>((*asked)->pid) : std::optional<int>();
    // If the question named process 4321, that number goes along; if there was no question, an
    // empty value does.
    session.await([&] { session.vm().stopService(*service, confirmedPid); });
    return session.printChange({ { "service", serviceJson(*session.vm().service(service->id)) } },
        { { "logs", session.logs(service->id) } });
}

// Start, watch, [restart, watch,] stop in one run, each step as it ended.
int cycle(const QStringList &args)
{
    // One session spans the steps, so the processes started here are still known to it when they
    // are restarted and stopped.
    ServicesSession session;
    const int watch = session.watchMs(args);
    session.load();
    const auto service = session.find(args.value(0));
    if (const auto failed = session.failed())
        return *failed;
    Json steps = Json::array();
    // Captures a step's outcome at the moment it is called, so it has to run right after the step.
    // Success here means no error status, unlike in start, because a service that has stopped as
    // asked is no failure.
    const auto record = [&](const char *step) {
        const MonitoredService now = *session.vm().service(service->id);
        // A service without a port is not looked up: its listenerPid is null and its portOpen
        // false.
        const auto listener
            = now.port ? ListeningSockets::findListener(int(*now.port)) : std::nullopt;
        steps.push_back({ { "step", step }, { "success", now.status != ServiceRunStatus::error },
            { "message", optionalText(now.lastError) },
            { "status", Probe::utf8(EnumText::text(now.status)) },
            { "pid", now.pid ? Json(*now.pid) : Json(nullptr) },
            { "portOpen", now.port && ListeningSockets::acceptsConnections(int(*now.port)) },
            { "listenerPid", listener && listener->pid ? Json(*listener->pid) : Json(nullptr) },
            { "toast", session.toast() } });
    };
    session.await([&] { session.vm().startService(*service); });
    EventWait::during(watch);
    record("start");
    if (args.contains(QStringLiteral("--restart"))) {
        // A restart reports two completions, so waiting for one would record the state halfway.
        // The service is fetched again because the earlier copy lacks what the start changed.
        session.await([&] { session.vm().restartService(*session.vm().service(service->id)); }, 2);
        EventWait::during(watch);
        record("restart");
    }
    session.await([&] { session.vm().stopService(*session.vm().service(service->id)); });
    record("stop");
    // The logs are read once, after the last step.
    Probe::print({ { "steps", steps }, { "logs", session.logs(service->id) } });
    return 0;
}

int services(const QStringList &args)
{
    const QString sub = args.value(0);
    // These two come before the database check, as neither reads a stored service.
    if (sub == u"port" && args.size() == 2)
        return port(args.at(1));
    if (sub == u"uptime" && args.size() >= 2)
        return uptime(args.mid(1));
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    if ((sub == u"list" || sub == u"check") && args.size() == 1)
        return list(sub == u"check");
    if (sub == u"seed" && args.size() == 1) {
        // Goes to the repository without a session, so there is no toast; the printed flag and the
        // exit code say the same thing.
        const bool seeded = ServiceMonitorRepository::shared().seedSampleServices();
        Probe::print({ { "seeded", seeded } });
        return seeded ? 0 : 1;
    }
    if (sub == u"clear" && args.size() == 1) {
        const bool cleared = ServiceMonitorRepository::shared().removeAll();
        Probe::print({ { "cleared", cleared } });
        return cleared ? 0 : 1;
    }
    // Needs no further arguments to match: a bare add reaches write and is told there which fields
    // are missing.
    if (sub == u"add")
        return write(args.mid(1), false);
    if (sub == u"edit" && args.size() >= 2)
        return write(args.mid(1), true);
    if (sub == u"delete" && args.size() == 2)
        return remove(args.at(1));
    if (sub == u"start" && args.size() >= 2)
        return start(args.mid(1));
    if (sub == u"stop" && args.size() >= 2)
        return stop(args.mid(1));
    if (sub == u"cycle" && args.size() >= 2)
        return cycle(args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// Registers the handler under the word services, with the usage text it also prints for arguments
// it cannot place.
const ProbeVerb kServices { "services", kUsage, services };

} // namespace ServiceMonitorVerbs
