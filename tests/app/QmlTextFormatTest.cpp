// Every text item of the application's views shows its text as written.
// A Qt Quick text left at its default format reads a text that looks like
// markup as markup, and much of what the views show comes from outside: file
// and folder names, programs' and devices' names, tracks, events. A file
// named "<b>x</b> <img src=…>" would show in bold with the named picture
// loaded from disk or the web, taller than its row, or as nothing at all.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The index of the brace that closes the block opened at `open`, passing
// over strings and comments.
qsizetype blockEnd(const QString &s, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'' || c == u'`') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == u'\\')
                    ++i;
        } else if (s.mid(i, 2) == QLatin1String("//")) {
            i = s.indexOf(u'\n', i);
            if (i < 0)
                return s.size();
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            i = s.indexOf(QLatin1String("*/"), i) + 1;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i;
        }
    }
    return s.size();
}

// The block's own lines, its inner objects left out.
QString ownText(const QString &s, qsizetype open, qsizetype end)
{
    QString own;
    int depth = 0;
    for (qsizetype i = open + 1; i < end; ++i) {
        if (s[i] == u'{')
            ++depth;
        else if (s[i] == u'}')
            --depth;
        else if (depth == 0)
            own.append(s[i]);
    }
    return own;
}

// "<file>:<line>" of every Text object in `source` that does not state its
// format once.
QStringList textsWithoutFormat(const QString &file, const QString &source)
{
    static const QRegularExpression text(QStringLiteral(R"((?<![\w.])Text\s*\{)"));
    static const QRegularExpression format(QStringLiteral(R"((^|[\s;{])textFormat\s*:)"));
    QStringList found;
    for (const QRegularExpressionMatch &m : text.globalMatch(source)) {
        const qsizetype lineStart = source.lastIndexOf(u'\n', m.capturedStart()) + 1;
        if (source.mid(lineStart, m.capturedStart() - lineStart).contains(QLatin1String("//")))
            continue;
        const qsizetype open = m.capturedEnd() - 1;
        // Stated once: twice is an error that keeps the whole view from loading.
        const QString own = ownText(source, open, blockEnd(source, open));
        qsizetype formats = 0;
        for (auto it = format.globalMatch(own); it.hasNext(); it.next())
            ++formats;
        if (formats != 1)
            found << file + QLatin1Char(':') + QString::number(source.left(open).count(u'\n') + 1);
    }
    return found;
}

TEST(QmlTextFormat, EveryTextOfTheViewsStatesItsFormatOnce)
{
    // The checker itself, on a small source.
    const QString sample = QStringLiteral("Item {\n"
                                          "    Text { text: \"}\" }\n"
                                          "    Text {\n        textFormat: Text.PlainText\n        Text {}\n    }\n"
                                          "    // Text {\n"
                                          "    Q.Text { }\n"
                                          "    Text { textFormat: Text.PlainText; textFormat: Text.PlainText }\n"
                                          "}\n");
    EXPECT_EQ(textsWithoutFormat(QStringLiteral("s"), sample), QStringList({"s:2", "s:5", "s:9"}));

    QStringList found;
    int files = 0;
    QDirIterator qml(QStringLiteral(":/Vesk"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (qml.hasNext()) {
        QFile file(qml.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        found << textsWithoutFormat(file.fileName(), QString::fromUtf8(file.readAll()));
        ++files;
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
