/*
 * Places a question by keywords first and asks the language model only when they find nothing.
 * route hands such a question to classify, which drops any earlier one, starts the deadline and
 * watches the model's future. Whichever comes first, the answer or the deadline, goes through
 * finish, which clears the state of the question before calling back. The watcher, the deadline
 * and the callback therefore belong to one question at a time.
 */
#include "overview/AssistantClassifier.h"

#include "overview/OverviewSettings.h"
#include "platform/desktop/LanguageModel.h"

#include <utility>

namespace {

// One line of the prompt. The name has to equal an intent's raw value, apart from case, since
// AssistantIntents::parse looks the model's answer up by it.
struct Label
{
    const char *name;
    const char *description;
};

// openFix and unknown have no line: the header names unknown itself.
constexpr Label kLabels[] = {
    {"freeUp", "想腾出空间、要求帮忙清理"},
    {"todo", "问现在该处理什么、有什么问题"},
    {"journal", "问你做过什么、删了什么、能不能撤回"},
    {"slow", "电脑卡、慢、发热、风扇响"},
    {"space", "问空间、存储、磁盘为什么满"},
    {"systemData", "问系统数据为什么大"},
    {"battery", "电池、续航、充电"},
    {"chat", "微信 QQ 等聊天软件占空间"},
    {"uninstall", "卸载软件、软件残留、驱动"},
    {"diskHealth", "硬盘健康、寿命、读写速度"},
    {"startup", "开机慢、自启动"},
    {"security", "病毒、弹窗广告、安全"},
    {"permissions", "哪些 App 有摄像头、录屏等权限"},
    {"desktop", "桌面乱"},
    {"photos", "照片、截图、录屏、视频"},
    {"icloud", "iCloud 云盘占空间"},
    {"drive", "U 盘、移动硬盘推不出来"},
    {"network", "网络、上不了网"},
    {"update", "更新软件"},
    {"clipboard", "剪贴板"},
    {"report", "周报、总结"},
    {"help", "问Pemmo能做什么、怎么用"},
    {"greeting", "打招呼、闲聊"},
};

// Spaces and tabs only; a question of newlines still goes to the model.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) {
        // The category test also takes in the full-width space U+3000; a newline is a control
        // character and stays.
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

AssistantClassifier::AssistantClassifier(QObject *parent)
    : QObject(parent)
{
    connect(&m_deadline, &ClockTimer::timeout, this, [this] { finish(std::nullopt); });
}

AssistantClassifier::~AssistantClassifier() = default;

QString AssistantClassifier::instructions()
{
    QString text =
        QString::fromUtf8("你是 Mac 助理里的分类器。把用户的话归到下面某一个标签，只输出标签本身（英文），不要解释。\n"
                          "都不沾边时输出 unknown。\n");
    QStringList lines;
    for (const Label &label : kLabels)
        lines << QString::fromLatin1(label.name) + QString::fromUtf8("：") + QString::fromUtf8(label.description);
    return text + lines.join(QLatin1Char('\n'));
}

void AssistantClassifier::route(const QString &text, std::function<void(AssistantIntent)> done)
{
    const AssistantIntent matched = AssistantIntents::match(text);
    if (matched != AssistantIntent::unknown || trimSpacesAndTabs(text).isEmpty()) {
        done(matched);
        return;
    }
    classify(text, [done](std::optional<AssistantIntent> intent) { done(intent.value_or(AssistantIntent::unknown)); });
}

void AssistantClassifier::classify(const QString &text, Done done)
{
    // A question still waiting is dropped, unanswered.
    m_deadline.stop();
    // Destroying the watcher only stops listening; it doesn't cancel work the model has begun.
    m_watcher.reset();
    m_done = {};

    const platform::LanguageModel &model = platform::LanguageModel::shared();
    if (!OverviewSettings::onDeviceModel.get() || !model.isAvailable()) {
        done(std::nullopt);
        return;
    }
    m_done = std::move(done);
    m_watcher = std::make_unique<QFutureWatcher<QString>>();
    QFutureWatcher<QString> *watcher = m_watcher.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // The signal counts only if it comes from the watcher of the current question.
        if (watcher != m_watcher.get())
            return;
        std::optional<AssistantIntent> intent;
        const QFuture<QString> future = watcher->future();
        try {
            // A cancelled future or one without a result leaves the intent empty, and finish then
            // reports none.
            if (!future.isCanceled() && future.resultCount() > 0)
                intent = AssistantIntents::parse(future.result());
        } catch (...) {
            // A failing model places nothing.
        }
        finish(intent);
    });
    m_deadline.start(timeLimitMs);
    platform::LanguageModel::Options options;
    options.greedy = true;
    options.maximumResponseTokens = 8;
    // Set last, with the connection and the deadline in place, so that a future that has already
    // finished is still reported through the slot.
    watcher->setFuture(model.respond(instructions(), text, options));
}

void AssistantClassifier::finish(std::optional<AssistantIntent> intent)
{
    m_deadline.stop();
    if (m_watcher) {
        // A late answer is discarded with its watcher.
        m_watcher->disconnect(this);
        // Deleted later because this may run inside the watcher's own finished signal. Releasing
        // it also leaves m_watcher null, so a classify called from the callback finds nothing to
        // destroy.
        m_watcher.release()->deleteLater();
    }
    // Emptied before the call, so the callback may ask a new question without its fresh m_done
    // being cleared here, and a second finish would find nothing to answer.
    Done done = std::exchange(m_done, {});
    if (done)
        done(intent);
}

#include "moc_AssistantClassifier.cpp"
