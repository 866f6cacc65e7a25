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

} // namespace
