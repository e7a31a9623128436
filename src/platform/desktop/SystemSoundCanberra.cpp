#include "platform/desktop/SystemSound.h"

#include "platform/processes/ProcessInfo.h"

#include <canberra.h>

namespace platform {

namespace {

int played = 0;
QString last;

// One context for the process, opened on first use; none when the sound
// system cannot be reached.
ca_context *context()
{
    static ca_context *shared = [] {
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context *>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Pemmo", CA_PROP_APPLICATION_ID, "com.vesk.Vesk",
                                nullptr);
        return made;
    }();
    return shared;
}

} // namespace

void playSystemSound(const QString &name)
{
    ++played;
    last = name;
    // The test program counts the sound and plays nothing.
    static const bool silent = processName() == QLatin1String("VeskTests");
    if (silent)
        return;
    if (ca_context *sounds = context())
        ca_context_play(sounds, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr);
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
