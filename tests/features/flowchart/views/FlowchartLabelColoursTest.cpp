// The page's labels in their theme colours from the first picture on, and again after the
// appearance changes.
#include "features/flowchart/views/FlowchartMainView.h"

#include "FlowchartViewsTestSupport.h"
#include "support/ThemeFollowing.h"

#include "core/Theme.h"

#include <QLabel>

#include <functional>

namespace {

using namespace FlowchartViewsTest;

class FlowchartLabelColoursTest : public Fixture
{
};

// Finds a label by its exact text and reads the colour from its palette. A missing text fails the
// test and gives an invalid colour, so the remaining labels are still checked.
QColor textColour(const QWidget &page, const QString &text)
{
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        if (label->text() == text)
            return label->palette().color(QPalette::WindowText);
    }
    ADD_FAILURE() << "no label " << text.toStdString();
    return {};
}

} // namespace

TEST_F(FlowchartLabelColoursTest, LabelsTakeTheirThemeColourAtOnceAndAfterASwitch)
{
    // Set before the page is built, so the first check sees the colours the labels got at
    // construction.
    TestSupport::useAppearance(AppearanceMode::light);
    open({ FlowchartTest::node(QStringLiteral("A"), 100, 100) });
    FlowchartMainView page(state);
    page.resize(1200, 800);
    const struct
    {
        QString text;
        // A function rather than a stored colour: Theme is asked again at each check, whereas a
        // colour saved here would still be the light one after the switch to dark.
        std::function<QColor()> colour;
    } labels[] = {
        { QStringLiteral("属性检查器"), [] { return Theme::textPrimary(); } },
        { QStringLiteral("点击图形添加到画布"), [] { return Theme::textTertiary(); } },
        { QStringLiteral("请在画布中选中图元或连线"), [] { return Theme::textTertiary(); } },
        { QStringLiteral("画布与主题"), [] { return Theme::textTertiary(); } },
    };
    const auto expectColours = [&](const char *when) {
        for (const auto &label : labels)
            EXPECT_EQ(textColour(page, label.text), label.colour())
                << label.text.toStdString() << " " << when;
    };
    expectColours("before any change");
    TestSupport::useAppearance(AppearanceMode::dark);
    expectColours("in the dark");
    // Switching back shows that the labels follow more than one change.
    TestSupport::useAppearance(AppearanceMode::light);
    expectColours("back in the light");
}
