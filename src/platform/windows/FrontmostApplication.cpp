/*
 * Chooses the object that answers for the frontmost application and translates X11 window classes
 * into Mac bundle identifiers. A test object, when set, takes precedence over the X11 one. The
 * translation needs neither object: it tries a fixed table, then a prefix rule, and finally falls
 * back to the class itself.
 */
#include "platform/windows/FrontmostApplication.h"

#include "platform/windows/X11FrontmostApplication.h"

#include <QHash>

namespace platform {

namespace {

// Not owned: the object must stay alive until another one or nullptr is set.
FrontmostApplication *g_testing = nullptr;

// Window classes of well-known editors, development environments and
// terminals, by the identifier their bundle has on a Mac.
const QHash<QString, QString> &knownClasses()
{
    // Keys must be in lower case, because the lookup lowers the class first; an entry with a
    // capital letter would never match. Several classes may share one identifier.
    static const QHash<QString, QString> table{
        {"code", "com.microsoft.VSCode"},
        {"code - insiders", "com.microsoft.VSCodeInsiders"},
        {"code-insiders", "com.microsoft.VSCodeInsiders"},
        {"vscodium", "com.vscodium"},
        {"codium", "com.vscodium"},
        {"cursor", "com.todesktop.230313mzl4w4u92"},
        {"windsurf", "com.exafunction.windsurf"},
        {"zed", "dev.zed.Zed"},
        {"dev.zed.zed", "dev.zed.Zed"},
        {"sublime_text", "com.sublimetext.4"},
        {"android-studio", "com.google.android.studio"},
        {"jetbrains-studio", "com.google.android.studio"},
        {"kitty", "net.kovidgoyal.kitty"},
        {"alacritty", "io.alacritty"},
        {"org.wezfurlong.wezterm", "com.github.wez.wezterm"},
        {"wezterm", "com.github.wez.wezterm"},
        {"ghostty", "com.mitchellh.ghostty"},
        {"com.mitchellh.ghostty", "com.mitchellh.ghostty"},
        {"dev.warp.warp", "dev.warp.Warp-Stable"},
        {"warp", "dev.warp.Warp-Stable"},
        {"trae", "com.trae.app"},
        // The desktops' own terminals stand for the system's terminal.
        {"gnome-terminal-server", "com.apple.Terminal"},
        {"gnome-terminal", "com.apple.Terminal"},
        {"org.gnome.terminal", "com.apple.Terminal"},
        {"org.gnome.console", "com.apple.Terminal"},
        {"kgx", "com.apple.Terminal"},
        {"konsole", "com.apple.Terminal"},
        {"org.kde.konsole", "com.apple.Terminal"},
        {"xfce4-terminal", "com.apple.Terminal"},
        {"mate-terminal", "com.apple.Terminal"},
        {"lxterminal", "com.apple.Terminal"},
        {"qterminal", "com.apple.Terminal"},
        {"tilix", "com.apple.Terminal"},
        {"terminator", "com.apple.Terminal"},
        {"xterm", "com.apple.Terminal"},
        {"urxvt", "com.apple.Terminal"},
        {"foot", "com.apple.Terminal"},
    };
    return table;
}

} // namespace

FrontmostApplication &FrontmostApplication::shared()
{
    if (g_testing)
        return *g_testing;
    // Built on the first call that finds no test object, so a test that sets its own beforehand
    // never creates the X11 one here.
    static X11FrontmostApplication host;
    return host;
}

void FrontmostApplication::setForTesting(FrontmostApplication *front)
{
    g_testing = front;
}

QString FrontmostApplication::bundleIdForWindowClass(const QString &windowClass)
{
    const QString key = windowClass.trimmed().toLower();
    if (key.isEmpty())
        return {};
    // The table goes before the prefix rule, so "jetbrains-studio" gives
    // "com.google.android.studio" and not "com.jetbrains.studio". A class such as "jetbrains-idea"
    // is not in the table and loses its 10-character prefix to become "com.jetbrains.idea".
    if (const auto found = knownClasses().constFind(key); found != knownClasses().constEnd())
        return *found;
    // JetBrains programs name their class "jetbrains-<product>".
    if (key.startsWith(QLatin1String("jetbrains-")))
        return QStringLiteral("com.jetbrains.") + key.mid(10);
    // An unknown class still gives a stable identifier, trimmed and in lower case: " MyEditor"
    // becomes "myeditor". Callers must compare against that form; only a blank class gives an
    // empty result.
    return key;
}

} // namespace platform

#include "moc_FrontmostApplication.cpp"
