#pragma once

#include <hidapi/hidapi.h>

namespace platform {

// The calls of hidapi the lid sensor makes, reached through the module
// "vesk_hidapi": the library loads when the sensor is first looked for, not
// at start. The program includes hidapi's header for its types only.
struct HidLibrary
{
    decltype(&::hid_init) init = nullptr;
    decltype(&::hid_exit) exit = nullptr;
    decltype(&::hid_enumerate) enumerate = nullptr;
    decltype(&::hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&::hid_open_path) openPath = nullptr;
    decltype(&::hid_close) close = nullptr;
    decltype(&::hid_get_feature_report) getFeatureReport = nullptr;
};

// The library, its module loaded on the first call; null when the module is
// missing (the failure is logged once). Any thread.
const HidLibrary *hidLibrary();

} // namespace platform
