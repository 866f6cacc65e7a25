// The random ids every store keeps: one form, never repeated.
#include "platform/Uuid.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

TEST(Uuid, UpperCaseIsAVersion4UuidWithHyphensAndNoBraces)
{
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    QSet<QString> made;
    for (int i = 0; i < 1000; ++i) {
        const QString id = Uuid::upperCase();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        made.insert(id);
    }
    EXPECT_EQ(made.size(), 1000);
}
