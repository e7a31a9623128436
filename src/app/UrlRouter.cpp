/*
 * Turns URLs given to the program into named commands run on m_commands. dispatch takes a batch:
 * the first URL with an own scheme is routed and the others are dropped, while a batch without one
 * goes on whole as dropped applications. route splits its URL with parse and chooses by host.
 * Where a host needs a page and a longer task, the page comes first, then a.open, and the task is
 * put off with later.
 */
#include "app/UrlRouter.h"
#include "app/Navigation.h"

#include "app/Page.h"
#include "foundation/CommandRegistry.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRouter, "vesk.router", QtWarningMsg)

namespace {

// The limit of 127 is needed because QChar also counts letters and digits of other scripts.
bool isSchemeText(const QString &s)
{
    if (s.isEmpty() || !s.at(0).isLetter() || s.at(0).unicode() > 127)
        return false;
    for (QChar c : s) {
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

} // namespace

UrlRouter::UrlRouter(const CommandRegistry &commands, QObject *parent)
    : QObject(parent)
    , m_commands(commands)
{
}

UrlRouter::Parts UrlRouter::parse(const QString &url)
{
    Parts parts;
    QString rest = url;
    const int colon = rest.indexOf(u':');
    // A colon after other text does not end a scheme: "/tmp/a:b" keeps its colon in the path and
    // leaves the scheme empty.
    if (colon > 0 && isSchemeText(rest.left(colon))) {
        parts.scheme = rest.left(colon);
        rest = rest.mid(colon + 1);
    }
    const int hash = rest.indexOf(u'#');
    // Removed before the query is looked for, so a "?" inside the fragment does not start one.
    if (hash >= 0)
        rest.truncate(hash);
    QString query;
    const int question = rest.indexOf(u'?');
    if (question >= 0) {
        query = rest.mid(question + 1);
        rest.truncate(question);
    }
    QString path = rest;
    if (rest.startsWith(QStringLiteral("//"))) {
        const QString authorityAndPath = rest.mid(2);
        const int slash = authorityAndPath.indexOf(u'/');
        QString authority = slash >= 0 ? authorityAndPath.left(slash) : authorityAndPath;
        path = slash >= 0 ? authorityAndPath.mid(slash) : QString();
        const int at = authority.lastIndexOf(u'@');
        if (at >= 0)
            authority = authority.mid(at + 1);
        const int port = authority.lastIndexOf(u':');
        // An authority ending in "]" is an IPv6 address without a port, whose last colon belongs
        // to the address. "[::1]:80" ends in a digit and is cut to "[::1]".
        if (port >= 0 && !authority.endsWith(u']'))
            authority.truncate(port);
        parts.host = authority;
    }
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    // Decoded only after the split, so an escaped slash stays within its component: "a%2Fb" gives
    // "a/b", not "b".
    if (!components.isEmpty())
        parts.lastPathComponent = QUrl::fromPercentEncoding(components.last().toUtf8());
    else if (path.startsWith(u'/'))
        parts.lastPathComponent = QStringLiteral("/");
    if (question >= 0 && !query.isEmpty()) {
        for (const QString &item : query.split(u'&')) {
            const int eq = item.indexOf(u'=');
            // Percent escapes are decoded; "+" stays a plus, as in URL components.
            const auto decode = [](const QString &text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
            // "app" without "=" has no value, while "app=" has an empty one; route runs
            // chat.select only for the second. The cut is at the first "=", so "a=b=c" gives the
            // value "b=c".
            if (eq < 0)
                parts.queryItems.append({decode(item), std::nullopt});
            else
                parts.queryItems.append({decode(item.left(eq)), decode(item.mid(eq + 1))});
        }
    }
    return parts;
}

bool UrlRouter::isOwnScheme(const QString &scheme)
{
    return scheme == QLatin1String("pemmo") || scheme == QLatin1String("vantrel") || scheme == QLatin1String("vesk")
           || scheme == QLatin1String("dravelin");
}

void UrlRouter::dispatch(const QStringList &urls)
{
    for (const QString &url : urls) {
        if (isOwnScheme(parse(url).scheme)) {
            route(url);
            return;
        }
    }
    // An empty batch gets here too: the command then receives an empty list, and a.open still
    // runs.
    QList<QUrl> files;
    for (const QString &url : urls)
        files.append(QUrl(url));
    qCInfo(lcRouter) << "no request of our own; handing" << files.size() << "item(s) to the dropped-applications path";
    run("apps.openDropped", QVariant::fromValue(files));
    run("a.open");
}

void UrlRouter::run(const char *command, const QVariant &argument)
{
    m_commands.run(QString::fromLatin1(command), argument);
}

void UrlRouter::go(const QString &page)
{
    m_commands.run(QStringLiteral("p.") + page);
    // Simple mode may show another page than the one asked for.
    qCInfo(lcRouter).noquote() << "navigate to" << page << "- showing" << Navigation::shared().visiblePage().rawValue();
}

void UrlRouter::later(const char *command)
{
    // A zero timer fires from the event loop, after route has run its other commands. Only the
    // pointer is captured, so the command must outlive this call, as a string literal does. With
    // this object as context, the call is dropped if the router is destroyed first.
    QTimer::singleShot(0, this, [this, command] { run(command); });
}

void UrlRouter::route(const QString &url)
{
    const Parts parts = parse(url);
    const QString &host = parts.host;
    qCInfo(lcRouter) << "request" << url;

    if (host == QLatin1String("clean")) {
        go(QStringLiteral("dashboard"));
        run("a.open");
        later("junk.scan");
    } else if (host == QLatin1String("junk")) {
        go(QStringLiteral("junk"));
        run("a.open");
        later("junk.scan");
    } else if (host == QLatin1String("scan")) {
        go(QStringLiteral("dashboard"));
        run("a.open");
        later("checkup.run");
    } else if (host == QLatin1String("notch")) {
        run("notch.toggle");
    } else if (host == QLatin1String("page")) {
        const QString id = parts.lastPathComponent;
        // An id that names no page leaves the current page as it is, but the steps below still
        // run.
        if (const std::optional<Page> page = Page::fromLegacyID(id))
            go(page->rawValue());
        if (id == QLatin1String("duplicates"))
            run("storage.duplicates");
        // The first item named "app" picks the chat application; the
        // command ignores an identifier it does not support.
        for (const auto &[name, value] : parts.queryItems) {
            if (name != QLatin1String("app"))
                continue;
            if (value)
                run("chat.select", *value);
            // Stops at the first "app" even when it has no value: "?app&app=x" selects nothing.
            break;
        }
        run("a.open");
    } else if (host == QLatin1String("finder")) {
        // Gets the whole URL, because parts keeps just the last component of the path.
        run("finder.request", url);
    } else if (host == QLatin1String("update")) {
        go(QStringLiteral("settings"));
        run("a.open");
        later("update.check");
    } else if (host == QLatin1String("uninstall")) {
        go(QStringLiteral("uninstaller"));
        run("a.open");
    } else {
        // An unknown or empty host changes no page.
        run("a.open");
    }
}

#include "moc_UrlRouter.cpp"
