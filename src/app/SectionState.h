#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

// One section as its view shows it: the child page on screen, whether the
// sub-tabs are hidden, and the sub-tabs themselves. The child and the hiding
// follow the router (remembered children, the uninstaller's phase); the tabs
// also follow the catalogue (language, simple mode).
class SectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString child READ child NOTIFY routeChanged)
    Q_PROPERTY(bool tabsHidden READ tabsHidden NOTIFY routeChanged)
    // One map per visible child: {id, title, symbol, unreadCount}.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
public:
    explicit SectionState(QObject *parent = nullptr);

    QString section() const { return m_section; }
    void setSection(const QString &section);
    QString child() const;
    bool tabsHidden() const;
    QVariantList tabs() const;

    // Shows a chosen tab; answers the slide direction (true: forward).
    Q_INVOKABLE bool select(const QString &page);

signals:
    void sectionChanged();
    void routeChanged();
    void tabsChanged();

private:
    QString m_section;
};
