#pragma once

#include <QDBusConnection>

namespace platform {

// The bus UDisks2 lives on: the system bus. In the test program only, the
// variable VESK_TEST_SYSTEM_BUS may name a private bus that stands in for it.
QDBusConnection udisksBus();

} // namespace platform
