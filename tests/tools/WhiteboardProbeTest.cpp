// kelo-probe's boards beside another process: boards made at the same time by several processes
// (new ones and the sample board) all stay in the index, and cards added to one board by several
// processes at once all stay on it, as does a card the probe added before the window saves.
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"

#include "support/ProbeProcess.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

TEST(WhiteboardProbe, BoardsMadeByProcessesAtOnceAllStayInTheIndex)
{
    QTemporaryDir home;
    ASSERT_EQ(TestSupport::runProbe(home.path(), { "whiteboard", "list" }).exitCode, 0);
    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < kWriters; ++i) {
        // A few make the sample board, which is written by a way of its own.
        const QStringList args = i % 3 == 0
            ? QStringList { "whiteboard", "demo" }
            : QStringList { "whiteboard", "create", "--name", QStringLiteral("board %1").arg(i) };
        probes.push_back(TestSupport::startProbe(home.path(), args));
    }
    for (auto &probe : probes) {
        const TestSupport::ProbeOutput run = TestSupport::finishProbe(*probe);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }
    const TestSupport::ProbeOutput listed
        = TestSupport::runProbe(home.path(), { "whiteboard", "list" });
    const nlohmann::json json = listed.json();
    ASSERT_EQ(json["count"], kWriters) << listed.out.toStdString();
    QSet<QString> ids;
    for (const nlohmann::json &entry : json["projects"])
        ids.insert(QString::fromStdString(entry["id"].get<std::string>()));
    EXPECT_EQ(ids.size(), kWriters);
}

TEST(WhiteboardProbe, CardsAddedByProcessesAtOnceAllStayOnTheBoard)
{
    QTemporaryDir home;
    const TestSupport::ProbeOutput created = TestSupport::runProbe(
        home.path(), { "whiteboard", "create", "--name", QStringLiteral("同一块白板") });
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const QString id = QString::fromStdString(created.json()["entry"]["id"].get<std::string>());
    const auto writeSteps = [&](const QString &name, const QByteArray &json) {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        return file.fileName();
    };
    const QString steps = writeSteps(QStringLiteral("add.json"), R"([{ "op": "addCard" }])");
    const QString none = writeSteps(QStringLiteral("none.json"), "[]");

    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < kWriters; ++i)
        probes.push_back(
            TestSupport::startProbe(home.path(), { "whiteboard", "apply", id, steps }));
    QSet<std::string> added;
    for (auto &probe : probes) {
        const TestSupport::ProbeOutput run = TestSupport::finishProbe(*probe);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const nlohmann::json json = run.json();
        EXPECT_EQ(json["saved"], true);
        added.insert(json["selectedCardIds"].at(0).get<std::string>()); // the card it added
    }
    EXPECT_EQ(added.size(), size_t(kWriters)); // each added a card of its own

    const TestSupport::ProbeOutput shown = TestSupport::runProbe(home.path(),
        { "whiteboard", "apply", id, none, "--no-save" }); // reads the board, writes nothing
    ASSERT_EQ(shown.exitCode, 0) << shown.out.toStdString() << shown.err.toStdString();
    const nlohmann::json board = shown.json()["document"];
    QSet<std::string> onBoard;
    for (const nlohmann::json &card : board["cards"])
        onBoard.insert(card["id"].get<std::string>());
    EXPECT_EQ(onBoard.size(), size_t(1 + kWriters)); // the starter and the eight
    for (const std::string &card : added)
        EXPECT_TRUE(onBoard.contains(card)) << card;
}

TEST(WhiteboardProbe, TheWindowSavingAfterAProbeAddedACardKeepsBoth)
{
    QTemporaryDir home;
    const nlohmann::json created = TestSupport::probeJson(
        home.path(), { "whiteboard", "create", "--name", QStringLiteral("窗口与探针") });
    const QString id = QString::fromStdString(created["entry"]["id"].get<std::string>());
    // The window's view model over the same store.
    WhiteboardStorageService store(home.filePath(QStringLiteral("Kelo")));
    WhiteboardViewModel window(store);
    QStringList toasts;
    window.onShowToast = [&](const QString &text, ToastKind) { toasts << text; };
    ASSERT_TRUE(window.openProject(id));

    QFile steps(home.filePath(QStringLiteral("add.json")));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
    steps.write(R"([{ "op": "addCard" }])");
    steps.close();
    const nlohmann::json applied
        = TestSupport::probeJson(home.path(), { "whiteboard", "apply", id, steps.fileName() });
    const QString probeCard
        = QString::fromStdString(applied["selectedCardIds"].at(0).get<std::string>());

    window.addCard();
    const QString windowCard = *window.selectedCardId();
    window.saveNowAndReport();
    EXPECT_EQ(toasts.last(), QStringLiteral("卡片白板已保存，并合并了别处的修改"));
    const std::optional<WhiteboardDocument> board = store.loadProject(id);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->cards.size(), 3); // the starter card and both added
    EXPECT_TRUE(board->card(probeCard));
    EXPECT_TRUE(board->card(windowCard));
}

} // namespace
