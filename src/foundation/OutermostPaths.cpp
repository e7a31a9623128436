/*
 * Reduces a list of paths to those not covered by another entry, working on canonical keys and
 * returning input indices. Keys are visited from shortest to longest, and each is checked,
 * together with its ancestors, against the set of keys already kept.
 */
#include "foundation/OutermostPaths.h"

#include "foundation/FS.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

struct ViewHash
{
    size_t operator()(QStringView view) const noexcept { return qHash(view); }
};

} // namespace

QList<qsizetype> outermostPaths(const QStringList &paths)
{
    // Each distinct parent folder is resolved once and shared by every path inside it.
    FS::CanonicalCache cache;
    QStringList keys;
    keys.reserve(paths.size());
    for (const QString &path : paths)
        keys.append(cache.canonical(path));
    return outermostKeys(keys);
}

QList<qsizetype> outermostKeys(const QStringList &keys)
{

    std::vector<qsizetype> order(size_t(keys.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    // An ancestor is shorter than anything inside it, so it is already in `kept` when its
    // descendants come up.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[a].size() < keys[b].size(); });

    // Holds views into the strings of `keys`, which must stay unchanged while this set is in use.
    std::unordered_set<QStringView, ViewHash> kept;
    kept.reserve(size_t(keys.size()));
    QList<qsizetype> result;
    result.reserve(keys.size());
    for (const qsizetype index : order) {
        const QString &key = keys[index];
        QStringView probe(key);
        bool covered = false;
        // The key itself, then each ancestor until the path stops changing.
        for (;;) {
            // Whole components are compared: for "/a/b", "/a", "/ab" the visit order is 1, 2, 0;
            // "/ab" is kept, "/a/b" is covered by "/a", and the result is 1, 2.
            if (kept.count(probe)) {
                covered = true;
                break;
            }
            const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
            if (slash < 0)
                break;
            // The parent of "/a" is "/", not an empty view; the parent of "/" is itself, which
            // ends the walk.
            const QStringView parent = slash == 0 ? probe.left(1) : probe.left(slash);
            if (parent == probe || parent.isEmpty())
                break;
            probe = parent;
        }
        if (!covered) {
            kept.insert(QStringView(key));
            result.append(index);
        }
    }
    return result;
}
