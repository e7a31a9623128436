/*
 * Registers the cleaning commands and maps each one to a call on a page model. The models are
 * looked up through CleaningPages::shared() when a command runs, so registering does not create
 * them. The chat command is built around a function that returns its model, so it can be bound to
 * a ChatModel other than the shared one.
 */
#include "cleaning/CleaningCommands.h"

#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatModel.h"
#include "cleaning/CleaningPages.h"
#include "cleaning/JunkModel.h"
#include "foundation/CommandRegistry.h"

#include <QCoreApplication>

void registerCleaningCommands(CommandRegistry &registry)
{
    // The clean starts on a later turn of the event loop, so that whatever
    // asked for it (a key, the quick search closing) has finished first.
    registry.add({QStringLiteral("a.clean"), QStringLiteral("一键清理缓存"), QStringLiteral("Quick Clean"),
                  QStringLiteral("sparkles"), HotkeyAction::quickClean, [](const QVariant &) {
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(), [] { CleaningPages::shared().junk()->quickClean(); },
                          Qt::QueuedConnection);
                  }});
    registry.add({QStringLiteral("junk.scan"), QStringLiteral("缓存与临时文件"),
                  QStringLiteral("Caches & Temporary Files"), QStringLiteral("sparkles"), std::nullopt,
                  [](const QVariant &) { CleaningPages::shared().junk()->startScan(); }});
    registry.add(chatSelectionCommand([]() -> ChatModel & { return *CleaningPages::shared().chat(); }));
}

Command chatSelectionCommand(std::function<ChatModel &()> model)
{
    return {QStringLiteral("chat.select"),
            QStringLiteral("聊天文件"),
            QStringLiteral("Chat Files"),
            QStringLiteral("bubble.left.and.bubble.right"),
            std::nullopt,
            [model](const QVariant &argument) {
                const QString id = argument.toString();
                // The argument is checked against the supported applications first, and the model
                // is asked for only after a match. An unknown identifier therefore neither creates
                // a model nor disturbs the current selection.
                for (const ChatCleaner::ChatApp &app : ChatCleaner::homeApps()) {
                    if (app.id == id) {
                        model().selectId(id);
                        return;
                    }
                }
            }};
}
