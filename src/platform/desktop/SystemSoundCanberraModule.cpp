// The sound theme's player (libcanberra), built as the module
// "vesk_canberra" that SystemSound loads at the first sound: the player and
// the audio libraries it links are not loaded at start.
#include <QtGlobal>
#include <canberra.h>

namespace {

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

// Plays the theme's event `name` (UTF-8) once, without waiting for it.
extern "C" Q_DECL_EXPORT void vesk_canberra_play(const char *name)
{
    if (ca_context *sounds = context())
        ca_context_play(sounds, 0, CA_PROP_EVENT_ID, name, nullptr);
}
