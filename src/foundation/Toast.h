#pragma once

#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

// The one feedback channel of all features: a short message shown over the
// main window, as clean-up feedback or as a peek in the notch. Two messages
// with equal texts are still different messages (`id` is new for each).
// A message keeps the facts it reports and makes its texts when it is shown
// (`compose`), so a language switch redraws it in the new language.
struct Toast
{
    // Title and detail, made from the facts the function holds, in the
    // language of the moment.
    using Texts = std::function<std::pair<QString, QString>()>;

    QUuid id = QUuid::createUuid();
    QString title;  // as made last (`shownTitle` makes it afresh)
    QString detail; // may hold one line break
    QString symbol;
    std::optional<QUuid> recordID; // the clean record it reports: offers undo or purge
    bool inTrash = false;          // the removed items still take space in the Trash
    Texts texts;                   // none: `title` and `detail` are shown as they are

    // Sets the function that makes the texts, and makes them now.
    void compose(Texts make)
    {
        texts = std::move(make);
        std::tie(title, detail) = texts();
    }
    // The texts in the language of the moment.
    std::pair<QString, QString> shownTexts() const { return texts ? texts() : std::pair{title, detail}; }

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

    // The form views read: ids as text without braces, recordID "" when none,
    // texts in the language of the moment.
    QVariantMap toVariant() const
    {
        const auto [shownTitle, shownDetail] = shownTexts();
        return {
            {QStringLiteral("id"), id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), shownTitle},
            {QStringLiteral("detail"), shownDetail},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("recordID"), recordID ? recordID->toString(QUuid::WithoutBraces) : QString()},
            {QStringLiteral("inTrash"), inTrash},
        };
    }
};
