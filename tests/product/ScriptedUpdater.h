/*
 * Builds a real updater whose outside effects are all replaced by callbacks that answer on the
 * spot, so a check or a preparation is finished by the time the call returns. The callbacks read
 * the public fields at the moment they run, so a test steers the next check by assigning those
 * fields first. Construction installs the updater program-wide and destruction takes it out again.
 */
#pragma once

#include "product/Updater.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

// An updater for the views: the server answers `manifest` (or `failure`) at
// once, a preparation leaves an application in its stage, validation
// passes, and a relaunch is only recorded. It is the program's updater
// while it lives.
struct ScriptedUpdater
{
    explicit ScriptedUpdater(const QString &downloadRoot, const QString &runningBundle = {})
    {
        Updater::Options options;
        // Read afresh at each check, and `failure` wins over `manifest`: a test must clear it
        // before a manifest is answered again. The captured `this` needs a fixed address; the
        // struct can be neither copied nor moved.
        options.manifestLoader = [this](std::function<void(Updater::ManifestResult)> done) {
            if (failure)
                done(*failure);
            else
                done(manifest);
        };
        options.packagePreparer = [](const UpdateManifest &offered, const QString &stage,
                                     std::function<void(Updater::PreparedResult)> done) {
            done(makeApp(stage + QStringLiteral("/unpacked/Pemmo.app"), offered.build));
        };
        options.bundleValidator = [](const QString &, const UpdateManifest &) -> std::optional<UpdateError> {
            return std::nullopt;
        };
        options.downloadRoot = downloadRoot;
        options.runningBundle = runningBundle;
        // The running build is 240, so the default offer of 241 is newer and an offer of 240 is
        // not.
        options.bundleInfo = {{QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.0")}};
        options.startDetached = [this](const QString &program, const QStringList &arguments) {
            relaunches << (QStringList{program} + arguments);
            return true;
        };
        // Both do nothing, since a real exit would end the test process.
        options.terminate = [] {};
        options.exitProcess = [] {};
        updater = std::make_unique<Updater>(std::move(options));
        Updater::install(updater.get());
    }
    // The body runs before the members are destroyed, so the installed pointer is gone before the
    // updater it points to.
    ~ScriptedUpdater() { Updater::install(nullptr); }

    // An application folder with the information dictionary of `build`.
    static QString makeApp(const QString &path, const QString &build)
    {
        QDir().mkpath(path + QStringLiteral("/Contents"));
        QFile file(path + QStringLiteral("/Contents/Info.plist"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)")
                       + "<key>CFBundleVersion</key><string>" + build.toUtf8() + "</string></dict></plist>");
        return path;
    }

    static UpdateManifest offered(const QString &version = QStringLiteral("2.4.1"),
                                  const QString &build = QStringLiteral("241"))
    {
        return {version, build, QStringLiteral("/a.zip"), QString(64, u'b'), 12'400'000, std::nullopt, std::nullopt};
    }

    UpdateManifest manifest = offered();
    std::optional<UpdateError> failure;
    QList<QStringList> relaunches;
    std::unique_ptr<Updater> updater;
};
