#include "app/AppEngine.h"
#include "support/QmlWarnings.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

TEST(MainWindowTest, OpensWithoutQmlWarnings)
{
    QmlWarnings warnings;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(AppEngine::loadRoot(engine));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("main"));
    EXPECT_EQ(window->width(), 1160);
    EXPECT_EQ(window->height(), 760);
    EXPECT_EQ(window->minimumWidth(), 940);
    EXPECT_EQ(window->minimumHeight(), 600);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
