#pragma once

#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemovalCount.h"
#include "foundation/RemoveResult.h"
#include "foundation/Task.h"
#include "photos/ImageFeaturePrinter.h"
#include "photos/SimilarGroupList.h"
#include "photos/SimilarPhotos.h"

#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

// The state of the similar-photos page for the whole run of the program: the
// folders to search and the strictness (neither is kept between runs), the
// running search and its status text, the groups found with the user's marks,
// and the removal of the marked photos through the deletion engine. Lives on
// the GUI thread; the search runs on a worker.
class SimilarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by PhotosPages")
    Q_PROPERTY(QStringList roots READ roots NOTIFY rootsChanged)
    Q_PROPERTY(double strictness READ strictness WRITE setStrictness NOTIFY strictnessChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scanningChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(int lastAnalyzed READ lastAnalyzed NOTIFY scanningChanged)
    Q_PROPERTY(SimilarGroupList *groupList READ groupList CONSTANT)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY groupsChanged)
    Q_PROPERTY(QString selectedBytesText READ selectedBytesText NOTIFY groupsChanged)
    Q_PROPERTY(bool anySelected READ anySelected NOTIFY groupsChanged)
    Q_PROPERTY(bool allKeepBest READ allKeepBest NOTIFY groupsChanged)
    // Deletion is set to skip the Trash: the page asks before it deletes.
    Q_PROPERTY(bool permanent READ permanent NOTIFY permanentChanged)
    // A removal runs, and how far it got ("Moving to the Trash… 12 of 240").
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    Q_PROPERTY(QString removalProgress READ removalProgress NOTIFY removingChanged)
public:
    explicit SimilarModel(QObject *parent = nullptr);
    ~SimilarModel() override;

    // The feature printer the searches use (tests hand in their own).
    void setPrinter(std::shared_ptr<const ImageFeaturePrinter> printer);

    QStringList roots() const { return m_roots; }
    Q_INVOKABLE void addRoot(const QString &path);
    // Removes every entry equal to `path`.
    Q_INVOKABLE void removeRoot(const QString &path);
    void setRoots(const QStringList &roots);
    // Where the folder chooser opens: the home folder.
    Q_INVOKABLE QUrl homeFolder() const;
    double strictness() const { return m_strictness; }
    void setStrictness(double strictness);
    // 0.45 − 0.3 × strictness, as the search receives it.
    static float threshold(double strictness);

    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }
    QString status() const { return m_status; }
    int lastAnalyzed() const { return m_lastAnalyzed; }

    const QList<SimilarPhotos::Group> &groups() const { return m_groups; }
    void setGroups(const QList<SimilarPhotos::Group> &groups);
    SimilarGroupList *groupList() const { return m_groupList; }
    int groupCount() const { return int(m_groups.size()); }
    qint64 selectedBytes() const;
    QString selectedBytesText() const;
    bool anySelected() const { return selectedBytes() > 0; }
    // In every group the first photo is unmarked and all the others marked.
    bool allKeepBest() const;
    bool permanent() const;

    // Starts a search with the folders and strictness of this moment.
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void togglePhoto(int group, int photo);
    Q_INVOKABLE void selectAllButSuggested(int group);
    Q_INVOKABLE void setKeepBestInAll(bool on);
    // Removes the marked photos (never a whole group: when all are marked the
    // first stays) through the deletion engine, each checked against the file
    // the search found; the result is reported (feedback) and the
    // removed photos leave their groups. An undo of that removal, from
    // anywhere, starts the search again.
    Q_INVOKABLE void removeSelected();
    bool removing() const { return m_removal.running(); }
    QString removalProgress() const { return m_removal.text(); }

    // The title of the removal and of its clean record, by the language rule.
    static QString removalTitle();
    // The action bar's line: how many groups, and what the marks free.
    Q_INVOKABLE static QString actionInfo(int groups, const QString &selectedBytes);
    // The line of a search that found nothing alike among this many photos.
    Q_INVOKABLE static QString nothingAlikeLine(int analyzed);
    // The photos removeSelected hands to the engine, group by group.
    static QList<SimilarPhotos::Photo> removalPhotos(const QList<SimilarPhotos::Group> &groups);

signals:
    void rootsChanged();
    void strictnessChanged();
    void scanningChanged();
    void statusChanged();
    void groupsChanged();
    void permanentChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);
    // A removal finished (after its clean-up report).
    void removalFinished();
    void removingChanged();

private:
    void setStatus(const QString &status);
    void publishGroups();
    void forget(const QSet<QString> &urls);
    // A removal run anywhere in the application: the photos it removed, and
    // those inside folders it removed, leave their groups;
    // true when something left.
    bool forgetRemoved(const QStringList &removed);

    QStringList m_roots;
    double m_strictness = 0.5;
    bool m_scanning = false;
    bool m_scannedOnce = false;
    QString m_status;
    int m_lastAnalyzed = 0;
    QList<SimilarPhotos::Group> m_groups;
    SimilarGroupList *m_groupList = nullptr;
    std::shared_ptr<const ImageFeaturePrinter> m_printer;
    std::optional<Task::Token> m_task;
    quint64 m_generation = 0;
    // An undo of one of this page's removals (or of one elsewhere that took
    // items off its lists), from wherever it was asked
    // (the toast, the journal), puts photos back that the groups shown had
    // dropped: the search runs again so the page does not report them gone.
    OwnRemovals m_records{this, [this] {
                              if (m_scannedOnce)
                                  startScan();
                          }};
    RemovalCount m_removal{this, [this] { emit removingChanged(); }};
};
