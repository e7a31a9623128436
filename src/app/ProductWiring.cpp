#include "app/ProductWiring.h"

#include "app/AppState.h"
#include "app/Page.h"
#include "app/ServiceHooks.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace ProductWiring {

UrlRouter::Actions routerActions()
{
    ServiceHooks &hooks = ServiceHooks::shared();
    const auto hook = [&hooks](const char *name) {
        return [&hooks, name = QString::fromLatin1(name)] { hooks.call(name); };
    };
    UrlRouter::Actions actions;
    actions.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
        if (const std::optional<Page> page = Page::fromLegacyID(id))
            return page->rawValue();
        return std::nullopt;
    };
    actions.navigate = [](const QString &page) {
        AppState &state = AppState::shared();
        state.navigate(page);
        qCInfo(lcRouter).noquote() << "navigate to" << page << "- showing" << state.visiblePage().rawValue();
    };
    actions.showMainWindow = [] { AppState::shared().showMainWindow(); };
    actions.openDroppedApps = [](const QList<QUrl> &files) { AppState::shared().openDroppedApps(files); };
    actions.startJunkScan = hook("JunkModel.startScan");
    actions.runCheckup = hook("CheckupModel.run");
    actions.toggleNotch = hook("NotchController.toggle");
    actions.checkForUpdate = hook("Updater.check");
    actions.showDuplicates = hook("BigFilesModel.showDuplicates");
    return actions;
}

QStringList outsideItems(const QStringList &arguments, const QString &workingDir)
{
    static const QRegularExpression urlLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QStringList items;
    for (const QString &argument : arguments.mid(1)) {
        if (argument.isEmpty() || argument.startsWith(u'-'))
            continue;
        if (urlLike.match(argument).hasMatch())
            items << argument;
        else
            items << QUrl::fromLocalFile(QDir(workingDir).absoluteFilePath(argument)).toString(QUrl::FullyEncoded);
    }
    return items;
}

} // namespace ProductWiring
