#pragma once

#include <QString>

// A long-lived part of the program that the launch sequence starts and the
// shutdown stops, in the order of the application's service list.
class Service
{
public:
    virtual ~Service() = default;

    // For logs and tests ("PowerManager").
    virtual QString name() const = 0;
    virtual void start() = 0;
    // Runs at shutdown whether or not `start` ran (a switch or safe mode may
    // have kept the service off, or the program ends before its stage), so
    // it must be harmless then.
    virtual void stop() = 0;
    // True for a service whose subsystem is not part of this build yet: its
    // start and stop do nothing, so a switch for it must not pretend to act.
    virtual bool isPlanned() const { return false; }

protected:
    Service() = default;
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;
};
