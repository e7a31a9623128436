#include "app/ProductWiring.h"

#include "app/FinderRequest.h"
#include "app/Messages.h"
#include "app/Navigation.h"
#include "app/PlannedDesktopTools.h"
#include "app/UninstallRequests.h"
#include "app/WindowState.h"
#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "apps/AppsPages.h"
#include "apps/UninstallerModel.h"
#include "storage/DiskMapModel.h"
#include "storage/StoragePages.h"
#include "app/Page.h"
#include "app/ProductServices.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_DECLARE_LOGGING_CATEGORY(lcRouter)

namespace ProductWiring {

UrlRouter::Actions routerActions(ProductServices &services)
{
    UrlRouter::Actions actions;
    actions.pageForLegacyId = [](const QString &id) -> std::optional<QString> {
        if (const std::optional<Page> page = Page::fromLegacyID(id))
            return page->rawValue();
        return std::nullopt;
    };
    actions.navigate = [](const QString &page) {
        Navigation &navigation = Navigation::shared();
        navigation.navigate(page);
        qCInfo(lcRouter).noquote() << "navigate to" << page << "- showing" << navigation.visiblePage().rawValue();
    };
    actions.showMainWindow = [] { WindowState::shared().showMainWindow(); };
    actions.openDroppedApps = [](const QList<QUrl> &files) { UninstallRequests::shared().openDroppedApps(files); };
    actions.startJunkScan = [] { CleaningPages::shared().junk()->startScan(); };
    actions.chatAppIds = [] {
        QStringList ids;
        for (const ChatCleaner::ChatApp &app : ChatCleaner::apps())
            ids << app.id;
        return ids;
    };
    actions.selectChatApp = [](const QString &id) { CleaningPages::shared().chat()->selectId(id); };
    // The checkup model has no run yet: this request does nothing until it does.
    actions.runCheckup = [] {};
    actions.showDuplicates = [] { StoragePages::shared().bigFiles()->setCategory(QStringLiteral("duplicates")); };
    actions.toggleNotch = [&notch = services.notch()] { notch.toggle(); };
    actions.checkForUpdate = [&updater = services.updater()] { updater.check(); };
    actions.handleFinderRequest = [navigate = actions.navigate, show = actions.showMainWindow](const QString &url) {
        FinderRequest::Actions finder;
        finder.navigate = navigate;
        finder.showMainWindow = show;
        finder.setToast = [](const Toast &toast) { Messages::shared().setToast(toast); };
        finder.openInUninstaller = [](const QString &app) {
            AppsPages::shared().uninstaller()->openInUninstaller(app, UninstallerModel::Mode::uninstall);
        };
        finder.openMapRoot = [](const QString &folder) { StoragePages::shared().diskMap()->openRoot(folder); };
        finder.toggleHiddenFiles = [] { PlannedDesktopTools::toggleQuickTool(QuickTool::hiddenFiles); };
        FinderRequest::handle(url, finder);
    };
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
