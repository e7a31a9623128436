#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <optional>

class PemmoBrain;

// What the page companion does when the user arrives at a page: counts the
// arrival (the view hops on it), waits for the hop, and lets only the newest
// arrival say its page's line, once per page per launch. The lines and badge
// symbols by page live here too. GUI thread.
class PemmoCompanionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The companion's own brain (set by its view, not owned).
    Q_PROPERTY(PemmoBrain *brain READ brain WRITE setBrain NOTIFY brainChanged)
    // The page shown beside it, as a raw page name.
    Q_PROPERTY(QString page READ page WRITE setPage NOTIFY pageChanged)
    // Motion is allowed: the hop and its wait happen.
    Q_PROPERTY(bool allowed READ allowed WRITE setAllowed NOTIFY allowedChanged)
    Q_PROPERTY(int arrivals READ arrivals NOTIFY arrivalsChanged)
    Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY pageChanged)
public:
    // The wait before the hop and the line, and how long the line stays.
    static constexpr double hopDelay = 0.43;
    static constexpr double hopHeight = 0.12;
    static constexpr double lineSeconds = 2.6;

    explicit PemmoCompanionState(QObject *parent = nullptr);

    PemmoBrain *brain() const { return m_brain; }
    void setBrain(PemmoBrain *brain);
    QString page() const { return m_page; }
    void setPage(const QString &page);
    bool allowed() const { return m_allowed; }
    void setAllowed(bool on);
    int arrivals() const { return m_arrivals; }
    QString badgeSymbol() const { return badgeSymbol(m_page); }

    // After arrival number `arrival` has hopped: its page's line, said only
    // when no newer arrival came, chattiness is on, simple mode is off and
    // the page was not greeted yet in this run.
    void speakFor(int arrival);

    // The line a page greets with, in the current language; none for pages
    // without one.
    static std::optional<QString> line(const QString &page);
    // The badge's symbol: the table's, else empty (the host shows the page's
    // own symbol).
    static QString badgeSymbol(const QString &page);
    // The pages greeted since the program started; tests start a new run.
    static bool greeted(const QString &page);
    static void forgetGreetings();

signals:
    void brainChanged();
    void pageChanged();
    void allowedChanged();
    void arrivalsChanged();

private:
    void arrive();

    QPointer<PemmoBrain> m_brain;
    QString m_page;
    bool m_allowed = true;
    int m_arrivals = 0;
};
