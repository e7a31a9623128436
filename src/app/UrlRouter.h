#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// Requests from outside arrive as URLs of the application's own schemes
// ("vesk", "pemmo", "vantrel", "dravelin"); anything else delivered with them
// (files, application bundles) goes to the dropped-applications path.
//
// URLs are handled as the text that was delivered: schemes and hosts are
// compared exactly, so "VESK://clean" is not ours and "vesk://Clean" is an
// unknown request. (Parsing into QUrl first would lowercase both.)
class UrlRouter : public QObject
{
    Q_OBJECT
public:
    // What a request can ask of the rest of the application. An action nobody
    // set is skipped.
    struct Actions
    {
        // A page identifier from outside (current or older) to a page id.
        std::function<std::optional<QString>(const QString &)> pageForLegacyId;
        std::function<void(const QString &pageId)> navigate;
        std::function<void()> showMainWindow;
        std::function<void()> startJunkScan;
        std::function<void()> runCheckup;
        // Collapse the notch panel when it is expanded, else expand it (no preview).
        std::function<void()> toggleNotch;
        std::function<void(const QString &url)> handleFinderRequest;
        // A user-initiated update check.
        std::function<void()> checkForUpdate;
        // The large-files model switches to its duplicates category.
        std::function<void()> showDuplicates;
        // Bundle identifiers of the supported chat applications, in order.
        std::function<QStringList()> chatAppIds;
        std::function<void(const QString &bundleId)> selectChatApp;
        std::function<void(const QList<QUrl> &files)> openDroppedApps;
    };

    // The parts of one delivered URL, as written.
    struct Parts
    {
        QString scheme; // empty when there is none
        QString host;   // empty when there is none
        QString lastPathComponent;
        // Query items in order; a name without "=" has no value.
        QList<QPair<QString, std::optional<QString>>> queryItems;
    };

    explicit UrlRouter(Actions actions, QObject *parent = nullptr);

    static Parts parse(const QString &url);
    static bool isOwnScheme(const QString &scheme);

    // One delivery, in the order given: the first URL of an own scheme is
    // routed and the rest ignored; with none, all go to the dropped-apps path
    // and the main window is shown.
    void dispatch(const QStringList &urls);
    // One request of an own scheme.
    void route(const QString &url);

    Actions &actions() { return m_actions; }

private:
    void later(const std::function<void()> &work);

    Actions m_actions;
};
