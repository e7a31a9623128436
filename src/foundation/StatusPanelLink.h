#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What the tray's status panel shows of the rest of the program and asks of
// it: the mascot's space advice, an update that is ready to offer, and the
// main window's pages. The application links it at launch and hands it new
// values as they change; unlinked, the panel shows no advice and no update,
// and its requests go nowhere. Main thread.
class StatusPanelLink : public QObject
{
    Q_OBJECT
public:
    struct Advice
    {
        QString mood = QStringLiteral("proud"); // a PemmoMood raw value
        QString title;
        QString detail;
        bool warn = false;
        QString page; // page id a click opens

        friend bool operator==(const Advice &, const Advice &) = default;
    };

    struct Handlers
    {
        std::function<void()> showMainWindow;
        std::function<void(const QString &page)> navigate;
        // Asks the main window to present the update.
        std::function<void()> promptUpdate;
        std::function<void()> quit;
    };

    static StatusPanelLink &shared();

    const std::optional<Advice> &advice() const { return m_advice; }
    // The version of an update newer than this build; none when there is none.
    const std::optional<QString> &update() const { return m_update; }

    void showMainWindow() const;
    void navigate(const QString &page) const;
    void promptUpdate() const;
    void quit() const;

    // The application's side.
    void link(Handlers handlers);
    void setAdvice(const std::optional<Advice> &advice);
    void setUpdate(const std::optional<QString> &version);

signals:
    void adviceChanged();
    void updateChanged();

private:
    StatusPanelLink() = default;

    Handlers m_handlers;
    std::optional<Advice> m_advice;
    std::optional<QString> m_update;
};
