#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The internet connection's speed, measured by the system's network-quality
// tool and read from its machine-readable report. No state of its own.
namespace SpeedTest {

struct Result
{
    double download = 0; // Mbit/s
    double upload = 0;   // Mbit/s
    double latency = 0;  // base round trip, ms; 0 when not reported
    double rpm = 0;      // responsiveness, round trips a minute; 0 when not reported
    QString interface;   // the interface the tool used; empty when not reported
    QDateTime date;      // when the report was read
    friend bool operator==(const Result &, const Result &) = default;
};

// Filled by the speed-test row from the Wi-Fi interface, not by the test.
struct WiFiInfo
{
    std::optional<int> rssi;      // dBm
    std::optional<double> txRate; // Mbit/s
    std::optional<QString> band;  // "2.4 GHz", "5 GHz" or "6 GHz"
    friend bool operator==(const WiFiInfo &, const WiFiInfo &) = default;
};

// Runs "/usr/bin/networkQuality -c -M 15" (20-s limit) and reads its report.
// Blocks for the whole test: call it on a worker thread, never the GUI
// thread. None when the tool cannot start, is stopped or fails, or gives no
// usable report.
std::optional<Result> run();
// The same with another time limit in seconds (tests).
std::optional<Result> run(double timeLimit);

// A report read at `now`: a JSON object with numeric "dl_throughput" and
// "ul_throughput" (bits per second); none otherwise.
std::optional<Result> parse(const QByteArray &report, const QDateTime &now);

} // namespace SpeedTest
