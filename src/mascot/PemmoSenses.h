#pragma once

#include <optional>

// What the mascot's life loop asks of the world around it: whether the
// program is the active application and how long the whole desktop has had
// no input. Tests hand a brain a scripted one.
class PemmoSenses
{
public:
    virtual ~PemmoSenses() = default;
    virtual bool applicationActive() const;
    // Empty when the host cannot tell; unknown never counts as idle.
    virtual std::optional<double> systemIdleSeconds() const;

    // The program's own: the application's state and the platform's idle time.
    static PemmoSenses &host();
};
