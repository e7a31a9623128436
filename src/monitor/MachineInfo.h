#pragma once

#include "platform/sensors/MachineFacts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The machine's hardware and system facts for the About page: gathered in one
// blocking pass (always on a worker), with a live refresh of the parts that
// change while the page is open. The empty record has every text "", every
// number 0 and every optional absent.
struct MachineInfo
{
    using Battery = platform::BatteryFacts;

    QString productName;
    QString modelID;
    QString chip;
    int performanceCores = 0;
    int efficiencyCores = 0;
    // No graphics device here reports a core count: always absent.
    std::optional<int> gpuCores;
    qint64 memory = 0;
    QString osVersion;
    QString osBuild;
    bool isMacOS = false;
    QString serial;
    std::optional<QDateTime> bootTime;
    QString display;
    int refreshRate = 0;
    qint64 diskTotal = 0;
    qint64 diskFree = 0;
    QString fileSystem;
    std::optional<QString> localIP;
    QString diskModel;
    // The system's integrity protection; no such switch exists here: absent.
    std::optional<bool> sipEnabled;
    std::optional<Battery> battery;

    // A screen as the window system lists it, the primary one flagged.
    struct Screen
    {
        QString name;
        int width = 0;
        int height = 0;
        int refreshRate = 0;
        bool primary = false;
    };
    // What changes while the About page is open.
    struct Live
    {
        std::optional<Battery> battery;
        qint64 diskTotal = 0;
        qint64 diskFree = 0;
        QString fileSystem;
        std::optional<QString> localIP;
    };

    // Blocking: reads files under the facts' root and the volume of "/".
    // The screens are listed by the caller on the GUI thread.
    static MachineInfo gather(const platform::MachineFacts &facts, const QList<Screen> &screens);
    static Live refreshLive(const platform::MachineFacts &facts);
    void apply(const Live &live);

    // The marketing name of a macOS major version, from the table or else
    // from the licence text ("FOR macOS Sonoma"); absent when neither says.
    static std::optional<QString> marketingName(int major, const std::optional<QString> &licenseText = std::nullopt);
    // "macOS Sonoma 14.5.0" on a Mac; the distribution and its version here.
    static QString osVersionText(const platform::SystemRelease &release);
    // The built-in screen (eDP, LVDS, DSI), else the primary one: its name and
    // pixel size, and its rate (0 when unknown).
    static void chooseScreen(const QList<Screen> &screens, QString &display, int &refreshRate);
    // "1 天 1 小时", "0 hours 59 min" in the current language.
    static QString uptimeText(qint64 seconds);
    // The serial hidden: one bullet per character, at least eight.
    static QString maskedSerial(const QString &serial);
    static QString capacityVerdict(const Battery &battery);
};
