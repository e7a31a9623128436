#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

class QuickToolsModel;

// The quick tools page's state: ten of the tools in three named groups, each
// tile as it shows now, and the Trash question and the sleep notice, all
// from the one quick tools model. Rebuilt in the new language when the
// language changes.
class QuickToolsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{name, tools: [raw value, …]}], in display order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // Raw value → {title, line, symbol, on, unsupported, destructive,
    // tooltip, accessibleValue}.
    Q_PROPERTY(QVariantMap tiles READ tiles NOTIFY changed)
    Q_PROPERTY(bool needsLidRecovery READ needsLidRecovery NOTIFY needsLidRecoveryChanged)
    Q_PROPERTY(bool confirmingTrash READ confirmingTrash NOTIFY confirmingTrashChanged)
public:
    // The page of the program's model.
    explicit QuickToolsPage(QObject *parent = nullptr);
    explicit QuickToolsPage(QuickToolsModel &model, QObject *parent = nullptr);

    QVariantList groups() const;
    QVariantMap tiles() const { return m_tiles; }
    bool needsLidRecovery() const;
    bool confirmingTrash() const;

    // The page came on screen: the states are read again.
    Q_INVOKABLE void refresh();
    // A tile was tapped: an unsupported switch opens its pane of the
    // system's settings instead; the Trash asks first.
    Q_INVOKABLE void tap(const QString &tool);
    Q_INVOKABLE void confirmEmptyTrash();
    Q_INVOKABLE void cancelEmptyTrash();
    // The notice's button: undoes the old sleep override.
    Q_INVOKABLE void restoreSleep();

signals:
    void changed();
    void needsLidRecoveryChanged();
    void confirmingTrashChanged();

private:
    void rebuild();

    QuickToolsModel &m_model;
    QVariantMap m_tiles;
};
