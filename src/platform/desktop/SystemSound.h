#pragma once

#include <QString>

namespace platform {

// Plays the desktop's sound theme event `name` ("complete", "bell", …) once,
// without waiting for it. Nothing happens when the desktop has no sound
// player or the theme lacks the sound. Main thread.
void playSystemSound(const QString &name);

// How many sounds were asked for since start, and the last name (for tests).
int systemSoundCount();
QString lastSystemSound();

} // namespace platform
