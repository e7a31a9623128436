/*
 * Finds the machine's own panel by its connector name and merges screens being added, removed or
 * resized into one changed() signal. shared() prefers an installed object and otherwise builds the
 * Qt one on first use. The QGuiApplication must exist by then, because the constructor connects
 * only once and without it no change is ever announced.
 */
#include "platform/sensors/LidScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {

LidScreens *g_installed = nullptr;
std::optional<QString> g_testName;

} // namespace

LidScreens &LidScreens::shared()
{
    if (g_installed)
        return *g_installed;
    static QtLidScreens host;
    return host;
}

void LidScreens::install(LidScreens *screens)
{
    g_installed = screens;
}

QtLidScreens::QtLidScreens(QObject *parent)
    : LidScreens(parent)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The loop below covers only the screens present now; a later one needs its own geometry
    // connection.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        follow(screen);
        emit changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &LidScreens::changed);
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
}

void QtLidScreens::follow(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &LidScreens::changed);
}

bool QtLidScreens::isPanelConnector(const QString &name)
{
    static const char *const kinds[] = {"eDP", "LVDS", "DSI"};
    for (const char *kind : kinds)
        if (name.startsWith(QLatin1String(kind), Qt::CaseInsensitive))
            return true;
    return false;
}

void QtLidScreens::setBuiltInNameForTesting(std::optional<QString> name)
{
    g_testName = std::move(name);
}

std::optional<LidScreen> QtLidScreens::builtInScreen() const
{
    for (QScreen *screen : QGuiApplication::screens()) {
        const QString name = screen->name();
        // An unset test name equals no screen name. Setting the lowest bit keeps the id from being
        // 0, the value of a default LidScreen.
        if (isPanelConnector(name) || name == g_testName)
            return LidScreen{quint32(qHash(name)) | 1u, screen->geometry(), screen};
    }
    return std::nullopt;
}

} // namespace platform

#include "moc_LidScreens.cpp"
