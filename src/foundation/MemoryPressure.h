#pragma once

#include <QString>
#include <optional>

// How hard memory is pressed, from the kernel's own level.
struct MemoryPressure
{
    enum Value { normal, warning, critical };

    // The level for a kernel reading: 4 critical, 2 warning, anything else
    // (and no reading) normal.
    static Value fromKernel(std::optional<int> kernelLevel);
    // Reads the kernel's level now (a small file read: off the GUI thread).
    static Value current();
    static QString label(Value level);
    static QString advice(Value level);
};
