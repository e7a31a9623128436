#pragma once

#include "platform/processes/AdminShellBackend.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QQmlEngine>

#include <deque>
#include <memory>

// The application's answer to "may this run with administrator rights?": the
// administrator shell's confirmation. Each request is shown in the main
// window's dialog, one at a time; requests arriving while one is open wait
// their turn and are answered in order. A request still open or waiting when
// the prompt goes away (or is uninstalled) is answered no, so nothing waits
// for ever and nothing privileged runs unasked. Main thread only.
class AdminPrompt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY openChanged)
    Q_PROPERTY(QString message READ message NOTIFY openChanged)

public:
    // Tests build their own; the program uses shared().
    explicit AdminPrompt(QObject *parent = nullptr);
    ~AdminPrompt() override;

    // The process-wide instance the main window's dialog shows.
    static AdminPrompt &shared();
    static AdminPrompt *create(QQmlEngine *, QJSEngine *);

    // Becomes the administrator shell's confirmation (see
    // platform::setAdminConfirmation) until uninstalled or destroyed.
    void install();
    // Stops being the confirmation and answers every request no.
    void uninstall();

    // Queues `request` for the dialog; the future answers whether the user agreed.
    QFuture<bool> ask(const platform::AdminRequest &request);

    // A request is shown (the first of the queue).
    bool isOpen() const { return !m_queue.empty(); }
    int waiting() const { return int(m_queue.size()); }
    // The texts of the request shown, by the language rule; empty when closed.
    QString title() const;
    QString message() const;

    // The user's answer to the request shown; the next one, if any, follows.
    Q_INVOKABLE void reply(bool agreed);

signals:
    // Open, closed, or the next request shown.
    void openChanged();

private:
    struct Pending
    {
        platform::AdminRequest request;
        std::shared_ptr<QPromise<bool>> promise;
    };
    void declineAll();

    std::deque<Pending> m_queue;
    bool m_installed = false;
};

// QML's `AdminPrompt` is the one shared instance. Registered through this
// wrapper because QML on Qt 6.4 would otherwise build its own instance with
// the public constructor instead of asking `create`.
struct AdminPromptForeign
{
    Q_GADGET
    QML_FOREIGN(AdminPrompt)
    QML_NAMED_ELEMENT(AdminPrompt)
    QML_SINGLETON
public:
    static AdminPrompt *create(QQmlEngine *engine, QJSEngine *js) { return AdminPrompt::create(engine, js); }
};
