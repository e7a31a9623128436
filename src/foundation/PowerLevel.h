#pragma once

// How hard the machine should be worked, as the power manager resolves it.
// Ordered: a higher level saves more power. Anything but `normal` counts as
// power saving.
enum class PowerLevel { normal, economical, minimal };
