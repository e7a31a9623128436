#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Finds the roots of an installer's file list while the list streams past:
// each line is put behind the install location, its empty pieces dropped, and
// extended piece by piece until it leaves the folders every installer shares;
// that first own folder is a root unless it lies in the system's own places.
// The list is fed in pieces of any size (a line may be cut anywhere), so it
// never has to be held whole. Plain C++: it needs nothing of Qt.
class PackageRootSplitter
{
public:
    // `installLocation` is "/" or an absolute folder ("/Applications");
    // with `collectShared`, the paths below roots under /usr/local or /opt
    // are kept too (see shared()).
    explicit PackageRootSplitter(std::string_view installLocation, bool collectShared = false);

    // The next piece of the "\n"-separated list (UTF-8).
    void feed(std::string_view piece);
    // The end of the list: a last line without "\n" counts too.
    void finish();

    // Roots relative to "/", ascending.
    const std::set<std::string> &roots() const { return m_roots; }
    // Relative paths below the shared-place roots, when collected.
    const std::set<std::string> &shared() const { return m_shared; }

    // Relative paths that are the system's own; nothing at or below them is a root.
    static std::span<const std::string_view> systemPrefixes();

private:
    void line(std::string_view line);

    std::string m_prefix; // the install location, relative, with a trailing "/" unless empty
    bool m_collectShared = false;
    std::string m_pending; // a line cut at the end of the last piece
    std::string m_path;
    std::string m_norm;
    std::vector<size_t> m_ends;
    std::string m_lastCandidate;
    bool m_haveLast = false;
    bool m_lastShared = false;
    std::set<std::string> m_roots;
    std::set<std::string> m_shared;
};
