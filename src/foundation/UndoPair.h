#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Where a trashed item was and where it now lies in the Trash.
struct UndoPair
{
    QString original; // absolute path where the item was
    QString trashed;  // absolute path inside the Trash

    // {"original": ..., "trashed": ...}
    QJsonObject toJson() const;
    // None unless both keys hold text; other keys are ignored.
    static std::optional<UndoPair> fromJson(const QJsonObject &object);

    friend bool operator==(const UndoPair &a, const UndoPair &b)
    {
        return a.original == b.original && a.trashed == b.trashed;
    }
    friend bool operator!=(const UndoPair &a, const UndoPair &b) { return !(a == b); }
};

size_t qHash(const UndoPair &pair, size_t seed = 0) noexcept;
