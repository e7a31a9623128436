/*
 * Checks when prefersSoftwareRenderer asks for software rendering, given a folder of device nodes
 * and three environment variables. Each case gets its own folder, with or without a render node,
 * and at most one variable set. The fixture clears the variables first and restores them
 * afterwards, so the session's own settings do not sway the results.
 */
#include "platform/desktop/SceneRenderer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kVariables[] = {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "LIBGL_ALWAYS_SOFTWARE"};

// Each case runs with the renderer variables as it sets them; the process's
// own values come back afterwards.
class SceneRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_devices.isValid());
        for (const char *name : kVariables) {
            // Saved before it is cleared; the flag tells an unset variable from an empty one,
            // which TearDown must restore differently.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const Saved &saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    struct Saved
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
    QTemporaryDir m_devices;
};

TEST_F(SceneRendererTest, SoftwareOnlyWithoutARenderNodeOrWhenMesaIsToldSo)
{
    struct Case
    {
        const char *what;
        bool renderNode;
        const char *variable;
        const char *value;
        bool software;
    };
    // A missing node means software unless a backend or graphics API was chosen; with a node,
    // LIBGL_ALWAYS_SOFTWARE set to "1" means software but "0" does not.
    const Case cases[] = {
        {"no render node", false, nullptr, nullptr, true},
        {"a render node", true, nullptr, nullptr, false},
        {"render node, Mesa forced to software", true, "LIBGL_ALWAYS_SOFTWARE", "1", true},
        {"render node, Mesa software switched off", true, "LIBGL_ALWAYS_SOFTWARE", "0", false},
        {"no render node, the user chose a backend", false, "QT_QUICK_BACKEND", "rhi", false},
        {"no render node, the user chose a graphics API", false, "QSG_RHI_BACKEND", "opengl", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The descriptions differ, so no case finds a node left by an earlier one.
        const QString folder = m_devices.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.renderNode) {
            // A plain empty file stands for the device, so the answer cannot depend on opening a
            // real one.
            QFile node(folder + QStringLiteral("/renderD128"));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        // Drops the variable the previous case set.
        for (const char *name : kVariables)
            qunsetenv(name);
        if (c.variable)
            qputenv(c.variable, c.value);
        EXPECT_EQ(platform::prefersSoftwareRenderer(folder), c.software);
    }
}

} // namespace
