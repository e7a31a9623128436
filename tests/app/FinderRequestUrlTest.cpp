// The menu program's request URLs read back by the application's router:
// every value comes back exactly as it was sent.
#include "app/FinderRequest.h"
#include "app/UrlRouter.h"
#include "finder-extension/FinderSync.h"
#include "foundation/CommandRegistry.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

TEST(FinderRequestUrl, ValuesReadBackExactly)
{
    // Each path holds characters that mean something in a URL. The last would come back as "100A
    // done?" if its '%' were sent raw, since %41 decodes to 'A'; it has to travel as %25.
    const QStringList dirs = {
        QStringLiteral("/Users/me/R&D + Tests"),  QStringLiteral("/Users/me/项目 #1"),
        QStringLiteral("/Users/me/a=b"),          QStringLiteral("/"),
        QStringLiteral("/Users/me/100%41 done?"),
    };
    for (const QString &dir : dirs) {
        SCOPED_TRACE(dir.toStdString());
        const std::optional<QUrl> url = FinderSync::requestURL(
            QStringLiteral("newfile"), {{QStringLiteral("type"), QStringLiteral("md")}, {QStringLiteral("dir"), dir}});
        // An ASSERT, because the URL is dereferenced on the next line.
        ASSERT_TRUE(url.has_value());
        const QString text = QString::fromLatin1(url->toEncoded());
        EXPECT_TRUE(text.startsWith(QLatin1String("vesk://finder/newfile?"))) << text.toStdString();
        // Nothing the receiver splits on or reads as a space stands raw.
        const QString query = text.mid(text.indexOf(QLatin1Char('?')) + 1);
        EXPECT_FALSE(query.contains(QLatin1Char('+')) || query.contains(QLatin1Char('#'))
                     || query.contains(QLatin1Char(' ')))
            << text.toStdString();
        // The encoded text goes through the application's own parser, so the two sides are tested
        // against each other and not against a fixed string; a change to the encoding on one side
        // alone fails here.
        const UrlRouter::Parts parts = UrlRouter::parse(text);
        EXPECT_EQ(parts.scheme, QStringLiteral("vesk"));
        EXPECT_EQ(parts.host, QStringLiteral("finder"));
        EXPECT_EQ(parts.lastPathComponent, QStringLiteral("newfile"));
        EXPECT_EQ(FinderRequest::queryValue(QStringLiteral("dir"), parts.queryItems), dir);
        EXPECT_EQ(FinderRequest::queryValue(QStringLiteral("type"), parts.queryItems), QStringLiteral("md"));
    }
}

TEST(FinderRequestUrl, HiddenWithOrWithoutAnEmptyQuery)
{
    const std::optional<QUrl> url = FinderSync::requestURL(QStringLiteral("hidden"), {});
    ASSERT_TRUE(url.has_value());
    const QString sent = QString::fromLatin1(url->toEncoded());
    EXPECT_EQ(sent, QStringLiteral("vesk://finder/hidden"));
    // The menu program sends no '?' when there are no values, but a bare '?' must work the same.
    for (const QString &text : {sent, sent + QLatin1Char('?')}) {
        SCOPED_TRACE(text.toStdString());
        // The registry and the counter are new for each form, so a count of 1 means that this form
        // toggled exactly once; a second toggle would undo the first.
        CommandRegistry commands;
        int toggles = 0;
        commands.add({QStringLiteral("t.hiddenFiles"), QString(), QString(), QString(), std::nullopt,
                      [&toggles](const QVariant &) { ++toggles; }});
        FinderRequest::handle(text, commands, {});
        EXPECT_EQ(toggles, 1);
    }
}

} // namespace
