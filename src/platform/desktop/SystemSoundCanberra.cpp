#include "platform/desktop/SystemSound.h"

#include "platform/loader/LoadableModule.h"
#include "platform/processes/ProcessInfo.h"

namespace platform {

namespace {

int played = 0;
QString last;

} // namespace

void playSystemSound(const QString &name)
{
    ++played;
    last = name;
    // The test program counts the sound and plays nothing.
    static const bool silent = processName() == QLatin1String("VeskTests");
    if (silent)
        return;
    // The player lives in a module of its own, loaded at the first sound.
    using Play = void (*)(const char *);
    static const auto play = moduleFunction<Play>("vesk_canberra", "vesk_canberra_play");
    if (play)
        play(name.toUtf8().constData());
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
