#pragma once

#include "foundation/NotchAction.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

class FocusTimer;
class NotchActionHost;
class NotchController;

namespace NotchAction {

// What running an action reaches: the notch, the focus timer and the other
// features through the host.
struct Context
{
    NotchController &notch;
    FocusTimer &focus;
    NotchActionHost &host;

    static Context shared();
};

// Runs `action` (main thread). Ready once the clean, the checkup or the
// capture has finished, at once for the others. Never reports an error.
QFuture<void> perform(Action action, const Context &context = Context::shared());

} // namespace NotchAction

// The notch's views run their actions through one of these: `running` names
// the action whose run has not finished yet ("" while none), so a page
// disables its buttons meanwhile.
class NotchActionRunner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString running READ running NOTIFY runningChanged)
    // The focus timer the view shows; the shared one while unset.
    Q_PROPERTY(QObject *focusTimer MEMBER m_focusTimer)

public:
    explicit NotchActionRunner(QObject *parent = nullptr);

    QString running() const { return m_running; }
    // Runs the action named `raw`; nothing for an unknown name.
    Q_INVOKABLE void run(const QString &raw);

signals:
    void runningChanged();

private:
    void setRunning(const QString &raw);

    QString m_running;
    quint64 m_runs = 0;
    QObject *m_focusTimer = nullptr;
};

// The actions as QML reads them: texts, symbols and the chosen list.
class NotchActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList chosen READ chosen NOTIFY chosenChanged)
    // The home page's row: the chosen ones without the shelf, which its tile leads to.
    Q_PROPERTY(QStringList homeActions READ homeActions NOTIFY chosenChanged)
    Q_PROPERTY(QStringList allCases READ allCases CONSTANT)
    Q_PROPERTY(int limit READ limit CONSTANT)

public:
    explicit NotchActions(QObject *parent = nullptr);

    // The raw values of `NotchAction::parseList`, read afresh at each change of "notchActions".
    QStringList chosen() const;
    QStringList homeActions() const;
    QStringList allCases() const;
    int limit() const { return NotchAction::limit; }
    Q_INVOKABLE QString title(const QString &raw) const;
    Q_INVOKABLE QString symbol(const QString &raw) const;
    // Stores the list (at most the first four) and plays the tap.
    Q_INVOKABLE void apply(const QStringList &raw);
    // A chip tapped: chosen ones leave the list, others join it at the end
    // while fewer than four are chosen.
    Q_INVOKABLE void toggle(const QString &raw);
    // Clean, release, shelf.
    Q_INVOKABLE void reset();

signals:
    void chosenChanged();
};
