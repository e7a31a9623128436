#pragma once

#include <QObject>
#include <QQmlEngine>

// The mascot's "pemmoTreat" notice: the stored memory changed (a meal, a pet,
// a checkup); views that show it load it again. Always sent on the GUI
// thread, whichever thread made the change. QML sees it as `PemmoTreats`.
class PemmoTreats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static PemmoTreats &shared();
    static PemmoTreats *create(QQmlEngine *, QJSEngine *);

    // Queues one `treat` on the GUI thread.
    void post();

signals:
    void treat();

private:
    PemmoTreats() = default;
};
