/*
 * Checks how a desktop widget's configuration is read from JSON, written back and completed with
 * defaults. The reading tests wrap a fragment of JSON in a one-element list with a fixed id and
 * origin, so each row spells out only the fields it is about. They separate what is stored from
 * what is shown: a missing or unsuitable kind gets a substitute when shown, while a value that
 * cannot be understood makes the whole list unreadable.
 */
#include "widgets/DesktopWidgetConfig.h"
#include "support/Printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The body is inserted as it stands after the origin, so it must be valid JSON members without a
// trailing comma.
QByteArray element(const QString &body)
{
    return QStringLiteral("[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"origin\":[10,20],%1}]")
        .arg(body)
        .toUtf8();
}

DesktopWidgetConfig decodedOne(const QString &body)
{
    const std::optional<QList<DesktopWidgetConfig>> list = DesktopWidgetConfig::decodeList(element(body));
    // A function that returns a value cannot use ASSERT. The failure is recorded and a default
    // configuration returned, so the caller goes on without touching an empty list.
    EXPECT_TRUE(list && list->size() == 1) << body.toStdString();
    return list && !list->isEmpty() ? list->first() : DesktopWidgetConfig{};
}

} // namespace

TEST(DesktopWidgetConfig, ReadsTheStoredFormLeniently)
{
    struct Row
    {
        const char *body;
        WidgetKind shown;
        WidgetStyle style;
        bool kindStored;
    };
    // Without a usable kind the size decides: small shows space, medium performance and large
    // overview. A null kind or null actions count as absent.
    const Row rows[] = {
        {"\"size\":\"small\",\"style\":\"glass\"", WidgetKind::space, WidgetStyle::glass, false},
        {"\"size\":\"medium\",\"style\":\"glass\"", WidgetKind::performance, WidgetStyle::glass, false},
        {"\"size\":\"large\",\"style\":\"tinted\"", WidgetKind::overview, WidgetStyle::tinted, false},
        // Any style but "glass" is tinted.
        {"\"size\":\"small\",\"style\":\"neon\"", WidgetKind::space, WidgetStyle::tinted, false},
        // A stored kind the size does not offer stays stored but is not shown.
        {"\"size\":\"medium\",\"style\":\"glass\",\"kind\":\"pemmo\"", WidgetKind::performance, WidgetStyle::glass,
         true},
        {"\"size\":\"large\",\"style\":\"glass\",\"kind\":null,\"actions\":null", WidgetKind::overview,
         WidgetStyle::glass, false},
        {"\"size\":\"large\",\"style\":\"glass\",\"kind\":\"performance\"", WidgetKind::performance, WidgetStyle::glass,
         true},
    };
    for (const Row &row : rows) {
        const DesktopWidgetConfig config = decodedOne(QString::fromUtf8(row.body));
        EXPECT_EQ(config.effectiveKind(), row.shown) << row.body;
        EXPECT_EQ(config.style, row.style) << row.body;
        // Looks at the stored field itself, since `effectiveKind` hides whether the kind came from
        // the file or from the size.
        EXPECT_EQ(config.kind.has_value(), row.kindStored) << row.body;
        EXPECT_EQ(config.origin, QPointF(10, 20)) << row.body;
    }
}

TEST(DesktopWidgetConfig, OneBadElementMakesTheWholeListUnreadable)
{
    // Unlike the unknown style name "neon", which is read as tinted, a style that is missing or
    // not a string is an error. An unknown size, kind or action is an error too.
    const char *broken[] = {
        "\"size\":\"huge\",\"style\":\"glass\"",
        "\"size\":\"small\",\"style\":\"glass\",\"kind\":\"weather\"",
        "\"size\":\"small\",\"style\":3",
        "\"size\":\"small\"",
        "\"size\":\"small\",\"style\":\"glass\",\"actions\":[\"fly\"]",
    };
    const QByteArray good =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE","size":"small","style":"glass","origin":[0,0]})";
    for (const char *body : broken) {
        QByteArray bytes = element(QString::fromUtf8(body));
        // Position 1 is just after the opening bracket, so the list becomes the good element
        // followed by the broken one. A decoder that skipped bad elements would return one widget
        // here and fail the test.
        bytes.insert(1, good + ",");
        EXPECT_FALSE(DesktopWidgetConfig::decodeList(bytes)) << body;
    }
    EXPECT_FALSE(DesktopWidgetConfig::decodeList("{}"));
    EXPECT_FALSE(DesktopWidgetConfig::decodeList("not json"));
    // An empty array is a readable list with no widgets, which differs from the missing result of
    // the two lines above.
    EXPECT_EQ(DesktopWidgetConfig::decodeList("[]"), QList<DesktopWidgetConfig>{});
}

TEST(DesktopWidgetConfig, WritesOnlyWhatItHasAndReadsItBack)
{
    // The two empty braces are the actions and the kind. The origin has a fraction and a negative
    // part, both exact in binary, so they can be compared without a tolerance.
    DesktopWidgetConfig plain{QUuid::createUuid(), WidgetSize::medium, WidgetStyle::tinted, {180.5, -8}, {}, {}};
    const QJsonObject object = plain.toJson();
    EXPECT_FALSE(object.contains("actions"));
    EXPECT_FALSE(object.contains("kind"));
    // QUuid writes lower-case letters, while the stored form has capitals and no braces.
    EXPECT_EQ(object.value("id").toString(), plain.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(object.value("origin").toArray(), QJsonArray({180.5, -8}));

    DesktopWidgetConfig full = plain;
    full.id = QUuid::createUuid();
    full.actions = QList{NotchAction::darkMode};
    full.kind = WidgetKind::advice;
    // One widget without the optional fields and one with both, so the round trip covers absent
    // and present values in the same list.
    const QList<DesktopWidgetConfig> list{plain, full};
    EXPECT_EQ(DesktopWidgetConfig::decodeList(DesktopWidgetConfig::encodeList(list)), list);
}

TEST(DesktopWidgetConfig, EffectiveActionsFillUpWithCleanAndCheckup)
{
    using NotchAction::Action;
    struct Row
    {
        std::optional<QList<Action>> stored;
        QList<Action> effective;
    };
    // The result has two actions in each row. The stored ones come first, cut after the second,
    // and free places are filled from clean and then checkup. So darkMode alone is joined by
    // clean, and a missing list gives the same as an empty one.
    const Row rows[] = {
        {std::nullopt, {NotchAction::clean, NotchAction::checkup}},
        {QList<Action>{}, {NotchAction::clean, NotchAction::checkup}},
        {QList{NotchAction::darkMode}, {NotchAction::darkMode, NotchAction::clean}},
        {QList{NotchAction::shelf, NotchAction::capture, NotchAction::pomodoro},
         {NotchAction::shelf, NotchAction::capture}},
    };
    for (const Row &row : rows) {
        DesktopWidgetConfig config;
        config.actions = row.stored;
        EXPECT_EQ(config.effectiveActions(), row.effective);
    }
}
