// The clipboard history on a private X server: copies made by other programs
// (xclip, a Qt program marking its copy as a password) and the paste back
// into another program's window. The programs are this test executable run
// again in one of the roles below (CLIPBOARD_ROLE), on the server's display.
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "platform/clipboard/Pasteboard.h"
#include "tools/ClipboardHistory.h"
#include "tools/ClipboardPanelModel.h"
#include "tools/FloatingPanelController.h"
#include "tools/ToolsSettings.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString role()
{
    return qEnvironmentVariable("CLIPBOARD_ROLE");
}

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// One program of a run: this executable in `role`, on `display`.
class Role
{
public:
    Role(const QString &display, const QString &name, const QString &folder = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("CLIPBOARD_ROLE"), name);
        env.insert(QStringLiteral("CLIPBOARD_FOLDER"), folder);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=ClipboardRoles.Play")});
    }
    ~Role()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // The next line of the program that starts with `prefix` (the rest of it);
    // none when the program ends first or stays silent for a long time.
    std::optional<QString> waitFor(const QString &prefix)
    {
        while (true) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                if (line.startsWith(prefix))
                    return line.mid(prefix.size());
            }
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(60000))
                return std::nullopt;
        }
    }

private:
    QProcess m_process;
};

class PrivateServer
{
public:
    PrivateServer()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xclip").isEmpty())
            return;
        m_server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        if (m_server.waitForReadyRead(10000))
            m_display = ":" + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~PrivateServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// The recorder: a history that records, then says what the next copy gave.
void recordNextCopy()
{
    ToolsSettings::clipboardEnabled.set(true);
    ClipboardHistory history(qEnvironmentVariable("CLIPBOARD_FOLDER"));
    history.start();
    platform::Pasteboard &pasteboard = platform::Pasteboard::shared();
    const qint64 before = pasteboard.changeCount();
    say(QStringLiteral("ready"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard.changeCount() != before; }, 60000));
    history.tick();
    say(QStringLiteral("entries %1 %2")
            .arg(history.count())
            .arg(history.count() > 0 ? history.items().first().text.value_or(QString()) : QString()));
}

// A Qt program copying a password, marked as password managers mark it.
void copySecret()
{
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("hunter2"));
    mime->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(mime);
    say(QStringLiteral("copied"));
    QTest::qWait(600000);
}

// Another program's window with a text field that says what it holds.
void showTarget()
{
    QQuickView view;
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nTextEdit { font.pixelSize: 20 }", QUrl());
    auto *edit = qobject_cast<QQuickItem *>(component.create());
    ASSERT_NE(edit, nullptr) << component.errorString().toStdString();
    view.setContent(QUrl(), &component, edit);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(300, 100);
    view.setPosition(0, 0);
    view.show();
    view.requestActivate();
    edit->setFocus(true);
    QObject::connect(edit, SIGNAL(textChanged()), &view, SLOT(update()));
    QObject::connect(&view, &QQuickView::afterRendering, &view, [edit] {
        static QString last;
        const QString text = edit->property("text").toString();
        if (text != last)
            say(QStringLiteral("text ") + (last = text));
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 60000));
    say(QStringLiteral("shown"));
    QTest::qWait(600000);
}

// The history with one entry opens its panel over the target and pastes it
// with Return, or copies it only.
void pasteFromPanel(bool copyOnly)
{
    ToolsSettings::clipboardEnabled.set(true);
    ToolsSettings::clipboardAutoPaste.set(true);
    ClipboardHistory history(qEnvironmentVariable("CLIPBOARD_FOLDER"));
    ClipItem item;
    item.text = QStringLiteral("pasted by the panel");
    item.digest = ClipItem::digestOf(item.text->toUtf8());
    item.date = Clock::shared().now();
    history.insert(item);
    history.togglePanel();
    QQuickWindow *panel = history.panel().window();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel, 60000));
    if (copyOnly)
        history.panel().content()->copyOnly(0);
    else
        QTest::keyClick(panel, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history.panel().pastePending(); }, 60000));
    say(QStringLiteral("done"));
    // The clipboard is served from here while the target reads it.
    QTest::qWait(600000);
}

} // namespace

TEST(ClipboardRoles, Play)
{
    const QString name = role();
    if (name.isEmpty())
        GTEST_SKIP() << "a role of the desktop test, run by it";
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    if (name == QLatin1String("record"))
        recordNextCopy();
    else if (name == QLatin1String("secret"))
        copySecret();
    else if (name == QLatin1String("target"))
        showTarget();
    else
        pasteFromPanel(name == QLatin1String("copyOnly"));
}

class ClipboardDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            GTEST_SKIP() << "Xvfb or xclip is not installed, or the server did not start";
    }
    QString folder() const { return scratch.path() + QStringLiteral("/Clipboard"); }

    PrivateServer server;
    QTemporaryDir scratch;
};

TEST_F(ClipboardDesktopTest, CopiesOfOtherProgramsAreRecordedUnlessMarkedSecret)
{
    {
        Role recorder(server.display(), QStringLiteral("record"), folder());
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("ready")));
        QProcess xclip;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        xclip.setProcessEnvironment(env);
        // xclip stays in the background serving its copy.
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
        xclip.start(QStringLiteral("sh"), {"-c", "printf 'copied with xclip' | xclip -selection clipboard -i"});
        ASSERT_TRUE(xclip.waitForFinished(60000));
        EXPECT_EQ(recorder.waitFor(QStringLiteral("entries ")), QStringLiteral("1 copied with xclip"));
    }
    Role recorder(server.display(), QStringLiteral("record"), folder() + QStringLiteral("2"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("ready")));
    Role secret(server.display(), QStringLiteral("secret"));
    ASSERT_TRUE(secret.waitFor(QStringLiteral("copied")));
    EXPECT_EQ(recorder.waitFor(QStringLiteral("entries ")), QStringLiteral("0 "));
}

TEST_F(ClipboardDesktopTest, ReturnPastesIntoTheWindowUsedBeforeAndCopyOnlyDoesNot)
{
    struct Case
    {
        const char *role;
        QString typedAfter;
        QString expected;
    };
    const Case cases[] = {
        {"paste", {}, QStringLiteral("pasted by the panel")},
        {"copyOnly", QStringLiteral("x"), QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        Role target(server.display(), QStringLiteral("target"));
        ASSERT_TRUE(target.waitFor(QStringLiteral("shown"))) << c.role;
        Role panel(server.display(), QString::fromLatin1(c.role), folder() + QString::fromLatin1(c.role));
        ASSERT_TRUE(panel.waitFor(QStringLiteral("done"))) << c.role;
        if (!c.typedAfter.isEmpty()) {
            // Keys typed now reach the target, which has the focus back and
            // holds only them.
            QProcess xdotool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), server.display());
            xdotool.setProcessEnvironment(env);
            xdotool.start(QStringLiteral("xdotool"), {"type", c.typedAfter});
            ASSERT_TRUE(xdotool.waitForFinished(60000));
        }
        std::optional<QString> text;
        do
            text = target.waitFor(QStringLiteral("text "));
        while (text && text->isEmpty());
        EXPECT_EQ(text, c.expected) << c.role;
    }
}
