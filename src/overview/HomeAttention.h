#pragma once

#include <QString>
#include <optional>

// One "needs attention" item of the Overview, with what tapping it does.
struct HomeAttention
{
    struct Action
    {
        enum Kind {
            page,        // open the page `payload` (a page id)
            junkFocus,   // open the junk page at the category or group `payload`
            ask,         // ask the assistant the question `payload`
            release,     // open the free-resources sheet
            permissions, // open the permissions sheet
            crashLog,    // open the crash report or the application's own log
        };
        Kind kind = page;
        QString payload;

        // Payload cases compare their payloads, the others by case.
        friend bool operator==(const Action &a, const Action &b)
        {
            if (a.kind != b.kind)
                return false;
            const bool carries = a.kind == page || a.kind == junkFocus || a.kind == ask;
            return !carries || a.payload == b.payload;
        }
    };

    QString id; // kind of item, also the list identity
    QString symbol;
    QString title;
    std::optional<QString> detail;
    bool warn = false;
    Action action;

    friend bool operator==(const HomeAttention &, const HomeAttention &) = default;
};
