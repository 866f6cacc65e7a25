// A large board: 2,000 cards of about 1 KB of Chinese Markdown each, 1,500 connectors, 50
// sections and 300 resources, in a board store in a temporary folder.
// Targets: saveProject within 3× writing the same bytes with QSaveFile alone; loadProject within
// 2× nlohmann::json::parse of those bytes; pushUndo (a whole snapshot) under 1 % of a save.
// Run: build/bench/WhiteboardStorageBench
#include "ScratchHome.h"

#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

constexpr int kCards = 2000;
constexpr int kConnectors = 1500;
constexpr int kSections = 50;
constexpr int kResources = 300;

// The limit counts UTF-8 bytes, not characters; a Chinese character takes three. For index 0 the
// heading is 44 bytes and each pass adds 151, giving 950 after six passes and 1,101 after seven,
// where the loop stops.
QString markdown(int index)
{
    QString text = QStringLiteral("## 第 %1 张卡片：需求拆解与验证\n\n").arg(index);
    while (text.toUtf8().size() < 1000) {
        text += QStringLiteral("- **关键假设**：用户在第一周内完成三次记录，`留存` 提升。\n"
                               "> 引用：先验证最小闭环，再扩展到团队协作场景。\n");
    }
    return text;
}

// Builds the board in dependency order: cards look up resources and sections by index, and
// connectors look up cards. Dates are fixed numbers rather than the current time, so the content
// is the same in every run apart from the id passed in.
WhiteboardDocument largeBoard(const QString &id)
{
    WhiteboardDocument d;
    d.id = id;
    d.name = QStringLiteral("大型白板");
    d.description = QStringLiteral("性能基准");
    d.createdAt = Date { 1.7e9 };
    d.updatedAt = d.createdAt;
    for (int i = 0; i < kSections; ++i) {
        // The number is padded with zeros to eight digits, so section 3 becomes sec_00000003.
        d.sections.append({ QStringLiteral("sec_%1").arg(i, 8, 10, QLatin1Char('0')),
            QStringLiteral("分组 %1").arg(i), i * 900.0, 0, 860, 4000, QStringLiteral("#EEF2FF") });
    }
    for (int i = 0; i < kResources; ++i) {
        d.resources.append({ QStringLiteral("RES-%1").arg(i), QStringLiteral("RES-%1.png").arg(i),
            QStringLiteral("图片 %1.png").arg(i), QStringLiteral("image/png"), 120000 + i,
            Date { 1.7e9 + i } });
    }
    for (int i = 0; i < kCards; ++i) {
        WhiteboardCard c;
        c.id = QStringLiteral("card_%1").arg(i, 8, 10, QLatin1Char('0'));
        c.title = QStringLiteral("卡片 %1").arg(i);
        c.content = markdown(i);
        // Forty cards to a row, with integer division giving the row: card 85 lands in column 5 of
        // row 2, at x 1502.5 and y 440.5.
        c.x = (i % 40) * 300.5;
        c.y = (i / 40) * 220.25;
        c.width = 260;
        c.height = 180;
        c.colorHex = QStringLiteral("#FFFFFF");
        // Every seventh card has one attachment, the index wrapping over the resources: card 301
        // takes resource 1.
        if (i % 7 == 0)
            c.attachedResourceFileNames = { d.resources.at(i % kResources).fileName };
        c.zIndex = i + 1;
        // Two thirds of the cards keep no section; the others wrap over the fifty, so card 51 goes
        // to section 1.
        if (i % 3 == 0)
            c.sectionId = d.sections.at(i % kSections).id;
        c.createdAt = Date { 1.7e9 + i };
        c.updatedAt = c.createdAt;
        d.cards.append(c);
    }
    // The source is card i, so kConnectors must not exceed kCards. The target wraps: connector 300
    // runs to card 2101 % 2000 = 101. With these counts no connector joins a card to itself.
    for (int i = 0; i < kConnectors; ++i) {
        d.connectors.append({ QStringLiteral("conn_%1").arg(i), d.cards.at(i).id,
            WhiteboardAnchor::right, d.cards.at((i * 7 + 1) % kCards).id, WhiteboardAnchor::left,
            i % 5 == 0 ? QStringLiteral("推导") : QString(), QStringLiteral("#6366F1"),
            WhiteboardLineStyle::curved, WhiteboardArrowType::end, Date { 1.7e9 } });
    }
    return d;
}

struct Fixture
{
    Fixture()
    {
        store = std::make_unique<WhiteboardStorageService>(folder.path());
        const auto entry = store->createProject(QStringLiteral("大型白板"), QString());
        board = largeBoard(entry->id);
        store->saveProject(board);
        // Repeats the storage service's folder layout by hand, so it has to change along with that
        // layout.
        path = folder.path() + QStringLiteral("/base/") + entry->id
            + QStringLiteral("/project.json");
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The bytes come from the file saveProject has just written, so the two baselines handle
        // the same content as the service.
        bytes = file.readAll();
    }
    // Declared first and so destroyed last, after the store that works in this folder.
    QTemporaryDir folder;
    std::unique_ptr<WhiteboardStorageService> store;
    WhiteboardDocument board;
    QString path;
    QByteArray bytes;
};

// Built on the first call and then shared. Each benchmark calls this before its loop, so building
// the board is never timed.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveProject(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.store->saveProject(f.board));
    state.counters["bytes"] = double(f.bytes.size());
}

void BM_QSaveFileSameBytes(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Writes over the project's own file, but with its saved content, so the project can still
        // be loaded afterwards.
        QSaveFile file(f.path);
        file.open(QIODevice::WriteOnly);
        file.write(f.bytes);
        benchmark::DoNotOptimize(file.commit());
    }
}

void BM_LoadProject(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const auto board = f.store->loadProject(f.board.id);
        benchmark::DoNotOptimize(board->cards.size());
    }
}

void BM_NlohmannParseSameBytes(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Parses from memory, whereas loadProject also has to read the file and build the
        // document.
        const nlohmann::json json = nlohmann::json::parse(f.bytes.cbegin(), f.bytes.cend());
        benchmark::DoNotOptimize(json.size());
    }
}

// One undo snapshot of the open large board: a copy of the whole board.
void BM_PushUndo(benchmark::State &state)
{
    Fixture &f = fixture();
    WhiteboardViewModel viewModel(*f.store);
    viewModel.openProject(f.board.id);
    for (auto _ : state) {
        viewModel.pushUndo();
        // A change detaches the board from the snapshot, as every edit after pushUndo does.
        viewModel.bringCardToFront(QStringLiteral("card_00000001"));
    }
    state.counters["undoDepth"] = viewModel.undoDepth();
}

// The cost of the edit by itself. BM_PushUndo times a snapshot together with this same edit, so
// the difference between the two is what the snapshot adds.
void BM_BringToFrontAlone(benchmark::State &state)
{
    Fixture &f = fixture();
    WhiteboardViewModel viewModel(*f.store);
    viewModel.openProject(f.board.id);
    for (auto _ : state)
        viewModel.bringCardToFront(QStringLiteral("card_00000001"));
}

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSaveFileSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BringToFrontAlone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // No setup callback is needed, since the fixture is made when a benchmark first asks for it.
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv);
}
