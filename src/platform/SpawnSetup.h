#pragma once

#include <QByteArray>
#include <QList>

#include <csignal>
#include <spawn.h>
#include <vector>

// What posix_spawn takes besides the program: file actions and attributes, made and destroyed
// with this. The attributes start the child as a fresh program expects its signals (every one at
// its default, none blocked), with the caller's own flags besides (POSIX_SPAWN_SETSID,
// POSIX_SPAWN_SETPGROUP). spawn() starts it with no descriptor of this process but the three
// the caller's actions set up: a library's descriptor opened without close-on-exec (procps
// keeps /proc/stat and /proc/meminfo open) never reaches a service or a helper.
class SpawnSetup final
{
public:
    explicit SpawnSetup(short flags)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(
            &attributes, short(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    // posix_spawn (posix_spawnp with searchPath) after the caller's actions, every descriptor
    // from 3 up closed in the child; 0 or the error number.
    int spawn(pid_t *pid, const char *program, char *const *argv, char *const *envp,
        bool searchPath = false)
    {
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        return searchPath ? ::posix_spawnp(pid, program, &actions, &attributes, argv, envp)
                          : ::posix_spawn(pid, program, &actions, &attributes, argv, envp);
    }

    posix_spawn_file_actions_t actions {};
    posix_spawnattr_t attributes {};
};

// The null-ended array of C strings posix_spawn takes for argv and envp, over its own copy of the
// strings.
class SpawnStrings final
{
public:
    explicit SpawnStrings(const QList<QByteArray> &strings)
        : m_bytes(strings.begin(), strings.end())
    {
        for (QByteArray &entry : m_bytes)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    SpawnStrings(const SpawnStrings &) = delete;
    SpawnStrings &operator=(const SpawnStrings &) = delete;

    char *const *data() const { return m_pointers.data(); }
    const char *first() const { return m_pointers.front(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char *> m_pointers;
};
