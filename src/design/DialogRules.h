#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// The two rules of the confirmation dialog's parts: when a message is a bullet
// list, and how high a list grows.
class DialogRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static DialogRules *shared();
    static DialogRules *create(QQmlEngine *, QJSEngine *);

    // The bullet texts (without their "· ") when `text` has at least two
    // non-empty lines and every one starts with "· "; otherwise empty, and the
    // text is shown unchanged.
    Q_INVOKABLE static QStringList bulletLines(const QString &text);
    // A list is as high as its content, at least 44 and at most `maxHeight`.
    Q_INVOKABLE static double listHeight(double contentHeight, double maxHeight);

private:
    explicit DialogRules(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
