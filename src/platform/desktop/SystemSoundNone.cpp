#include "platform/desktop/SystemSound.h"

namespace platform {

namespace {

int played = 0;
QString last;

} // namespace

// Built without a sound player: the request is counted and nothing plays.
void playSystemSound(const QString &name)
{
    ++played;
    last = name;
}

int systemSoundCount()
{
    return played;
}

QString lastSystemSound()
{
    return last;
}

} // namespace platform
