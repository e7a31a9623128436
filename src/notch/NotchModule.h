#pragma once

class Contributions;

// The notch panel among the services (behind the "notchEnabled" switch, off
// in safe mode).
void registerNotch(Contributions &contributions);
