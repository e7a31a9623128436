#include "app/UrlRouter.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRouter, "vesk.router", QtWarningMsg)

namespace {

template<typename F, typename... Args>
void run(const F &action, Args &&...args)
{
    if (action)
        action(std::forward<Args>(args)...);
}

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

UrlRouter::UrlRouter(Actions actions, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
}

UrlRouter::Parts UrlRouter::parse(const QString &url)
{
    Parts parts;
    QString rest = url;
    const int colon = rest.indexOf(u':');
    if (colon > 0 && isSchemeText(rest.left(colon))) {
        parts.scheme = rest.left(colon);
        rest = rest.mid(colon + 1);
    }
    const int hash = rest.indexOf(u'#');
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
        if (port >= 0 && !authority.endsWith(u']'))
            authority.truncate(port);
        parts.host = authority;
    }
    QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    if (!components.isEmpty())
        parts.lastPathComponent = QUrl::fromPercentEncoding(components.last().toUtf8());
    else if (path.startsWith(u'/'))
        parts.lastPathComponent = QStringLiteral("/");
    if (question >= 0 && !query.isEmpty()) {
        for (const QString &item : query.split(u'&')) {
            const int eq = item.indexOf(u'=');
            // Percent escapes are decoded; "+" stays a plus, as in URL components.
            const auto decode = [](const QString &text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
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
    QList<QUrl> files;
    for (const QString &url : urls)
        files.append(QUrl(url));
    qCInfo(lcRouter) << "no request of our own; handing" << files.size() << "item(s) to the dropped-applications path";
    run(m_actions.openDroppedApps, files);
    run(m_actions.showMainWindow);
}

void UrlRouter::later(const std::function<void()> &work)
{
    if (work)
        QTimer::singleShot(0, this, work);
}

void UrlRouter::route(const QString &url)
{
    const Parts parts = parse(url);
    const QString &host = parts.host;
    qCInfo(lcRouter) << "request" << url;
    const auto go = [this](const char *page) { run(m_actions.navigate, QString::fromLatin1(page)); };

    if (host == QLatin1String("clean")) {
        go("dashboard");
        run(m_actions.showMainWindow);
        later(m_actions.startJunkScan);
    } else if (host == QLatin1String("junk")) {
        go("junk");
        run(m_actions.showMainWindow);
        later(m_actions.startJunkScan);
    } else if (host == QLatin1String("scan")) {
        go("dashboard");
        run(m_actions.showMainWindow);
        later(m_actions.runCheckup);
    } else if (host == QLatin1String("notch")) {
        run(m_actions.toggleNotch);
    } else if (host == QLatin1String("page")) {
        const QString id = parts.lastPathComponent;
        const std::optional<QString> page = m_actions.pageForLegacyId ? m_actions.pageForLegacyId(id) : std::nullopt;
        if (page)
            run(m_actions.navigate, *page);
        if (id == QLatin1String("duplicates"))
            run(m_actions.showDuplicates);
        for (const auto &[name, value] : parts.queryItems) {
            if (name != QLatin1String("app"))
                continue;
            if (value && m_actions.chatAppIds) {
                const QStringList ids = m_actions.chatAppIds();
                if (ids.contains(*value))
                    run(m_actions.selectChatApp, *value);
            }
            break;
        }
        run(m_actions.showMainWindow);
    } else if (host == QLatin1String("finder")) {
        run(m_actions.handleFinderRequest, url);
    } else if (host == QLatin1String("update")) {
        go("settings");
        run(m_actions.showMainWindow);
        later(m_actions.checkForUpdate);
    } else if (host == QLatin1String("uninstall")) {
        go("uninstaller");
        run(m_actions.showMainWindow);
    } else {
        run(m_actions.showMainWindow);
    }
}
