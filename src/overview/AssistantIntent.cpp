/*
 * Turns text into intents in two ways: match searches a user's question for keywords, and parse
 * looks for an intent's raw name among the words of a model's reply. Both lower-case their input,
 * so the keywords have to be written in lower case. The integer values of the enum tie the name
 * table and the case list together, and both lookups by name go through those two. The tables are
 * built on first use and kept.
 */
#include "overview/AssistantIntent.h"

#include <QHash>
#include <initializer_list>

namespace AssistantIntents {

namespace {

using I = AssistantIntent;

QStringList utf8(std::initializer_list<const char *> words)
{
    QStringList list;
    list.reserve(qsizetype(words.size()));
    for (const char *word : words)
        list << QString::fromUtf8(word);
    return list;
}

} // namespace

// The intent's integer value is the index, so the names must stand in the order of the enum. A
// value outside the list gives an empty string.
QString rawValue(AssistantIntent intent)
{
    static const QStringList names{
        "freeUp",     "openFix", "todo",     "journal",   "slow",    "space",    "diskHealth",
        "systemData", "battery", "chat",     "uninstall", "startup", "security", "permissions",
        "desktop",    "photos",  "icloud",   "drive",     "network", "update",   "clipboard",
        "report",     "help",    "greeting", "unknown",
    };
    return names.value(int(intent));
}

// Counts from 0 up to unknown, so the enum has to run without gaps and keep unknown last; an
// intent placed after it would be missing from every lookup by name.
const QList<AssistantIntent> &allCases()
{
    static const QList<AssistantIntent> cases = [] {
        QList<AssistantIntent> list;
        for (int i = 0; i <= int(I::unknown); ++i)
            list << AssistantIntent(i);
        return list;
    }();
    return cases;
}

// Compares case exactly: "freeup" gives none here, though parse accepts it.
std::optional<AssistantIntent> fromRawValue(const QString &raw)
{
    for (AssistantIntent intent : allCases())
        if (rawValue(intent) == raw)
            return intent;
    return std::nullopt;
}

const QList<KeywordRule> &keywordRules()
{
    // The order of the rules matters, because match takes the first that fits. Narrow phrases
    // stand before the broad words they contain: "硬盘寿命" reaches diskHealth before space can claim
    // it by "硬盘", and "帮我清理" is freeUp although space lists "清理". "内存不足" likewise goes to space,
    // ahead of the plain "内存" under slow. Moving a rule can change the answer for questions that
    // fit several.
    static const QList<KeywordRule> rules{
        {I::freeUp, utf8({"腾出", "腾点", "腾些", "腾一点", "清出", "帮我清理", "一键清理", "释放空间", "释放点空间",
                          "free up", "make room"})},
        {I::openFix, utf8({"已损坏", "无法打开", "软件打不开", "app打不开", "app 打不开", "应用打不开", "文件打不开",
                           "无法验证开发者", "移到废纸篓", "解压", "乱码", "解不开", "压缩包", "damaged",
                           "can't be opened", "won't open", "unidentified developer", "unzip", "extract"})},
        {I::journal, utf8({"做过", "做了什么", "做了哪些", "删了什么", "删了哪些", "撤回", "撤销", "放回", "记录",
                           "what did you", "undo"})},
        {I::todo, utf8({"待办", "该做什么", "要做什么", "要处理", "需要处理", "有什么问题", "有啥问题", "to do", "todo",
                        "what should i"})},
        {I::report, utf8({"周报", "报告", "总结", "这周", "本周", "年度", "report", "summary"})},
        {I::icloud, utf8({"icloud", "云盘", "云端", "云上"})},
        {I::systemData, utf8({"系统数据", "system data", "其他宗卷", "灰色"})},
        {I::permissions,
         utf8({"权限", "辅助功能", "摄像头", "麦克风", "偷看", "监听", "permission", "camera", "microphone"})},
        {I::photos, utf8({"照片", "相册", "截图", "录屏", "视频", "表情包", "photo", "screenshot", "video"})},
        {I::desktop, utf8({"桌面", "desktop", "乱"})},
        {I::startup, utf8({"开机", "启动慢", "自启", "自动启动", "登录项", "login item", "startup", "boot"})},
        {I::battery, utf8({"电池", "续航", "掉电", "耗电", "充电", "电量", "battery", "charge"})},
        {I::chat, utf8({"微信", "qq", "钉钉", "飞书", "企业微信", "聊天", "wechat", "chat"})},
        {I::uninstall, utf8({"卸载", "删除软件", "删软件", "删 app", "删app", "残留", "安装包", "驱动", "uninstall",
                             "remove app", "leftover"})},
        {I::security, utf8({"病毒", "中毒", "安全", "木马", "广告", "弹窗", "插件", "扩展", "virus", "malware",
                            "security", "popup", "adware"})},
        {I::drive, utf8({"推出", "推不出", "弹不出", "拔不了", "不能拔", "u盘", "u 盘", "移动硬盘", "外接硬盘",
                         "外接盘", "外接磁盘", "外置硬盘", "sd 卡", "sd卡", "eject", "usb"})},
        {I::network, utf8({"网速", "网络", "wifi", "wi-fi", "上不了网", "断网", "dns", "network", "internet"})},
        {I::diskHealth, utf8({"硬盘健康", "硬盘寿命", "硬盘还能", "硬盘坏", "硬盘快坏", "硬盘测速", "读写速度", "ssd",
                              "寿命", "坏道", "disk health", "drive health"})},
        {I::update, utf8({"更新", "升级", "update", "upgrade"})},
        {I::clipboard, utf8({"剪贴板", "复制", "粘贴", "clipboard", "copy", "paste"})},
        {I::space, utf8({"空间", "存储", "储存", "磁盘", "硬盘", "满了", "不够", "内存不足", "清理", "垃圾", "缓存",
                         "storage", "disk", "space", "full", "clean", "junk"})},
        {I::slow, utf8({"慢", "卡", "风扇", "发热", "烫", "热", "转圈", "彩虹", "死机", "无响应", "cpu", "内存", "slow",
                        "lag", "fan", "hot", "freeze", "memory"})},
        {I::help, utf8({"能做什么", "帮我做什么", "能帮我做", "都能做", "你会干嘛", "会做什么", "会什么", "能干什么",
                        "怎么用", "怎么使用", "功能", "帮助", "教程", "what can you", "help", "how to use"})},
        {I::greeting, utf8({"你好", "嗨", "在吗", "hello", "hi", "hey", "你是谁", "谢谢", "thanks"})},
    };
    return rules;
}

AssistantIntent match(const QString &text)
{
    // Only the ends are trimmed. A space inside the text counts, so the table lists some phrases
    // both ways, such as "u盘" and "u 盘".
    const QString prepared = text.toLower().trimmed();
    if (prepared.isEmpty())
        return I::unknown;
    for (const KeywordRule &rule : keywordRules())
        for (const QString &keyword : rule.keywords)
            if (prepared.contains(keyword))
                return rule.intent;
    return I::unknown;
}

// Splits the reply into runs of letters and returns the first run that names an intent, so "Label:
// diskHealth." gives "label", which fits nothing, and then "diskhealth". Digits, underscores and
// punctuation separate words, which makes "free_up" two words and no match. Chinese characters
// count as letters, so a label written directly against them isn't found.
std::optional<AssistantIntent> parse(const QString &output)
{
    const QString lowered = output.toLower();
    QStringList words;
    QString word;
    // Goes by code point, because a letter stored as a surrogate pair would otherwise be seen as
    // two halves, neither of them a letter.
    for (const char32_t c : lowered.toUcs4()) {
        if (QChar::isLetter(c)) {
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    // A reply that ends in a letter has no separator after it to store the last word.
    if (!word.isEmpty())
        words << word;
    for (const QString &w : words) {
        for (AssistantIntent intent : allCases()) {
            // The words are already in lower case while raw names such as "systemData" aren't, so
            // the name is lowered too.
            if (rawValue(intent).toLower() != w)
                continue;
            // Leaves only the inner loop, so a later word can still decide: "unknown, maybe
            // battery" gives battery, and "unknown" alone gives none.
            if (intent == I::unknown)
                break;
            return intent;
        }
    }
    return std::nullopt;
}

} // namespace AssistantIntents
