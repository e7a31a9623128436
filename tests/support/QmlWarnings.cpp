#include "support/QmlWarnings.h"

#include <QMutex>
#include <QtGlobal>

namespace {
QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;

// Two notices Qt 6.4 gives about its own state, whatever our code does:
// - its TapHandler, still a passive grabber of a press whose item has just
//   left the window (a card removed by the click itself), disconnects from
//   the window it no longer has;
// - its animation timer, on a loaded machine, stops a driver that a window's
//   render loop had already stopped.
bool isQtOwnNotice(const QMessageLogContext &context, const QString &message)
{
    return (qstrcmp(context.category, "qt.core.qobject.connect") == 0
            && message == QLatin1String("QObject::disconnect: Unexpected nullptr parameter"))
           || message == QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running");
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !isQtOwnNotice(context, message)) {
        QMutexLocker lock(&mutex);
        collected << message;
    }
    if (previous)
        previous(type, context, message);
}
} // namespace

QmlWarnings::QmlWarnings()
{
    clear();
    previous = qInstallMessageHandler(handler);
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(previous);
}

QStringList QmlWarnings::messages() const
{
    QMutexLocker lock(&mutex);
    return collected;
}

void QmlWarnings::clear()
{
    QMutexLocker lock(&mutex);
    collected.clear();
}
