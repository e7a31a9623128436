#pragma once

#include "foundation/ProcessOutput.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

// Runs one system tool as a child process and collects what it prints, with a
// time limit and bounded output. Tools named by their system paths
// ("/usr/bin/codesign") are looked up through the platform's tool resolver.
// Commands that need administrator rights go through AdminShell instead.
class CommandRunner
{
public:
    static constexpr double defaultTimeout = 20;
    static constexpr qint64 defaultOutputLimit = 2097152; // 2 MiB of standard output
    static constexpr qint64 errorLimit = 65536;           // 64 KiB of standard error

    // Blocks until the process ends or is stopped: SIGTERM at the time limit
    // (seconds), SIGKILL 2 s later, and at most 2 s more. Never call it on the
    // GUI thread.
    static ProcessOutput run(const QString &path, const QStringList &arguments = {}, double timeout = defaultTimeout,
                             qint64 outputLimit = defaultOutputLimit);

    // `run` with standard output handed to `sink` piece by piece as it
    // arrives (a piece may end inside a line) instead of kept in `out`, for
    // listings too long to hold whole. Blocks like `run`.
    static ProcessOutput stream(const QString &path, const QStringList &arguments, double timeout, qint64 outputLimit,
                                const std::function<void(std::string_view)> &sink);

    // `run` with the default output limit, on a background thread of the
    // command pool; the future is fulfilled with its result.
    static QFuture<ProcessOutput> runAsync(const QString &path, const QStringList &arguments,
                                           double timeout = defaultTimeout);
};
