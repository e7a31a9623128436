#pragma once

#include "platform/windows/WindowList.h"

// A window list that tests fill: `available` false stands for a desktop
// whose window manager keeps no lists.
class FakeWindowList : public platform::WindowList
{
public:
    FakeWindowList() { setForTesting(this); }
    ~FakeWindowList() override { setForTesting(nullptr); }

    std::optional<QList<platform::ListedWindow>> windows() const override
    {
        return available ? std::optional(list) : std::nullopt;
    }
    std::optional<platform::ListedWindow> activeWindow() const override { return active; }

    bool available = true;
    QList<platform::ListedWindow> list;
    std::optional<platform::ListedWindow> active;
};
