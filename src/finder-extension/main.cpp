// vesk-finder: the file manager's context menu. The file managers' menu
// entries start it with one action's tag, the folder shown and the selected
// items; it copies paths or names itself and hands every other request to
// the running application as a URL.
//
//   vesk-finder menu [--folder DIR] PATH…          prints the menu for these items
//   vesk-finder run --tag N [--folder DIR] PATH…   carries out one entry

#include "finder-extension/FinderHost.h"
#include "finder-extension/FinderSync.h"
#include "platform/desktop/FileManagerMenus.h"

#include <QClipboard>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

class DesktopHost : public FinderHost
{
public:
    void setClipboardText(const QString &text) override
    {
        // Setting the text replaces what was there. (A clear() first would
        // give the selection away once more, and an earlier copy of ours
        // could miss that it lost the clipboard and wait on.)
        QGuiApplication::clipboard()->setText(text);
    }

    void openURL(const QUrl &url) override
    {
        if (QDesktopServices::openUrl(url))
            return;
        // A platform without the desktop's services (offscreen): the
        // desktop's opener itself, the URL as one argument.
        QProcess::startDetached(QStringLiteral("/usr/bin/xdg-open"), {QString::fromLatin1(url.toEncoded())});
    }
};

void printItems(QTextStream &out, const QList<FinderSync::MenuItem> &items, int depth)
{
    for (const FinderSync::MenuItem &item : items) {
        out << QString(depth * 4, QLatin1Char(' '));
        if (item.tag != 0)
            out << item.tag << ' ';
        out << item.title << '\n';
        printItems(out, item.submenu, depth + 1);
    }
}

int usage()
{
    std::fputs("usage: vesk-finder menu [--folder DIR] PATH...\n"
               "       vesk-finder run --tag N [--folder DIR] PATH...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray command = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (command != "menu" && command != "run")
        return usage();
    // Copying needs the desktop's clipboard, and opening its services.
    std::unique_ptr<QCoreApplication> app;
    if (command == "run")
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("menu or run"));
    parser.addPositionalArgument(QStringLiteral("paths"), QStringLiteral("the selected items"),
                                 QStringLiteral("[PATH…]"));
    const QCommandLineOption tagOption(QStringLiteral("tag"), QStringLiteral("the entry's tag"), QStringLiteral("N"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("the folder shown"),
                                          QStringLiteral("DIR"));
    parser.addOption(tagOption);
    parser.addOption(folderOption);
    if (!parser.parse(QCoreApplication::arguments()))
        return usage();

    QStringList paths = parser.positionalArguments();
    paths.removeFirst();
    QList<QUrl> selected;
    for (const QString &path : std::as_const(paths)) {
        if (!path.isEmpty())
            selected.append(QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(path))));
    }
    QUrl shown;
    if (const std::optional<QString> folder = platform::FileManagerMenus::folderArgument(parser.value(folderOption)))
        shown = QUrl::fromLocalFile(*folder);

    DesktopHost host;
    FinderSync finder(host, selected, shown);
    if (command == "menu") {
        QTextStream out(stdout);
        printItems(out, finder.buildMenu().items, 0);
        return 0;
    }

    bool isNumber = false;
    const int tag = parser.value(tagOption).toInt(&isNumber);
    if (!isNumber)
        return usage();
    finder.run(tag);

    // An X11 clipboard lives in its owner: stay until another program takes
    // it (a clipboard manager takes it over when we end, where there is one).
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return 0;
    QObject::connect(clipboard, &QClipboard::changed, app.get(), [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return app->exec();
}
