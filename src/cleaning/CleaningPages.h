#pragma once

#include "cleaning/ChatModel.h"
#include "cleaning/JunkModel.h"
#include "cleaning/PrivacyModel.h"
#include "cleaning/SlimModel.h"

#include <QObject>
#include <QQmlEngine>

// The page models of the cleaning section, created once and never replaced.
// QML sees the shared instance as `CleaningPages`.
class CleaningPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(JunkModel *junk READ junk CONSTANT)
    Q_PROPERTY(ChatModel *chat READ chat CONSTANT)
    Q_PROPERTY(SlimModel *slimmer READ slimmer CONSTANT)
    Q_PROPERTY(PrivacyModel *privacy READ privacy CONSTANT)
public:
    static CleaningPages &shared();
    static CleaningPages *create(QQmlEngine *, QJSEngine *);

    JunkModel *junk() const { return m_junk; }
    ChatModel *chat() const { return m_chat; }
    SlimModel *slimmer() const { return m_slimmer; }
    PrivacyModel *privacy() const { return m_privacy; }

private:
    // One instance, shared(): QML's singleton asks create() for it.
    explicit CleaningPages(QObject *parent = nullptr);
    JunkModel *m_junk = nullptr;
    ChatModel *m_chat = nullptr;
    SlimModel *m_slimmer = nullptr;
    PrivacyModel *m_privacy = nullptr;
};
