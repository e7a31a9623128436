#pragma once

#include <QString>

// Why a piece of feedback was not sent: nothing to send, the back end's
// answer (its status code, 0 without one) or no answer at all.
struct FeedbackError
{
    enum class Kind { empty, server, network };
    Kind kind = Kind::network;
    int status = 0;

    static FeedbackError empty() { return {Kind::empty, 0}; }
    static FeedbackError server(int status) { return {Kind::server, status}; }
    static FeedbackError network() { return {Kind::network, 0}; }

    // The text the sheet shows; a send failure ends in the maker's contact
    // handle when the build names one.
    QString description(const QString &contactHandle) const;

    bool operator==(const FeedbackError &) const = default;
};
