#pragma once

#include <QString>

// What the button of a finding does, shared by the pages that explain a
// finding and offer one step for it: open a page of the window, open an
// address (a settings pane or a web link), show a file in the file manager,
// hand an application to the uninstaller, or offer to free resources.
namespace HelperFinding {

struct Action
{
    enum class Kind { page, url, reveal, uninstall, release };
    Kind kind = Kind::page;
    // The page identifier, the address text, or the path; empty for release.
    QString target;

    static Action page(const QString &page) { return {Kind::page, page}; }
    static Action url(const QString &address) { return {Kind::url, address}; }
    static Action reveal(const QString &path) { return {Kind::reveal, path}; }

    bool operator==(const Action &other) const = default;
};

} // namespace HelperFinding

// Opens an address text with the desktop's handlers when it forms a URL with
// a scheme; otherwise does nothing. False when nothing was opened.
bool openURLString(const QString &text);
