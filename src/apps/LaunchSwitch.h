#pragma once

#include <QString>
#include <optional>

// What switching a start-up item on or off came to: whether the item is now
// in the asked state, and a short text for the user. When the switch was not
// made the text says why; when it was, a text says what the user should still
// know (it runs only from the next log-in, say).
struct LaunchSwitch
{
    bool switched = false;
    std::optional<QString> note;

    static LaunchSwitch done(std::optional<QString> note = std::nullopt) { return {true, std::move(note)}; }
    static LaunchSwitch refused(QString reason) { return {false, std::move(reason)}; }

    bool operator==(const LaunchSwitch &other) const = default;
};
