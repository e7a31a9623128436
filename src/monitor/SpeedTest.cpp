/*
 * Turns one run of the system's network-quality tool into a result, or none. run waits for the
 * tool, rejects a run that did not start or hit the time limit, and passes the text to parse,
 * which only reads its arguments and keeps nothing.
 */
#include "monitor/SpeedTest.h"

#include "foundation/Clock.h"
#include "foundation/CommandRunner.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace SpeedTest {

namespace {
constexpr double kTimeLimit = 20;
constexpr double kBitsPerMegabit = 1000000;
} // namespace

std::optional<Result> parse(const QByteArray &report, const QDateTime &now)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(report, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue download = object.value(QLatin1String("dl_throughput"));
    const QJsonValue upload = object.value(QLatin1String("ul_throughput"));
    // Both rates are required: a missing or non-numeric one would otherwise read as 0, a speed
    // nobody measured.
    if (!download.isDouble() || !upload.isDouble())
        return std::nullopt;
    Result result;
    // The report counts bits per second: 250000000 becomes 250 Mbit/s.
    result.download = download.toDouble() / kBitsPerMegabit;
    result.upload = upload.toDouble() / kBitsPerMegabit;
    // The remaining fields are optional: a missing one becomes 0 or an empty string and the result
    // still counts.
    result.latency = object.value(QLatin1String("base_rtt")).toDouble(0);
    result.rpm = object.value(QLatin1String("responsiveness")).toDouble(0);
    result.interface = object.value(QLatin1String("interface_name")).toString();
    result.date = now;
    return result;
}

std::optional<Result> run()
{
    return run(kTimeLimit);
}

std::optional<Result> run(double timeLimit)
{
    const ProcessOutput output = CommandRunner::run(QStringLiteral("/usr/bin/networkQuality"),
                                                    {QStringLiteral("-c"), QStringLiteral("-M"), QStringLiteral("15")},
                                                    timeLimit, CommandRunner::defaultOutputLimit);
    // A tool that did not start or was stopped gives no result, whatever it
    // printed before.
    if (!output.launched || output.timedOut)
        return std::nullopt;
    return parse(output.out.toUtf8(), Clock::shared().now());
}

} // namespace SpeedTest
