/*
 * Finds out whether a Bluetooth sink exists by running pactl on a pool thread and searching the
 * JSON it prints. check() puts each caller in m_waiting and starts a run only when none is under
 * way; a queued call then brings the one result back for all who wait. The pool thread touches
 * neither m_waiting nor m_running, so they need no lock.
 */
#include "platform/devices/BluetoothOutput.h"

#include "platform/processes/ChildProcess.h"
#include "platform/processes/ToolPaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

namespace platform {

namespace {
// A stuck sound server must not keep the query long.
constexpr double kQueryTimeout = 5;
} // namespace

std::unique_ptr<BluetoothOutput> BluetoothOutput::createSystem()
{
    return std::make_unique<PactlBluetoothOutput>();
}

bool hasBluetoothSink(const QByteArray &pactlJson)
{
    // Text that does not parse gives a null document, whose array is empty, so the loop is skipped
    // and the answer is false.
    const QJsonDocument document = QJsonDocument::fromJson(pactlJson);
    for (const QJsonValue &sink : document.array()) {
        const QJsonObject properties = sink.toObject().value(QLatin1String("properties")).toObject();
        if (properties.value(QLatin1String("device.bus")).toString() == QLatin1String("bluetooth"))
            return true;
    }
    return false;
}

PactlBluetoothOutput::PactlBluetoothOutput()
    : m_owner(std::make_unique<QObject>())
{
}

PactlBluetoothOutput::~PactlBluetoothOutput() = default;

void PactlBluetoothOutput::check(std::function<void(bool present)> done)
{
    m_waiting.push_back(std::move(done));
    if (m_running)
        return;
    m_running = true;
    ChildRequest request;
    request.path = toolPath(QStringLiteral("/usr/bin/pactl"));
    request.arguments = {QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"), QStringLiteral("sinks")};
    request.timeout = kQueryTimeout;
    // The child runs on a pool thread; the answer comes back to the main
    // thread, and is dropped when this object is gone by then.
    QThreadPool::globalInstance()->start([request, owner = QPointer<QObject>(m_owner.get()), this] {
        const ChildResult result = runChild(request);
        const bool present = result.finished && result.status == 0 && hasBluetoothSink(result.out);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [owner, this, present] {
                if (!owner)
                    return;
                m_running = false;
                std::vector<std::function<void(bool)>> waiting;
                // m_running is cleared and the list taken out before the callbacks run, so a
                // callback may call check() again: that starts a new query instead of growing the
                // vector being walked.
                waiting.swap(m_waiting);
                for (const auto &callback : waiting)
                    callback(present);
            },
            Qt::QueuedConnection);
    });
}

} // namespace platform
