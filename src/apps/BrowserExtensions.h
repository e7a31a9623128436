#pragma once

#include "foundation/FileSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// The extensions installed in the user's browsers: six of the Chromium
// family (a table), Firefox's profiles and Safari's app extensions (asked of
// /usr/bin/pluginkit). On a Linux home, the browsers of that host in their
// profile folders there (no Safari). Only reads; every source that cannot be
// read gives nothing. Blocks: call it from a worker.
namespace BrowserExtensions {

struct Ext
{
    QUuid id = QUuid::createUuid(); // new for every record of every scan
    QString browser;                // "Google Chrome", "Google Chrome · Profile 1", "Firefox", "Safari"
    QString name;
    QString version; // empty when the source has none
    QString url;     // what is revealed and removed (path)
    bool removable = false;
    QString bundleID;                     // of the browser that owns it
    std::optional<FileSnapshot> snapshot; // identity of `url` when the scan found it
    // When its browser's extensions began to be read: an extension folder
    // deleted for good must hold nothing changed since.
    std::optional<QDateTime> scannedAt;
    // Other identifiers that browser runs under (a Linux desktop's Firefox
    // is "firefox" or "firefox-esr").
    QStringList alsoRunsAs;

    friend bool operator==(const Ext &, const Ext &) = default;
};

struct Browser
{
    const char *label;
    const char *bundleID;
    const char *dataFolder; // under "Application Support/" in the user's Library
};

// Scanned in this order.
const QList<Browser> &chromiumBrowsers();

// Chromium-family records (table order), then Firefox, then Safari.
QList<Ext> scan();
QList<Ext> chromiumExtensions();
QList<Ext> firefoxExtensions();
QList<Ext> safariExtensions();

// Resolves a "__MSG_key__" name from the version folder's message files:
// the default locale (or "en"), after "zh_CN" and "zh" on a Chinese
// interface. Any other name, and one no file resolves, comes back unchanged.
QString localizedName(const QString &name, const QString &versionFolder, const std::optional<QString> &defaultLocale);

// The Safari records in pluginkit's verbose output of one extension point.
QList<Ext> parsePluginkit(const QString &output);

} // namespace BrowserExtensions
