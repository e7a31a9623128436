#pragma once

#include "foundation/Service.h"

#include <algorithm>
#include <cstddef>

// A service's name as a template argument: PlannedService<"Notifier">.
template<std::size_t N>
struct ServiceName
{
    constexpr ServiceName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// A service whose subsystem is not built yet. It holds its place in the launch
// and shutdown order under its own type, and its start and stop do nothing;
// the subsystem replaces the type with its real service when it arrives.
template<ServiceName Name>
class PlannedService : public Service
{
public:
    QString name() const override { return QString::fromLatin1(Name.value); }
    void start() override {}
    void stop() override {}
    bool isPlanned() const override { return true; }
};
