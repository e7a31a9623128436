#pragma once

#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <optional>

// The one feedback channel of all features: a short message shown over the
// main window, as clean-up feedback or as a peek in the notch. Two messages
// with equal texts are still different messages (`id` is new for each).
struct Toast
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString detail; // may hold one line break
    QString symbol;
    std::optional<QUuid> recordID; // the clean record it reports: offers undo or purge
    bool inTrash = false;          // the removed items still take space in the Trash

    friend bool operator==(const Toast &a, const Toast &b)
    {
        return a.id == b.id && a.title == b.title && a.detail == b.detail && a.symbol == b.symbol
               && a.recordID == b.recordID && a.inTrash == b.inTrash;
    }
    friend bool operator!=(const Toast &a, const Toast &b) { return !(a == b); }

    // Whether a change from `a` to `b` is worth announcing.
    static bool differs(const std::optional<Toast> &a, const std::optional<Toast> &b)
    {
        if (!a && !b)
            return false;
        if (!a || !b)
            return true;
        return *a != *b;
    }

    // The form views read: ids as text without braces, recordID "" when none.
    QVariantMap toVariant() const
    {
        return {
            {QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("recordID"), recordID ? recordID->toString(QUuid::WithoutBraces) : QString()},
            {QStringLiteral("inTrash"), inTrash},
        };
    }
};
