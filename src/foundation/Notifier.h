#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class NotificationCenter;
}

// The application's one poster of user notifications, and what a click on
// one of them does: open the leftover review of a removed application
// ("removedApp"), open a page ("veskPage"), and always bring the main window
// forward. Outside the installed program, or with no notification service,
// a post becomes the console line "[notify] <title> <body>". Main thread.
class Notifier : public QObject
{
    Q_OBJECT
public:
    using UserInfo = QMap<QString, QString>;

    // What a click asks of the application.
    struct Targets
    {
        // A page identifier (current or older) to a page id; none when unknown.
        std::function<std::optional<QString>(const QString &)> pageForLegacyId;
        std::function<void(const QString &pageId)> navigate;
        std::function<void(const QString &appPath)> showRemovedAppLeftovers;
        std::function<void()> showMainWindow;
    };

    // `center` must outlive the notifier; `installedProgram`: the program
    // runs as the installed application (test hosts and bare builds do not).
    Notifier(platform::NotificationCenter &center, bool installedProgram, QObject *parent = nullptr);

    static Notifier &shared();

    void setTargets(Targets targets) { m_targets = std::move(targets); }
    bool isAvailable() const;
    // Launch: starts listening to clicks. Once.
    void setUp();
    // `category` "LEFTOVER" adds the "Review & Clean" action.
    void post(const QString &title, const QString &body, const QString &category = QString(),
              const UserInfo &userInfo = {});

    // Notifications of ours still shown, by id.
    qsizetype shownCount() const { return m_shown.size(); }

signals:
    // A post ended: its id, 0 when nothing was shown.
    void posted(uint id);

private:
    void consoleLine(const QString &title, const QString &body) const;
    void activated(uint id);

    platform::NotificationCenter &m_center;
    bool m_installedProgram;
    bool m_setUp = false;
    Targets m_targets;
    QHash<uint, UserInfo> m_shown;
};
