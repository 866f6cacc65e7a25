// Memos as people write them, for the benchmarks: 50 to 2,000 characters of mixed Chinese and
// English in lines and paragraphs, 0 to 4 of 50 tags, 12 % with images (small real PNG files in
// the attachments folder), a few pinned, one memo every ten minutes back from now.
#pragma once

#include "features/memos/MemoRepository.h"

#include "core/JsonStringList.h"
#include "core/SqlStatement.h"
#include "platform/Date.h"
#include "platform/Uuid.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <sqlite3.h>

#include <random>

namespace RealisticMemos {

// Every character here fits in one QChar, so text() can index and cut by position without
// splitting one. A character listed twice, such as 理, is drawn twice as often.
inline const QString &chineseCharacters()
{
    static const QString characters = QStringLiteral(
        "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下"
        "过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都"
        "两"
        "体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新"
        "线"
        "内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通"
        "并"
        "提直题程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见"
        "计"
        "别她手角期根论运农指几九区强放决西被干做必战先回则任取据处理府研读书记录整理计划复盘");
    return characters;
}

inline const QStringList &englishWords()
{
    // The adjacent literals join into one string, so each piece but the last must end in a space;
    // without it "cache" and "search" would become one word.
    static const QStringList words = QStringLiteral(
        "the project design review memo note work plan idea system data model view stream cache "
        "search tag image layout build test release deep focus reading meeting sync code refactor "
        "api database query index memory thread queue window paint frame start exit weekly goal "
        "draft summary follow up with team notes about performance latency budget")
                                         .split(QLatin1Char(' '));
    return words;
}

inline QStringList tagNames()
{
    QStringList tags;
    const QStringList chinese = QStringLiteral("想法 计划 读书 工作 生活 技巧 效率 复盘 灵感 旅行 "
                                               "健康 学习 摘录 目标 项目 会议 电影 音乐 美食 家庭 "
                                               "财务 写作 设计 产品 随笔")
                                    .split(QLatin1Char(' '));
    const QStringList english = QStringLiteral("work inbox someday reading dev design linux qt "
                                               "sqlite perf ideas journal travel health music "
                                               "movies books notes todo research meeting weekly "
                                               "review archive clip")
                                    .split(QLatin1Char(' '));
    tags << chinese << english;
    // The two lists hold 25 names each, so the cut at 50 drops nothing now; it caps the result if
    // names are added.
    return tags.mid(0, 50);
}

// All draws advance one engine, so a seed repeats the same memos with the same standard library,
// and adding, removing or moving a draw changes everything drawn after it.
class Generator
{
public:
    explicit Generator(unsigned seed = 42)
        : m_random(seed)
    { }

    // Both ends are included, hence the size() - 1 in the callers; low must not exceed high.
    int between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    // From 0 up to but not including 1, so unit() < 0.12 holds for about 12 % of draws.
    double unit() { return std::uniform_real_distribution<double>(0, 1)(m_random); }

    // About length characters: runs of Chinese and of English words, with punctuation and line
    // breaks, as a note mixing both languages reads.
    QString text(int length)
    {
        const QString &chinese = chineseCharacters();
        const QStringList &words = englishWords();
        QString text;
        // A run starts only below length: at 99 of 100, 30 Chinese characters and a mark end at
        // 130, within the spare 40. A run of long English words can pass it, and the string then
        // grows.
        text.reserve(length + 40);
        while (text.size() < length) {
            if (unit() < 0.55) {
                const int run = between(6, 30);
                for (int i = 0; i < run; ++i)
                    text += chinese.at(between(0, int(chinese.size()) - 1));
                text += QStringLiteral("，。；！\n").at(between(0, 4));
            } else {
                const int run = between(2, 9);
                for (int i = 0; i < run; ++i) {
                    if (i > 0)
                        text += QLatin1Char(' ');
                    text += words.at(between(0, int(words.size()) - 1));
                }
                text += QStringList { QStringLiteral(". "), QStringLiteral(", "),
                    QStringLiteral("\n"), QStringLiteral(" ") }
                            .at(between(0, 3));
            }
        }
        // Cuts the last run's overshoot, so the result has exactly length characters and may end
        // inside a word.
        text.truncate(length);
        return text;
    }

private:
    std::mt19937 m_random;
};

// Adds count memos to the memos table of db (the schema made by the application) and their
// image files to attachments. Runs in one transaction; false when a statement failed.
inline bool seed(sqlite3 *db, int count, const QString &attachments, unsigned randomSeed = 42)
{
    Generator generate(randomSeed);
    const QStringList tags = tagNames();
    QDir().mkpath(attachments);
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x4a, 0x90, 0xd9));
    // The PNG is encoded once and copied for each image; this sample is removed after the loop.
    const QString sample = attachments + QStringLiteral("/.bench-sample.png");
    if (!picture.save(sample, "PNG"))
        return false;
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    SqlStatement insert(db,
        "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, source_url, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
    const double now = Date::now().secondsSince1970;
    bool ok = insert.isValid();
    for (int i = 0; ok && i < count; ++i) {
        QStringList memoTags;
        // A repeated draw is dropped, so a memo may get fewer tags than t started with.
        for (int t = generate.between(0, 4); t > 0; --t) {
            const QString tag = tags.at(generate.between(0, int(tags.size()) - 1));
            if (!memoTags.contains(tag))
                memoTags.append(tag);
        }
        QStringList images;
        if (generate.unit() < 0.12) {
            for (int n = generate.between(1, 3); n > 0; --n) {
                const QString name = QStringLiteral("memo_bench_%1_%2.png").arg(i).arg(n);
                // QFile::copy does not overwrite, so seeding the same folder again keeps files
                // already bearing these names.
                QFile::copy(sample, attachments + QLatin1Char('/') + name);
                images.append(name);
            }
        }
        // The jitter stays under the 600-second step, so creation times strictly fall as i rises:
        // memo 1 is 600 to 900 seconds old, memo 2 1200 to 1500.
        const double created = now - i * 600.0 - generate.unit() * 300;
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        insert.reset();
        insert.bind(1, Uuid::upperCase())
            .bind(2, generate.text(generate.between(50, 2000)))
            .bind(3, JsonStringList::encode(images))
            .bind(4, JsonStringList::encode(memoTags))
            .bind(5, generate.unit() < 0.01)
            .bind(6,
                generate.unit() < 0.1 ? QStringLiteral("https://example.com/a/%1").arg(i)
                                      : QString())
            .bind(7, created)
            .bind(8, created);
        ok = insert.execute();
    }
    QFile::remove(sample);
    // The exec stands before ok so that ROLLBACK also runs after a failure; with ok first, &&
    // would skip it and leave the transaction open. A successful rollback still returns false.
    return sqlite3_exec(db, ok ? "COMMIT;" : "ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK
        && ok;
}

} // namespace RealisticMemos
