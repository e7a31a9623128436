#include "support/QmlWarnings.h"

#include <QMutex>
#include <QtGlobal>

namespace {
QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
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
