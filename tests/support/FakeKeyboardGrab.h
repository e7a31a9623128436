#pragma once

#include "platform/windows/KeyboardGrab.h"

// A keyboard a test lets the program take, or not; installed while the
// object lives.
class FakeKeyboardGrab : public platform::KeyboardGrab
{
public:
    FakeKeyboardGrab() { install(this); }
    ~FakeKeyboardGrab() override { install(nullptr); }

    // Another program holds the keyboard, or the desktop lets nobody take it.
    bool refuse = false;
    int grabs = 0;
    int releases = 0;

    bool grab() override
    {
        ++grabs;
        if (!refuse)
            m_held = true;
        return m_held;
    }
    void release() override
    {
        ++releases;
        m_held = false;
    }
    bool isHeld() const override { return m_held; }

private:
    bool m_held = false;
};
