/*
 * Drives one Navigation through a chain of page changes and checks the open section, the child
 * remembered for it and the page views reported. The steps share that object, so each expectation
 * depends on the pages visited before it. A signal spy collects the reports and is emptied at each
 * check, so a list holds just the views since the previous one.
 */
#include "app/Navigation.h"
#include "foundation/Telemetry.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Page views are reported from queued tasks.
QStringList reportedViews(QSignalSpy &spy)
{
    // Runs the queued tasks first; otherwise the spy would still lack the latest views.
    QCoreApplication::processEvents();
    QStringList views;
    for (const QList<QVariant> &call : spy)
        views << call.first().toString();
    spy.clear();
    return views;
}

} // namespace

TEST(NavigationTest, NavigationRemembersChildrenAndReportsEachVisibleChangeOnce)
{
    Navigation state;
    QSignalSpy views(&state, &Navigation::pageViewReported);
    EXPECT_EQ(state.page(), Page::dashboard);
    EXPECT_EQ(state.tabs().value(Page::clean), Page::junk);
    EXPECT_EQ(state.visibleAppsPage(), Page::uninstaller);

    Telemetry telemetry([] {
        Telemetry::Settings s;
        s.collects = true;
        return s;
    }()); // collects, sends nothing
    Telemetry::install(&telemetry);
    state.navigate(Page::privacy);
    EXPECT_EQ(state.page(), Page::clean);
    EXPECT_EQ(state.tabs().value(Page::clean), Page::privacy);
    EXPECT_EQ(reportedViews(views), QStringList({"privacy"}));
    // Read after reportedViews has run the event loop, because the view is reported from a queued
    // task.
    const QList<Telemetry::Event> events = telemetry.queuedEvents();
    // Uninstalled before the assertion, which leaves the test at once on failure and would
    // otherwise leave a pointer to a destroyed local object installed.
    Telemetry::install(nullptr);
    ASSERT_FALSE(events.isEmpty());
    const Telemetry::Event event = events.last();
    EXPECT_EQ(event.name, QStringLiteral("page_view"));
    EXPECT_EQ(event.props.value(QStringLiteral("page")), QStringLiteral("privacy"));

    // A sibling inside the open section reports through the remembered child.
    state.navigate(Page::photos);
    EXPECT_EQ(reportedViews(views), QStringList({"photos"}));

    state.navigate(Page::dashboard);
    // Opening the section without naming a child brings back photos, so the second view reported
    // is photos, not clean.
    state.navigate(Page::clean);
    EXPECT_EQ(state.visiblePage(), Page::photos);
    EXPECT_EQ(reportedViews(views), QStringList({"dashboard", "photos"}));

    state.navigate(Page::monitor);
    EXPECT_TRUE(state.isMonitorPageVisible());
    EXPECT_EQ(reportedViews(views), QStringList({"monitor"}));
    state.navigate(Page::system);
    EXPECT_FALSE(state.tabs().contains(Page::system));
    EXPECT_FALSE(state.isMonitorPageVisible());
    EXPECT_EQ(state.visiblePage(), Page::system);

    // Setting the page it already shows reports nothing.
    reportedViews(views);
    // The views were drained just above, so anything found now could come only from this call.
    state.setPage(Page::system);
    EXPECT_TRUE(reportedViews(views).isEmpty());

    state.navigate(Page::uninstaller);
    state.setTab(QStringLiteral("apps"), QStringLiteral("updates"));
    EXPECT_EQ(state.visibleAppsPage(), Page::updates);
    EXPECT_EQ(reportedViews(views), QStringList({"uninstaller", "updates"}));
    // A child of another section is not remembered under this one.
    state.setTab(QStringLiteral("apps"), QStringLiteral("junk"));
    EXPECT_EQ(state.visibleAppsPage(), Page::updates);
}
