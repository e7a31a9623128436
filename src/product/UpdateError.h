#pragma once

#include <QString>

// The updater's one error type. The text the user reads is chosen in the
// language of the moment the error is raised, and does not change after.
struct UpdateError
{
    enum class Kind {
        // One of the updater's own texts, as it stands
        message,
        // A manifest that cannot be decoded
        decoding,
        // The network failed (no connection, time-out, refused certificate)
        transport,
        // A file operation failed
        file,
        // The work was cancelled; no text, the updater goes back to idle
        cancelled,
    };

    Kind kind = Kind::message;
    QString text;

    static UpdateError message(const char *zh, const char *en);
    static UpdateError decoding();
    static UpdateError transport(const QString &description);
    static UpdateError file(const QString &description);
    // A request that got no answer in time: Qt reports its own time-out as
    // a cancellation, which the user never asked for.
    static UpdateError timedOut();
    static UpdateError cancelled() { return {Kind::cancelled, {}}; }

    bool operator==(const UpdateError &) const = default;
};

namespace UpdateErrors {

// What the user reads for an error.
QString failureText(const UpdateError &error);

UpdateError serverUnavailable();
UpdateError implausible();

} // namespace UpdateErrors
