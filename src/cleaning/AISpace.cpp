/*
 * Holds a table of AI and coding tools and derives from it the cache folders that can be offered
 * for cleaning. cacheFolders() walks the table, passes over tools that are running, gathers the
 * existing folders under Application Support and Caches, and finally filters them through the
 * deletion rules. The table and the folder names are built on first use and then stay unchanged,
 * so callers may hold the returned references.
 */
#include "cleaning/AISpace.h"

#include "foundation/DeletionProtection.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/RunningApps.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace AISpace {

namespace {

// The rows are filled by position, in the field order of Tool. The runtime list comes before the
// symbol and homeRuntime after it; both have the same type, so an entry put in the wrong one still
// compiles but is taken relative to the support folder instead of the home folder, or the reverse.
QList<Tool> buildCatalogue()
{
    const QString code = QStringLiteral("chevron.left.forwardslash.chevron.right");
    const QString sparkles = QStringLiteral("sparkles");
    const QString cpu = QStringLiteral("cpu");
    const QString settingsNote = Lang::pick("设置、工作区历史和 AI 对话", "Settings, workspace history and AI chats");
    // Keep paths start at the home folder, while supportDirs start inside Application Support,
    // hence this prefix. It ends with a slash: with "Cursor/User" it gives "Library/Application
    // Support/Cursor/User".
    const QString as = QStringLiteral("Library/Application Support/");
    return {
        {"claude",
         "Claude",
         {"com.anthropic.claudefordesktop"},
         {"Claude"},
         {"vm_bundles", "claude-code-vm"},
         sparkles,
         {},
         {{".claude", Lang::pick("Claude Code 的会话记录、记忆（CLAUDE.md）、设置和插件",
                                 "Claude Code sessions, memory (CLAUDE.md), settings, plugins")},
          {as + "Claude/claude-code", Lang::pick("Claude 自带的 Claude Code 程序", "Claude Code bundled with Claude")},
          {as + "Claude/claude-code-sessions", Lang::pick("Claude Code 会话", "Claude Code sessions")},
          {as + "Claude/local-agent-mode-sessions",
           Lang::pick("Agent 模式的会话和工作成果", "Agent mode sessions and work")},
          {as + "Claude/Claude Extensions", Lang::pick("已安装的扩展", "Installed extensions")}}},
        {"codex",
         "Codex",
         {"com.openai.codex"},
         {"Codex"},
         {},
         code,
         {".cache/codex-runtimes/codex-primary-runtime"},
         {{".codex", Lang::pick("Codex 的会话记录、记忆（AGENTS.md）、配置和登录信息",
                                "Codex sessions, memory (AGENTS.md), config and login")}}},
        {"chatgpt", "ChatGPT", {"com.openai.chat"}, {"ChatGPT", "com.openai.chat"}, {}, sparkles, {}, {}},
        {"doubao",
         Lang::pick("豆包", "Doubao"),
         {"com.bot.pc.doubao", "com.bytedance.doubao"},
         {"Doubao", "doubao"},
         {},
         sparkles,
         {},
         {}},
        {"kimi", "Kimi", {"com.moonshot.kimichat", "com.moonshot.kimi"}, {"Kimi", "kimi"}, {}, sparkles, {}, {}},
        {"deepseek", "DeepSeek", {"com.deepseek.chat"}, {"DeepSeek"}, {}, sparkles, {}, {}},
        {"tongyi",
         Lang::pick("通义", "Tongyi"),
         {"com.alibaba.tongyi", "com.aliyun.tongyi"},
         {"Tongyi", "tongyi", "Qwen"},
         {},
         sparkles,
         {},
         {}},
        {"yuanbao",
         Lang::pick("元宝", "Yuanbao"),
         {"com.tencent.yuanbao"},
         {"Yuanbao", "yuanbao", "com.tencent.yuanbao"},
         {},
         sparkles,
         {},
         {}},
        {"cursor",
         "Cursor",
         {"com.todesktop.230313mzl4w4u92"},
         {"Cursor"},
         {},
         code,
         {},
         {{as + "Cursor/User", settingsNote},
          {".cursor", Lang::pick("Cursor 的扩展和 AI 规则", "Cursor extensions and AI rules")}}},
        {"trae",
         "Trae",
         {"com.trae.app", "cn.trae.app"},
         {"Trae", "Trae CN"},
         {},
         code,
         {},
         {{as + "Trae/User", settingsNote}, {".trae", Lang::pick("Trae 的配置", "Trae config")}}},
        {"windsurf",
         "Windsurf",
         {"com.exafunction.windsurf"},
         {"Windsurf"},
         {},
         code,
         {},
         {{as + "Windsurf/User", settingsNote},
          {".codeium", Lang::pick("Codeium / Windsurf 的配置", "Codeium / Windsurf config")}}},
        {"vscode",
         "VS Code",
         {"com.microsoft.VSCode"},
         {"Code"},
         {},
         code,
         {},
         {{as + "Code/User", settingsNote}, {".vscode", Lang::pick("VS Code 的扩展", "VS Code extensions")}}},
        {"lmstudio", "LM Studio", {"ai.elementlabs.lmstudio"}, {"LM Studio"}, {}, cpu, {}, {}},
        {"ollama", "Ollama", {"com.electron.ollama", "com.ollama.ollama"}, {"Ollama"}, {}, cpu, {}, {}},
    };
}

} // namespace

// Names and notes are picked in a language while the table is built, so a later change of language
// doesn't alter them in this process.
const QList<Tool> &catalogue()
{
    static const QList<Tool> tools = buildCatalogue();
    return tools;
}

const QStringList &cacheFolderNames()
{
    static const QStringList names = {"Cache",
                                      "Code Cache",
                                      "GPUCache",
                                      "DawnCache",
                                      "DawnGraphiteCache",
                                      "DawnWebGPUCache",
                                      "GraphiteDawnCache",
                                      "GrShaderCache",
                                      "ShaderCache",
                                      "Crashpad",
                                      "logs",
                                      "CachedData",
                                      "CachedExtensionVSIXs",
                                      "CachedProfilesData",
                                      "Service Worker/ScriptCache"};
    return names;
}

// The mode is looked at only when stat() succeeded, because st is unset otherwise. A missing path,
// an empty one, a link without a target or a plain file gives false.
bool dirExists(const QString &path)
{
    struct stat st;
    return ::stat(path.toUtf8().constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QSet<QString> allBundleIDs()
{
    QSet<QString> ids;
    for (const Tool &tool : catalogue())
        for (const QString &id : tool.bundleIDs)
            ids.insert(id);
    return ids;
}

// Reads only the identifiers and support folders of each tool; its runtime folders and the user
// data listed in keep play no part here. Paths come in table order, and the final filter preserves
// that order.
QStringList cacheFolders()
{
    QStringList collected;
    for (const Tool &tool : catalogue()) {
        bool running = false;
        // The assignment inside the condition is intended: it stores the answer and ends the
        // search at the first hit. One running identifier passes over the whole tool, because the
        // table doesn't tell which identifier uses which folder; with either of Trae's two open,
        // both its support folders are left alone.
        for (const QString &id : tool.bundleIDs)
            if ((running = RunningApps::isRunning(id)))
                break;
        if (running)
            continue; // its caches are in use
        for (const QString &dir : tool.supportDirs) {
            const QString support = FS::userLibrary(QStringLiteral("Application Support/") + dir);
            if (!dirExists(support))
                continue;
            // Names are joined to the support folder as they are, without a search at deeper
            // levels. "Service Worker/ScriptCache" holds a slash, so only that subfolder is taken
            // and the rest of "Service Worker" stays out.
            for (const QString &name : cacheFolderNames()) {
                const QString path = support + QLatin1Char('/') + name;
                if (QFileInfo::exists(path))
                    collected << path;
            }
        }
        // Independent of the support folders: a tool that has none on this machine can still add
        // its Caches folders.
        for (const QString &id : tool.bundleIDs) {
            const QString path = FS::userLibrary(QStringLiteral("Caches/") + id);
            if (QFileInfo::exists(path))
                collected << path;
        }
    }
    // The user's exclusions are fetched once and used for all paths, so the whole list is judged
    // by the same set.
    const QStringList exclusions = DeletionEngine::userExclusions();
    QStringList kept;
    for (const QString &path : collected)
        if (!DeletionEngine::isProtected(path, exclusions))
            kept << path;
    return kept;
}

} // namespace AISpace
