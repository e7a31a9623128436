#include "platform/devices/BluetoothOutput.h"

#include "platform/processes/ToolPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

namespace platform {

namespace {
// A stuck sound server must not keep the query forever.
constexpr int kQueryTimeoutMs = 5000;
} // namespace

std::unique_ptr<BluetoothOutput> BluetoothOutput::createSystem()
{
    return std::make_unique<PactlBluetoothOutput>();
}

bool hasBluetoothSink(const QByteArray &pactlJson)
{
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
    auto *process = new QProcess(m_owner.get());
    m_running = process;
    const auto answer = [this, process](bool present) {
        if (m_running != process)
            return; // answered already
        process->deleteLater();
        m_running = nullptr;
        std::vector<std::function<void(bool)>> waiting;
        waiting.swap(m_waiting);
        for (const auto &callback : waiting)
            callback(present);
    };
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0 && hasBluetoothSink(process->readAllStandardOutput()));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::Timedout) {
            process->disconnect();
            answer(false);
        }
    });
    QTimer::singleShot(kQueryTimeoutMs, process, [process, answer] {
        process->disconnect();
        process->kill();
        answer(false);
    });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(toolPath(QStringLiteral("/usr/bin/pactl")),
                   {QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"), QStringLiteral("sinks")});
}

} // namespace platform
