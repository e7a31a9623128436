/*
 * Keeps one notifier for the whole process, moved to the application's thread if there is one at
 * first use, and queues its signal, so post() returns before the listeners run.
 */
#include "mascot/PemmoTreats.h"

#include <QCoreApplication>

PemmoTreats &PemmoTreats::shared()
{
    static PemmoTreats *treats = [] {
        auto *made = new PemmoTreats;
        if (QCoreApplication *app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *treats;
}

PemmoTreats *PemmoTreats::create(QQmlEngine *, QJSEngine *)
{
    PemmoTreats *treats = &shared();
    // The QML engine could otherwise take the shared object as its own and delete it.
    QJSEngine::setObjectOwnership(treats, QJSEngine::CppOwnership);
    return treats;
}

void PemmoTreats::post()
{
    QMetaObject::invokeMethod(this, &PemmoTreats::treat, Qt::QueuedConnection);
}

#include "moc_PemmoTreats.cpp"
