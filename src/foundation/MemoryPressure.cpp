/*
 * Turns the kernel's memory pressure reading into one of three levels, and a level into a short
 * label and a sentence of advice. A fresh reading passes through fromKernel(); the two text
 * functions work on whatever level they are given and read nothing from the kernel.
 */
#include "foundation/MemoryPressure.h"

#include "foundation/Lang.h"
#include "platform/sensors/MemoryPressureSource.h"

MemoryPressure::Value MemoryPressure::fromKernel(std::optional<int> kernelLevel)
{
    if (!kernelLevel)
        return normal;
    // Matched by exact value, not by threshold: a reading of 3 gives normal, not warning.
    switch (*kernelLevel) {
    case 4:
        return critical;
    case 2:
        return warning;
    default:
        return normal;
    }
}

MemoryPressure::Value MemoryPressure::current()
{
    return fromKernel(platform::MemoryPressureSource::shared().kernelLevel());
}

QString MemoryPressure::label(Value level)
{
    // With no default label, a compiler that checks enum switches can point out a new level that
    // has no text here.
    switch (level) {
    case warning:
        return Lang::pick("偏紧", "Elevated");
    case critical:
        return Lang::pick("紧张", "High");
    case normal:
        break;
    }
    return Lang::pick("宽松", "Normal");
}

QString MemoryPressure::advice(Value level)
{
    switch (level) {
    case warning:
        return Lang::pick("内存有点紧，可以关掉几个不用的 App 或浏览器标签",
                          "Memory is getting tight — close a few unused apps or tabs");
    case critical:
        return Lang::pick("内存很紧，电脑会变卡。先关掉占内存最多的 App",
                          "Memory is very tight and things will slow down — quit the biggest apps");
    case normal:
        break;
    }
    return Lang::pick("内存够用。用到八九成也正常，Mac 会把空闲内存拿来做缓存",
                      "Memory is fine. High usage is normal — macOS uses spare memory as cache");
}
