#include "support/QmlWarnings.h"

#include <QMutex>
#include <QtGlobal>

namespace {
QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;

// Qt 6.4's TapHandler, still a passive grabber of a press whose item has just
// left the window (a card removed by the click itself), disconnects from the
// window it no longer has and says so; nothing of ours is involved.
bool isQtTapHandlerNoise(const QMessageLogContext &context, const QString &message)
{
    return qstrcmp(context.category, "qt.core.qobject.connect") == 0
           && message == QLatin1String("QObject::disconnect: Unexpected nullptr parameter");
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !isQtTapHandlerNoise(context, message)) {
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
