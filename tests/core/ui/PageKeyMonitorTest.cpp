#include "core/ui/PageKeyMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window with the page and, beside it, a field that keeps the keys the page lets through.
class PageKeyMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        auto *column = new QVBoxLayout(&window);
        page = new QWidget(&window);
        field = new QLineEdit(&window);
        column->addWidget(page);
        column->addWidget(field);
        new PageKeyMonitor(page, [this](QKeyEvent *event) {
            if (event->type() == QEvent::KeyPress)
                presses << event->key();
            return event->key() == Qt::Key_A;
        });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    QWidget window;
    QWidget *page = nullptr;
    QLineEdit *field = nullptr;
    QList<int> presses;
};

TEST_F(PageKeyMonitorTest, ThePageSeesEachKeyOfItsWindowOnceWhileItIsShown)
{
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_B);
    // A taken key stops at the page; another goes on to the field, and is seen once although the
    // field hands it on to its parents.
    EXPECT_EQ(presses, QList<int>({ Qt::Key_A, Qt::Key_B }));
    EXPECT_EQ(field->text(), QStringLiteral("b"));

    page->hide();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(presses.size(), 2);
    EXPECT_EQ(field->text(), QStringLiteral("ba"));

    page->show();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(presses.size(), 3);
}

TEST_F(PageKeyMonitorTest, KeysOfAnotherWindowAreNotThePages)
{
    QLineEdit elsewhere;
    elsewhere.show();
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_TRUE(presses.isEmpty());
    EXPECT_EQ(elsewhere.text(), QStringLiteral("a"));
}

TEST_F(PageKeyMonitorTest, ReleasesAndEveryDeliveryInTheWindowOnlyWhenAskedFor)
{
    QList<QEvent::Type> withReleases;
    new PageKeyMonitor(
        page,
        [&](QKeyEvent *event) {
            withReleases << event->type();
            return false;
        },
        PageKeyMonitor::KeyReleases);
    QList<int> everywhere;
    new PageKeyMonitor(
        page,
        [&](QKeyEvent *event) {
            if (event->type() == QEvent::KeyPress)
                everywhere << event->key();
            return false;
        },
        PageKeyMonitor::EveryDelivery);

    QTest::keyClick(field, Qt::Key_B);
    EXPECT_EQ(withReleases,
        QList<QEvent::Type>({ QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease }));
    EXPECT_EQ(everywhere, QList<int>({ Qt::Key_B })); // the field takes it

    // A key sent to a widget without the focus is no first delivery; every delivery in the
    // window includes it.
    withReleases.clear();
    everywhere.clear();
    QTest::keyClick(page, Qt::Key_C);
    EXPECT_FALSE(withReleases.contains(QEvent::KeyPress));
    EXPECT_FALSE(withReleases.contains(QEvent::KeyRelease));
    EXPECT_EQ(presses, QList<int>({ Qt::Key_B }));
    EXPECT_TRUE(everywhere.contains(Qt::Key_C));

    // Neither sees a thing while the page is hidden.
    withReleases.clear();
    everywhere.clear();
    page->hide();
    QTest::keyClick(field, Qt::Key_D);
    EXPECT_TRUE(withReleases.isEmpty());
    EXPECT_TRUE(everywhere.isEmpty());
}

} // namespace
