// Keys shown to the user are named as on this keyboard and come from core/ShortcutText: no text
// in src/ names a Mac key (⌘, ⇧, ⌥, Cmd), and no page writes a key combination ("Ctrl+S") or a
// key hint ("(Esc)") into a text of its own.
#include "support/Paths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Finding
{
    QString place; // "features/x/Y.cpp:12"
    QString line;
};

// Every line of src/ that matches, with comment lines left out.
QList<Finding> linesMatching(const QRegularExpression &pattern)
{
    QList<Finding> found;
    const QString root = TestSupport::sourcePath(QStringLiteral("src/"));
    QDirIterator files(root, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1Char('*')))
                continue;
            if (pattern.match(line).hasMatch())
                found.append(
                    { path.mid(root.size()) + QLatin1Char(':') + QString::number(i + 1), line });
        }
    }
    return found;
}

std::string report(const QList<Finding> &findings)
{
    QString text;
    for (const Finding &f : findings)
        text += f.place + QStringLiteral(": ") + f.line + QLatin1Char('\n');
    return text.toStdString();
}

} // namespace

TEST(ShownKeyNames, NoSourceNamesAMacKey)
{
    // The symbols themselves, or a Cmd written as a key ("Cmd+G", "(Cmd-Z)", "⌘").
    const QRegularExpression mac(
        QStringLiteral("[\\x{2318}\\x{21E7}\\x{2325}]|\\bCmd\\s*[-+)]|\"Cmd\""));
    const QList<Finding> found = linesMatching(mac);
    EXPECT_TRUE(found.isEmpty()) << report(found);
}

TEST(ShownKeyNames, PagesTakeKeyNamesFromTheHelper)
{
    // A literal text with a modifier and a key ("Ctrl+S", "Ctrl + E", "Shift+L"), or a key named
    // as a hint: in brackets ("(Esc)", "(Delete)"), after 按 or 快捷键 ("按 Delete 键").
    const QString literal
        = QStringLiteral("(QStringLiteral|QLatin1String|QString::fromUtf8|tr)\\(\"[^\"]*");
    const QString key = QStringLiteral("(Esc|ESC|Enter|Return|Tab|Space|Delete|Del|Backspace)");
    const QRegularExpression written(literal
        + QStringLiteral("(\\b(Ctrl|Shift|Alt|Meta)\\s*\\+|\\(") + key
        + QStringLiteral("\\)|(按|快捷键)\\s*") + key + QStringLiteral("\\b)"));
    const QList<Finding> found = linesMatching(written);
    EXPECT_TRUE(found.isEmpty()) << report(found);
}
