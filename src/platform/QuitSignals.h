#pragma once

#include <QObject>

class QSocketNotifier;

// What asks a program to end from outside: SIGTERM (a logout, systemctl --user stop, kill),
// SIGINT (Ctrl-C in its terminal) and SIGHUP (its terminal gone). Caught, they do not end the
// process where it stands; each arrives as received() on the thread that runs the event loop,
// a queued event like any other, so the program ends the way it chooses (its pending work
// written first). The handler only writes the signal's number into a pipe of the process's own
// (the self-pipe pattern); a signal that comes before the event loop runs waits there.
class QuitSignals final : public QObject
{
    Q_OBJECT

public:
    // Catches the three signals from now on, for the whole process. A program that starts others
    // hands them the signals at their defaults again (exec resets what is caught).
    static void catchSignals();

    // Reads what catchSignals() caught: the ones before now at the next turn of the event loop,
    // later ones as they come. Needs catchSignals() first, and an application.
    explicit QuitSignals(QObject *parent = nullptr);

signals:
    void received(int signalNumber);

private:
    void readCaught();

    QSocketNotifier *m_notifier = nullptr;
};
