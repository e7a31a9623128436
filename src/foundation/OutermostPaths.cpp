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

// The canonical key of `path`: FS::canonicalPath resolves links in the parent
// folder only, so the resolved parent of each distinct folder is computed once
// and shared by every path inside it.
class KeyMaker
{
public:
    QString key(const QString &path)
    {
        const QString n = FS::normalizePath(path);
        if (n == QLatin1String("/"))
            return n;
        const qsizetype slash = n.lastIndexOf(QLatin1Char('/'));
        const QString parent = n.left(slash);
        auto it = m_parents.constFind(parent);
        if (it == m_parents.cend()) {
            // canonicalPath(parent + "/x") is the resolved parent followed by "/x".
            QString resolved = FS::canonicalPath((parent.isEmpty() ? QString() : parent) + QStringLiteral("/x"));
            resolved.chop(1);
            it = m_parents.insert(parent, resolved);
        }
        QString key = *it;
        key += QStringView(n).mid(slash + 1);
        return key;
    }

private:
    QHash<QString, QString> m_parents; // normalised parent → resolved parent ending in "/"
};

} // namespace

QList<qsizetype> outermostPaths(const QStringList &paths)
{
    KeyMaker maker;
    std::vector<QString> keys;
    keys.reserve(size_t(paths.size()));
    for (const QString &path : paths)
        keys.push_back(maker.key(path));

    std::vector<qsizetype> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)].size() < keys[size_t(b)].size(); });

    std::unordered_set<QStringView, ViewHash> kept;
    kept.reserve(keys.size());
    QList<qsizetype> result;
    result.reserve(paths.size());
    for (const qsizetype index : order) {
        const QString &key = keys[size_t(index)];
        QStringView probe(key);
        bool covered = false;
        // The key itself, then each ancestor until the path stops changing.
        for (;;) {
            if (kept.count(probe)) {
                covered = true;
                break;
            }
            const qsizetype slash = probe.lastIndexOf(QLatin1Char('/'));
            if (slash < 0)
                break;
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
