#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Asks the user where to save a file: a save panel with a proposed name that
// offers one file type. Here the desktop's file chooser portal
// (org.freedesktop.portal.FileChooser SaveFile) on the session bus; the
// answer comes back later on the calling thread: the chosen path, or none
// when the user cancelled, or none and `unavailable` when no chooser could
// be asked (no session bus, no portal): the caller then says nothing was
// saved. Tests install their own.
class SaveFilePanel
{
public:
    struct Request
    {
        QString title;
        QString proposedName;
        QString typeName; // "PNG image"
        QString pattern;  // "*.png"
    };
    using Answer = std::function<void(const std::optional<QString> &path, bool unavailable)>;

    virtual ~SaveFilePanel() = default;
    virtual void ask(const Request &request, Answer answer) const;

    static const SaveFilePanel &shared();
    // Takes no ownership; nullptr returns to the desktop's chooser.
    static void install(const SaveFilePanel *panel);
};

} // namespace platform
