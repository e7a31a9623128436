#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Where a trashed item was and where it now lies in the Trash.
struct UndoPair
{
    QString original; // absolute path where the item was
    QString trashed;  // absolute path inside the Trash
    // "<device>:<inode>" of the entry in the Trash right after the move; empty
    // when not known (records written before it was kept). Undo and purge act
    // only on the very entry that was moved there.
    QString identity = {};

    // {"original": ..., "trashed": ...}, plus "identity" when known
    QJsonObject toJson() const;
    // None unless both places hold text; an "identity" of another type is
    // ignored, and so are other keys.
    static std::optional<UndoPair> fromJson(const QJsonObject &object);

    // The same move: the two places (the identity only describes it).
    friend bool operator==(const UndoPair &a, const UndoPair &b)
    {
        return a.original == b.original && a.trashed == b.trashed;
    }
    friend bool operator!=(const UndoPair &a, const UndoPair &b) { return !(a == b); }
};

size_t qHash(const UndoPair &pair, size_t seed = 0) noexcept;
