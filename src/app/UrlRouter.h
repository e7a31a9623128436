#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>

class CommandRegistry;

// Requests from outside arrive as URLs of the application's own schemes
// ("vesk", "pemmo", "vantrel", "dravelin"); anything else delivered with them
// (files, application bundles) goes to the dropped-applications path.
//
// URLs are handled as the text that was delivered: schemes and hosts are
// compared exactly, so "VESK://clean" is not ours and "vesk://Clean" is an
// unknown request. (Parsing into QUrl first would lowercase both.)
//
// What a request does, it asks of the commands by id: the pages ("p.<page>"),
// the main window ("a.open"), a junk scan, the checkup, the notch, the file
// manager's requests, the update check, the duplicates view, the chat
// application and the dropped items (see route()).
class UrlRouter : public QObject
{
    Q_OBJECT
public:
    // The parts of one delivered URL, as written.
    struct Parts
    {
        QString scheme; // empty when there is none
        QString host;   // empty when there is none
        QString lastPathComponent;
        // Query items in order; a name without "=" has no value.
        QList<QPair<QString, std::optional<QString>>> queryItems;
    };

    // `commands` must outlive the router.
    explicit UrlRouter(const CommandRegistry &commands, QObject *parent = nullptr);

    static Parts parse(const QString &url);
    static bool isOwnScheme(const QString &scheme);

    // One delivery, in the order given: the first URL of an own scheme is
    // routed and the rest ignored; with none, all go to the dropped-apps path
    // and the main window is shown.
    void dispatch(const QStringList &urls);
    // One request of an own scheme.
    void route(const QString &url);

private:
    void run(const char *command, const QVariant &argument = QVariant());
    void go(const QString &page);
    // Runs `command` on a later turn of the event loop.
    void later(const char *command);

    const CommandRegistry &m_commands;
};
