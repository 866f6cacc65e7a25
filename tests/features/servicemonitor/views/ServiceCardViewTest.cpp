// A service's card in each status: which actions it offers, the removal that asks first, and the
// question before a process Kelo did not start is stopped.
#include "features/servicemonitor/views/ServiceCardView.h"

#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/views/ServicesMainView.h"

#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "state/KeloState.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using TestSupport::settle;

namespace {

// The id carries the status number, so samples of different statuses never share an id. Pid and
// start time are set for a running service only, and the error text only for a failed one, so a
// card never meets a mix such as a stopped service with a pid.
MonitoredService sample(ServiceRunStatus status)
{
    MonitoredService service;
    service.id = QStringLiteral("card-%1").arg(int(status));
    service.name = QStringLiteral("本地 HTTP 调试服务");
    service.description = QStringLiteral("python3 自带的静态文件服务");
    service.workingDirectory = QStringLiteral("~/Projects/site");
    service.launchCommand = QStringLiteral("python3 -m http.server 8080");
    service.port = 8080;
    service.category = QStringLiteral("工具");
    service.colorHex = QStringLiteral("#34C759");
    service.status = status;
    if (status == ServiceRunStatus::running) {
        service.pid = 4242;
        // Started 75 seconds back, so the elapsed time is past a full minute and is no round
        // number of minutes.
        service.startTime = Date::now().addingSeconds(-75);
    }
    if (status == ServiceRunStatus::error)
        service.lastError = QStringLiteral("端口 8080 已被占用");
    return service;
}

// The WCAG contrast ratio of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    // Each channel is first brought from its sRGB value to linear light, then weighted by how
    // bright the eye finds it. The weights add up to 1, so white comes to 1 and black to 0.
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
            + 0.0722 * channel(colour.blueF());
    };
    const double x = luminance(a);
    const double y = luminance(b);
    // The lighter colour goes on top whatever the order of the arguments. White on black gives
    // 1.05 / 0.05 = 21, two equal colours give 1, and the 0.05 keeps black from dividing by zero.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The largest difference of two colours in any of their red, green and blue channels, 0 to 255.
int distance(const QColor &a, const QColor &b)
{
    return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
        std::abs(a.blue() - b.blue()) });
}

// colour painted over an opaque background.
QColor over(const QColor &colour, const QColor &background)
{
    // The background has to be opaque, as its own alpha is not looked at. A channel of 100 at 60 %
    // over 200 gives 100 * 0.6 + 200 * 0.4 = 140.
    const double a = colour.alphaF();
    const auto mix
        = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
        mix(colour.blue(), background.blue()));
}

// How far the text of a filled button stands off its fill: the strongest contrast of any pixel
// with the pixel at the middle of its left padding.
double textContrast(QWidget *button)
{
    // The button is painted into an image and read back, so the result is what is really drawn
    // rather than what the theme promises. The sample point must lie on the bare fill: on a symbol
    // or letter the ratio would be measured from the ink instead.
    const QImage image = button->grab().toImage();
    const QColor fill = image.pixelColor(4, image.height() / 2);
    // 1 is the ratio of the fill with itself, so a button whose text cannot be told from its fill
    // stays there and misses the limit the caller sets.
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), fill));
    }
    return strongest;
}

// A button that does not exist counts as not shown, so a card may either hide an action or leave
// it out. isVisible is true only while the parents are shown as well, hence the card must be on
// screen before this is asked.
bool shown(const ServiceCardView &card, const char *name)
{
    const auto *button = card.findChild<QWidget *>(QString::fromLatin1(name));
    return button && button->isVisible();
}

} // namespace

TEST(ServiceCardView, EachStatusOffersItsActions)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    // Only a running service can be stopped, restarted or visited; the other four statuses, the
    // two passing ones included, offer the start instead. The visit in the first row also rests on
    // the sample's port.
    const struct
    {
        ServiceRunStatus status;
        bool start, stop, restart, visit;
    } cases[] = {
        { ServiceRunStatus::running, false, true, true, true },
        { ServiceRunStatus::stopped, true, false, false, false },
        { ServiceRunStatus::starting, true, false, false, false },
        { ServiceRunStatus::stopping, true, false, false, false },
        { ServiceRunStatus::error, true, false, false, false },
    };
    for (const auto &each : cases) {
        // A new card for each status, so no button can be left over from the status before. Its
        // height depends on its width and is therefore asked for at the width it gets.
        ServiceCardView card(state, sample(each.status));
        card.resize(520, card.heightForWidth(520));
        card.show();
        settle();
        // Names the status in each failure message, as all rows share the same checks.
        SCOPED_TRACE(EnumText::text(each.status).toStdString());
        EXPECT_EQ(shown(card, "serviceStartButton"), each.start);
        EXPECT_EQ(shown(card, "serviceStopButton"), each.stop);
        EXPECT_EQ(shown(card, "serviceRestartButton"), each.restart);
        EXPECT_EQ(shown(card, "serviceVisitButton"), each.visit);
        // These four do not depend on the status.
        for (const char *always : { "serviceLogsButton", "serviceFolderButton", "serviceEditButton",
                 "serviceDeleteButton" })
            EXPECT_TRUE(shown(card, always)) << always;
        TestSupport::saveScreenshot(&card,
            QStringLiteral("service-card-") + EnumText::text(each.status)
                + QStringLiteral("-light"));
    }
    // A running service without a port has nothing to visit.
    MonitoredService portless = sample(ServiceRunStatus::running);
    // The port is the one difference from the running row of the table, so it alone must take the
    // visit away.
    portless.port.reset();
    ServiceCardView card(state, portless);
    card.show();
    settle();
    EXPECT_FALSE(shown(card, "serviceVisitButton"));
}

// Draws one card from the command as written and one from the line it should turn into, then
// compares the two pictures pixel by pixel. Both services come from one sample and differ in the
// command alone. Inside this test the local variable shown hides the helper function of that name.
TEST(ServiceCardView, AMultiLineCommandStaysOneWholeLineAndRemovalStaysQuiet)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    // Written over lines, and the one line it is shown as: drawn alike, never cut across.
    MonitoredService written = sample(ServiceRunStatus::stopped);
    // The line break and the two blanks of indentation after it become a single " ↵ ", while the
    // break at the very end leaves no mark. The backslash is part of the text and stays.
    written.launchCommand = QStringLiteral("npm install \\\n  && npm run dev\n");
    MonitoredService shown = written;
    shown.launchCommand = QStringLiteral("npm install \\ ↵ && npm run dev");
    QImage pictures[2];
    // The first pass draws the command with its line breaks, the second the expected line. The
    // colours of the removal button are checked in the first pass only, since the comparison at
    // the end holds the second picture to the same pixels.
    for (int i = 0; i < 2; ++i) {
        ServiceCardView card(state, i == 0 ? written : shown);
        card.resize(640, card.heightForWidth(640));
        card.show();
        settle();
        pictures[i] = card.grab().toImage();
        if (i == 0) {
            TestSupport::saveScreenshot(&card, QStringLiteral("service-card-multi-line-command"));
            // 删除 stays quieter than the other actions: its symbol and text in the tertiary
            // colour, its outline the border colour at 60 %.
            auto *remove = card.findChild<QWidget *>(QStringLiteral("serviceDeleteButton"));
            ASSERT_TRUE(remove);
            const QImage button = pictures[i].copy(remove->geometry());
            // Taken four pixels left of the button, from the card's own surface, as the button's
            // colours are judged against what lies around it.
            const QColor background = pictures[i].pixelColor(
                remove->geometry().left() - 4, remove->geometry().center().y());
            // Glyph edges are blended with the background, so most inked pixels are paler than the
            // text colour. The pixel with the strongest contrast comes closest to the pure colour
            // and stands for the ink.
            double strongest = 1;
            QColor ink;
            for (int y = 0; y < button.height(); ++y) {
                for (int x = 0; x < button.width(); ++x) {
                    const double c = contrast(button.pixelColor(x, y), background);
                    if (c > strongest) {
                        strongest = c;
                        ink = button.pixelColor(x, y);
                    }
                }
            }
            // Up to 12 of 255 in each channel is let through, for thin strokes may not have a
            // single pixel in the full colour.
            EXPECT_LE(distance(ink, Theme::textTertiary()), 12)
                << ink.name().toStdString() << " for "
                << Theme::textTertiary().name().toStdString();
            // The outline is translucent, so the grabbed pixel holds its blend with the
            // background; the expected colour has to be blended the same way before the two are
            // compared. The left edge at half height is clear of the corners.
            const QColor outline = over(withOpacity(Theme::border(), 0.6), background);
            const QColor edge = button.pixelColor(0, button.height() / 2);
            EXPECT_LE(distance(edge, outline), 6)
                << edge.name().toStdString() << " for " << outline.name().toStdString();
        }
    }
    // Image equality covers the size and every pixel, so a second line, a cut-off end or another
    // height of the text would show.
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(ServiceCardView, FilledButtonsTakeTheirTextColourFromTheTheme)
{
    // The repository is emptied before the samples are written, so the page shows those and
    // nothing an earlier test stored. loadServices then brings the rows into the view model before
    // a page is built on it.
    ASSERT_TRUE(ServiceMonitorRepository::shared().removeAll());
    ASSERT_TRUE(ServiceMonitorRepository::shared().seedSampleServices());
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    state.viewModel<ServiceMonitorViewModel>().loadServices();
    TestSupport::followThemeLikeTheApplication();
    for (const AppThemeType theme : { AppThemeType::monochromeInk, AppThemeType::classicAmber }) {
        ThemeManager::shared().setCurrentTheme(theme);
        for (const AppearanceMode mode : { AppearanceMode::dark, AppearanceMode::light }) {
            TestSupport::useAppearance(mode);
            // Built anew after theme and appearance are both set, once for each of the four
            // combinations.
            ServicesMainView page(state);
            page.resize(760, 560);
            page.show();
            settle();
            // The first card is taken below, which needs a list that is not empty.
            ASSERT_FALSE(page.cards().isEmpty());
            SCOPED_TRACE(ThemeTexts::caseName(theme).toStdString() + " "
                + ThemeTexts::caseName(mode).toStdString());
            auto *start
                = page.cards().first()->findChild<QWidget *>(QStringLiteral("serviceStartButton"));
            ASSERT_TRUE(start);
            // 3 to 1 is the least contrast WCAG accepts for large text and for parts of the
            // interface.
            EXPECT_GE(textContrast(start), 3.0) << "启动服务";
            EXPECT_GE(textContrast(page.addButton()), 3.0) << "添加监控服务";
            if (theme == AppThemeType::monochromeInk && mode == AppearanceMode::dark)
                TestSupport::saveScreenshot(
                    &page, QStringLiteral("services-page-monochrome-ink-dark"));
        }
    }
    // Theme, appearance and repository are shared by the whole process, so whatever is set here is
    // what a later test in it meets.
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    TestSupport::useAppearance(AppearanceMode::light);
    ASSERT_TRUE(ServiceMonitorRepository::shared().removeAll());
}

TEST(ServiceCardView, RemovalAsksFirstAndCancelKeepsTheService)
{
    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    QWidget window;
    window.resize(700, 500);
    // The window owns the card and deletes it. It also takes up the confirmation sheet, which is
    // why the sheet is looked for below the window and not below the card.
    auto *card = new ServiceCardView(state, sample(ServiceRunStatus::stopped), &window);
    card->resize(520, card->heightForWidth(520));
    window.show();
    settle();
    ServiceMonitorViewModel &model = state.viewModel<ServiceMonitorViewModel>();
    // Kept as a copy, so the whole list can be compared once the question has been cancelled.
    const QList<MonitoredService> before = model.monitoredServices();
    card->askToDelete();
    settle();
    auto *sheet = window.findChild<ConfirmationSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->message().isEmpty());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model.monitoredServices(), before);
}

TEST(ServiceCardView, StopOfAProcessKeloDidNotStartAsksOnceItsListenerIsKnown)
{
    // This test's own process listens on the service's port.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from the initialisation, so the kernel picks a free one at bind and no
    // fixed port can be in use already.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // Reads back the port the kernel chose; until here address still holds the zero.
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // No accept is needed: once the socket listens, the kernel completes connections by itself.
    ASSERT_EQ(::listen(listener, SOMAXCONN), 0);

    KeloState state(QList<FeatureModel> { ServiceMonitorFeature::model() });
    ServiceMonitorViewModel &model = state.viewModel<ServiceMonitorViewModel>();
    MonitoredService service = sample(ServiceRunStatus::stopped);
    // The socket address keeps the port in network byte order, the service in that of the host.
    service.port = ntohs(address.sin_port);
    // Added as stopped. The check that follows finds the listener on the port and turns the status
    // to running, although Kelo started nothing.
    ASSERT_TRUE(model.addService(service));
    ASSERT_TRUE(TestSupport::waitFor([&] { return model.checksInFlight() == 0; }));
    // The copy from the model is used from here on, since the local service still says stopped.
    const MonitoredService listed = model.monitoredServices().last();
    ASSERT_EQ(listed.status, ServiceRunStatus::running);

    QWidget window;
    window.resize(700, 500);
    auto *card = new ServiceCardView(state, listed, &window);
    card->resize(520, card->heightForWidth(520));
    window.show();
    settle();
    // Twice before the answer: one question.
    card->stop();
    card->stop();
    EXPECT_EQ(window.findChild<ConfirmationSheet *>(), nullptr)
        << "its facts come off the main thread";
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return window.findChild<ConfirmationSheet *>() != nullptr; }));
    // The first sheet may appear while the second request is still being answered. Counting only
    // after no check is in flight would catch a second sheet that comes late.
    ASSERT_TRUE(TestSupport::waitFor([&] { return model.checksInFlight() == 0; }));
    settle();
    const QList<ConfirmationSheet *> sheets = window.findChildren<ConfirmationSheet *>();
    ASSERT_EQ(sheets.size(), 1);
    // The listener is this test's own process, so its own pid must stand in the question. That
    // also makes cancelling the only way on: a confirmed stop would be aimed at the test.
    EXPECT_TRUE(sheets.first()->message().contains(QStringLiteral("(PID: %1)").arg(getpid())));
    QTest::mouseClick(sheets.first()->cancelButton(), Qt::LeftButton);
    settle();
    // Looked up again by id, as listed is a copy from before the question.
    EXPECT_EQ(model.service(listed.id)->status, ServiceRunStatus::running) << "cancelled";
    ::close(listener);
}
