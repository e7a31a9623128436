#pragma once

class Contributions;

// The notch panel among the services (behind the "notchEnabled" switch, off
// in safe mode) and its group of the settings page.
void registerNotch(Contributions &contributions);
