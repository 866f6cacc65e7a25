// Shared main() of every test executable. An executable holds the tests of one area of tests/,
// and each test file of it runs in a process of its own with a fresh temporary HOME, as if it were
// an executable of its own: ~/Kelo, the shared database connection and the preferences start
// empty, and nothing of the real user is touched. Nothing of the machine is seen either: the
// desktop's data and configuration folders (installed applications, icon themes, MIME defaults),
// its runtime folder, session and system buses, and the desktop helpers on PATH are replaced by
// folders of the test's own, and every test starts in one fixed time zone, so a bare machine and a
// full desktop in any zone give the same results.
//
//   kelo_tests_<area> --kelo_file=MemoRepositoryTest   the tests of that file (a CTest entry)
//   kelo_tests_<area> [--gtest_filter=...]             runs itself once per test file, in turn
#include "support/FileEnvironment.h"

#include "core/Fonts.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <limits.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr char kFileFlag[] = "--kelo_file=";
// Set for the processes a whole-folder run starts: a file none of whose tests the filter selects
// prints nothing and says so by its exit code.
constexpr char kSpawnedVariable[] = "KELO_TEST_SPAWNED";
constexpr int kNothingRan = 77;

std::string fileOf(const ::testing::TestInfo &test)
{
    return TestSupport::testFileName(test.file());
}

template<typename Visit> void forEachTest(Visit visit)
{
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            visit(*suite.GetTestInfo(t));
    }
}

// The test files of this executable, in the order their tests run.
std::vector<std::string> testFiles()
{
    std::vector<std::string> files;
    forEachTest([&](const ::testing::TestInfo &test) {
        const std::string file = fileOf(test);
        if (std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    });
    return files;
}

// Narrows the filter of the command line to the tests of one file by excluding every other test
// by its full name. False when the file holds no test.
bool selectFile(const std::string &file)
{
    const std::string filter = GTEST_FLAG_GET(filter);
    const size_t dash = filter.find('-');
    std::string excluded = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    bool found = false;
    forEachTest([&](const ::testing::TestInfo &test) {
        if (fileOf(test) == file) {
            found = true;
            return;
        }
        if (!excluded.empty())
            excluded += ':';
        excluded += std::string(test.test_suite_name()) + '.' + test.name();
    });
    GTEST_FLAG_SET(filter, filter.substr(0, dash) + '-' + excluded);
    return found;
}

// Forwards to the default printer only when there is something to run.
class QuietWhenNothingRuns final : public ::testing::TestEventListener
{
public:
    explicit QuietWhenNothingRuns(::testing::TestEventListener *printer)
        : m_printer(printer)
    { }
    ~QuietWhenNothingRuns() override { delete m_printer; }

    void OnTestProgramStart(const ::testing::UnitTest &unit) override
    {
        m_on = unit.test_to_run_count() > 0;
        if (m_on)
            m_printer->OnTestProgramStart(unit);
    }
    void OnTestIterationStart(const ::testing::UnitTest &unit, int iteration) override
    {
        if (m_on)
            m_printer->OnTestIterationStart(unit, iteration);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest &unit) override
    {
        if (m_on)
            m_printer->OnEnvironmentsSetUpStart(unit);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &unit) override
    {
        if (m_on)
            m_printer->OnEnvironmentsSetUpEnd(unit);
    }
    void OnTestSuiteStart(const ::testing::TestSuite &suite) override
    {
        if (m_on)
            m_printer->OnTestSuiteStart(suite);
    }
    void OnTestStart(const ::testing::TestInfo &test) override
    {
        if (m_on)
            m_printer->OnTestStart(test);
    }
    void OnTestDisabled(const ::testing::TestInfo &test) override
    {
        if (m_on)
            m_printer->OnTestDisabled(test);
    }
    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        if (m_on)
            m_printer->OnTestPartResult(result);
    }
    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        if (m_on)
            m_printer->OnTestEnd(test);
    }
    void OnTestSuiteEnd(const ::testing::TestSuite &suite) override
    {
        if (m_on)
            m_printer->OnTestSuiteEnd(suite);
    }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest &unit) override
    {
        if (m_on)
            m_printer->OnEnvironmentsTearDownStart(unit);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest &unit) override
    {
        if (m_on)
            m_printer->OnEnvironmentsTearDownEnd(unit);
    }
    void OnTestIterationEnd(const ::testing::UnitTest &unit, int iteration) override
    {
        if (m_on)
            m_printer->OnTestIterationEnd(unit, iteration);
    }
    void OnTestProgramEnd(const ::testing::UnitTest &unit) override
    {
        if (m_on)
            m_printer->OnTestProgramEnd(unit);
    }

private:
    ::testing::TestEventListener *m_printer;
    bool m_on = true;
};

// Programs whose answers depend on what the desktop has installed (openers, MIME defaults, the
// desktop's settings): left out of the tests' PATH. A test that needs one makes a stand-in and
// puts its folder first on PATH.
constexpr const char *kDesktopHelpers[]
    = { "xdg-open", "xdg-mime", "xdg-email", "xdg-settings", "xdg-screensaver", "xdg-desktop-menu",
          "xdg-desktop-icon", "xdg-icon-resource", "gio", "gvfs-open", "kde-open", "kde-open5",
          "kfmclient", "gnome-open", "exo-open", "mimeopen", "sensible-browser", "x-www-browser",
          "www-browser", "gnome-www-browser", "x-terminal-emulator" };

bool isDesktopHelper(const char *name)
{
    return std::any_of(std::begin(kDesktopHelpers), std::end(kDesktopHelpers),
        [name](const char *helper) { return std::strcmp(helper, name) == 0; });
}

// A folder `bin` holding a link to every program on PATH but the desktop helpers, the first of
// each name as PATH would find it.
std::string programsWithoutDesktopHelpers(const std::string &bin)
{
    mkdir(bin.c_str(), 0700);
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        DIR *directory = opendir(folder.c_str());
        if (!directory)
            continue;
        while (const dirent *entry = readdir(directory)) {
            if (entry->d_name[0] == '.' || isDesktopHelper(entry->d_name))
                continue;
            const std::string target = folder + '/' + entry->d_name;
            if (access(target.c_str(), X_OK) != 0)
                continue;
            // A name already linked from an earlier folder stays as PATH would find it.
            symlink(target.c_str(), (bin + '/' + entry->d_name).c_str());
        }
        closedir(directory);
    }
    return bin;
}

// The desktop's shared data folders replaced by one of the test's own that holds only the MIME
// database (from shared-mime-info, which Qt reads to name file types): no installed application,
// icon theme or pixmap of the machine is seen.
std::string dataFolderWithMimeTypes(const std::string &share)
{
    mkdir(share.c_str(), 0700);
    const char *dirs = std::getenv("XDG_DATA_DIRS");
    std::string folders = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        struct stat info
        {
        };
        const std::string mime = folder + "/mime";
        if (!folder.empty() && stat((mime + "/packages").c_str(), &info) == 0) {
            symlink(mime.c_str(), (share + "/mime").c_str());
            break;
        }
    }
    return share;
}

// Points the desktop's folders, runtime folder and session bus at folders of the test's own
// under `home`.
void isolateFromTheMachine(const std::string &home)
{
    const std::string machine = home + "/.test-machine";
    mkdir(machine.c_str(), 0700);
    const std::string data = dataFolderWithMimeTypes(machine + "/share");
    const std::string config = machine + "/etc-xdg";
    mkdir(config.c_str(), 0700);
    const std::string runtime = machine + "/runtime";
    mkdir(runtime.c_str(), 0700);
    const std::string bin = programsWithoutDesktopHelpers(machine + "/bin");
    setenv("XDG_DATA_DIRS", data.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("PATH", bin.c_str(), 1);
    // No session or system bus (a test that needs one starts its own): addresses where none
    // listens, so that no bus is looked up or started on the machine's behalf and no service of
    // the machine answers.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/no-session-bus").c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + runtime + "/no-system-bus").c_str(), 1);
    // The desktop the tests run in would choose openers, themes and portals: none is.
    for (const char *variable :
        { "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_SESSION_TYPE",
            "QT_QPA_PLATFORMTHEME", "GTK_THEME", "XCURSOR_THEME", "XCURSOR_PATH" })
        unsetenv(variable);
}

// Every test process starts in one fixed time zone, whatever the machine's: a test that needs
// another sets TZ itself, and a CTest entry that runs a file again in another zone names it in
// KELO_TEST_TZ.
void useTheTestTimeZone()
{
    const char *chosen = std::getenv("KELO_TEST_TZ");
    setenv("TZ", chosen && *chosen ? chosen : "Asia/Shanghai", 1);
    tzset();
}

// Runs the selected tests in this process, on a fresh temporary HOME, with the set-up of the
// test files given.
int runHere(int argc, char **argv, const std::vector<std::string> &files)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelo-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray homePath = QFile::encodeName(home.path());
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (homePath + "/.cache").constData(), 1);
    isolateFromTheMachine(homePath.toStdString());
    useTheTestTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    for (const std::string &file : files) {
        for (::testing::Environment *environment : TestSupport::fileEnvironments(file))
            ::testing::AddGlobalTestEnvironment(environment);
    }

    const bool spawned = qEnvironmentVariableIsSet(kSpawnedVariable);
    if (spawned) {
        ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(
            new QuietWhenNothingRuns(listeners.Release(listeners.default_result_printer())));
    }

    QApplication app(argc, argv);
    Fonts::install();
    // As the application: Qt's own dialogs and menus in Chinese, so tests see what users see.
    QtTranslations::installChinese();
    const int result = RUN_ALL_TESTS();
    if (spawned && result == 0 && ::testing::UnitTest::GetInstance()->test_to_run_count() == 0)
        return kNothingRan;
    return result;
}

// Runs this executable once per test file with the same arguments, one after another.
int runEachFile(const std::vector<std::string> &files, const std::vector<std::string> &arguments)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 2;
    self[length] = '\0';
    setenv(kSpawnedVariable, "1", 1);

    std::vector<std::string> failed;
    int ran = 0;
    for (const std::string &file : files) {
        std::vector<std::string> childArguments { self };
        childArguments.insert(childArguments.end(), arguments.begin(), arguments.end());
        childArguments.push_back(kFileFlag + file);
        std::vector<char *> childArgv;
        for (std::string &argument : childArguments)
            childArgv.push_back(argument.data());
        childArgv.push_back(nullptr);

        std::fflush(stdout);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, self, nullptr, nullptr, childArgv.data(), environ) != 0
            || waitpid(child, &status, 0) != child) {
            failed.push_back(file);
            continue;
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (code == kNothingRan)
            continue;
        ++ran;
        if (code != 0)
            failed.push_back(file);
    }

    std::printf("\n[ files    ] %d of %zu test files ran, each in its own process and HOME.\n", ran,
        files.size());
    for (const std::string &file : failed)
        std::printf("[  FAILED  ] %s\n", file.c_str());
    return failed.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);

    // The file to run here, taken out of the arguments left for Qt.
    std::string file;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFileFlag, std::strlen(kFileFlag)) == 0)
            file = argv[i] + std::strlen(kFileFlag);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;

    if (!file.empty()) {
        if (!selectFile(file)) {
            std::fprintf(stderr, "No test file %s in this executable.\n", file.c_str());
            return 2;
        }
        return runHere(argc, argv, { file });
    }

    const std::vector<std::string> files = testFiles();
    const bool onlyListing = GTEST_FLAG_GET(list_tests)
        || std::any_of(arguments.begin(), arguments.end(),
            [](const std::string &a) { return a == "--help" || a == "-h" || a == "-?"; });
    if (onlyListing || files.size() <= 1)
        return runHere(argc, argv, files);
    return runEachFile(files, arguments);
}
