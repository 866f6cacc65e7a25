#include "app/GlobalSheets.h"
#include "state/KeloState.h"
#include "support/Waiting.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A flag sheet and a record sheet over plain test values instead of view models.
struct Forms
{
    bool flagOpen = false;
    QString record; // empty: no record
    int built = 0;

    QList<GlobalSheets::Entry> entries()
    {
        auto build = [this](KeloState &, QWidget *parent) {
            ++built;
            return new QDialog(parent);
        };
        return {
            { [this](const KeloState &) { return flagOpen ? QStringLiteral("open") : QString(); },
                build, [this](KeloState &) { flagOpen = false; } },
            { [this](const KeloState &) { return record; }, build,
                [this](KeloState &) { record.clear(); } },
        };
    }
};

} // namespace

TEST(GlobalSheetsTest, SheetsFollowTheirFlagsAndClearThemWhenDismissed)
{
    KeloState state(QList<FeatureModel> {});
    QWidget host;
    host.show();
    Forms forms;
    GlobalSheets sheets(state, &host, forms.entries());

    forms.flagOpen = true;
    sheets.sync();
    ASSERT_EQ(sheets.presentedSheets().size(), 1);
    QPointer<QDialog> first = sheets.presentedSheets().first();
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);

    // Dismissed by the user: the flag is cleared and the sheet is gone.
    first->reject();
    TestSupport::settle();
    EXPECT_FALSE(forms.flagOpen);
    EXPECT_TRUE(sheets.presentedSheets().isEmpty());
    EXPECT_TRUE(first.isNull());

    // Opened again: a fresh sheet.
    forms.flagOpen = true;
    sheets.sync();
    EXPECT_EQ(forms.built, 2);

    // Cleared from code: the sheet closes without touching the flag again.
    forms.flagOpen = false;
    sheets.sync();
    TestSupport::settle();
    EXPECT_TRUE(sheets.presentedSheets().isEmpty());
}

TEST(GlobalSheetsTest, AnotherRecordRebuildsTheRecordSheet)
{
    KeloState state(QList<FeatureModel> {});
    QWidget host;
    host.show();
    Forms forms;
    GlobalSheets sheets(state, &host, forms.entries());

    forms.record = QStringLiteral("A");
    sheets.sync();
    QPointer<QDialog> sheetA = sheets.presentedSheets().value(0);
    ASSERT_TRUE(sheetA);
    sheets.sync();
    EXPECT_EQ(forms.built, 1); // the same record keeps its sheet

    forms.record = QStringLiteral("B");
    sheets.sync();
    TestSupport::settle();
    EXPECT_EQ(forms.built, 2);
    EXPECT_TRUE(sheetA.isNull());
    EXPECT_EQ(forms.record, QStringLiteral("B")); // replacing is no dismissal
    EXPECT_EQ(sheets.presentedSheets().size(), 1);
}

TEST(GlobalSheetsTest, AChangeOfTheStateSyncsOnTheNextTurn)
{
    KeloState state(QList<FeatureModel> {});
    QWidget host;
    host.show();
    Forms forms;
    GlobalSheets sheets(state, &host, forms.entries());
    forms.flagOpen = true;
    state.showToast(QStringLiteral("任何变化"));
    EXPECT_TRUE(sheets.presentedSheets().isEmpty());
    TestSupport::settle();
    EXPECT_EQ(sheets.presentedSheets().size(), 1);
}
