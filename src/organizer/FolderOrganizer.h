#pragma once

#include "organizer/OrganizeBatch.h"
#include "organizer/OrganizeCategory.h"
#include "organizer/OrganizePlan.h"
#include "organizer/OrganizerJournal.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <optional>

// The folder organizer. Its static half plans (never moving anything), moves
// the selected files of a plan into "Pemmo收纳/<category>", takes a run back,
// and files screenshots; those run on any thread and report failures as a
// text in the language of the moment.
//
// An instance is the state the Desktop Vesk page and the screenshot filer
// share on the GUI thread: the folder, the categories, the preview and its
// selection, the runs of the journal, a busy flag and a one-line notice. Its
// plan, apply and undo run on a worker; the busy flag, tested and set on the
// GUI thread, keeps two of them from overlapping.
class FolderOrganizer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shared by OrganizerPages")
    Q_PROPERTY(QString rootName READ rootName NOTIFY rootChanged)
    Q_PROPERTY(QUrl rootUrl READ rootUrl NOTIFY rootChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY enabledChanged)
    Q_PROPERTY(bool anyEnabled READ anyEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY previewChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY previewChanged)
    Q_PROPERTY(QVariantList historyRows READ historyRows NOTIFY historyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    using Category = OrganizeCategory::Category;

    // --- Planning, moving and taking back (no state; any thread) ---

    // The organized folder this program makes, and those of earlier versions,
    // which are accepted but never made.
    static QString organizedFolderName(); // "Pemmo收纳"
    static QStringList knownOrganizedFolderNames();

    static constexpr int maximumEntries = 10000;
    static constexpr int maximumMoves = 500;
    static constexpr qint64 minimumAge = 300;            // seconds
    static constexpr qint64 oldInstallerAge = 2'592'000; // seconds
    static constexpr int longestName = 255;              // bytes of UTF-8

    // The folder at `path` with links resolved; none (and the failure) when it
    // is not a folder that can be read.
    static std::optional<QString> resolveRoot(const QString &path, QString &error);

    // The plan for the loose files directly in `root`: regular, visible files,
    // not still downloading, at least max(olderThanDays days, 300 s) old, of an
    // enabled category; destinations free of collisions (with files already
    // there and, ignoring case, with each other). None with the failure when the
    // folder holds more than 10,000 entries, more than 500 files qualify or a
    // free name would be longer than 255 bytes.
    static std::optional<OrganizePlan> makePlan(const QString &root, const QSet<Category> &enabled, int olderThanDays,
                                                const QDateTime &now, QString &error);

    // Checks that `destination` lies in a category folder directly inside a known
    // organized folder of `root` and has a visible name, and that both folders are
    // plain folders (not links); missing ones are made when `create` is true.
    // False with the failure otherwise.
    static bool destinationFolder(const QString &destination, const QString &root, bool create, QString &error);

    // Carries out the selected moves of `plan`, journaling the run before
    // the first move and around each one; never replaces or deletes anything.
    // The run as it ended, or none with the failure that stopped it (a changed
    // folder, no selection, a journal that cannot be read or written).
    static std::optional<OrganizeBatch> apply(const OrganizePlan &plan, const OrganizerJournal &journal,
                                              QString &error);
    // Moves the files of the journaled run `batchId` back, newest first,
    // where the filed file is still the same and its old place is free.
    static std::optional<OrganizeBatch> undo(const QUuid &batchId, const OrganizerJournal &journal, QString &error);
    // Plans the screenshots of `root` due for filing and applies the plan:
    // the number moved, or none with the failure.
    static std::optional<int> fileScreenshots(const QString &root, const OrganizerJournal &journal,
                                              const QDateTime &now, QString &error);

    // --- The shared state of the page and the filer (GUI thread) ---

    // The Desktop with the usual categories (the page and the screenshot
    // filer), and the Downloads folder with every category but "other"
    // (read only for its busy flag).
    static FolderOrganizer &shared();
    static FolderOrganizer &sharedAll();

    FolderOrganizer(const QString &root, const QSet<Category> &enabled, const OrganizerJournal &journal,
                    QObject *parent = nullptr);

    QString root() const { return m_root; }
    QString rootName() const;
    QUrl rootUrl() const { return QUrl::fromLocalFile(m_root); }
    // Each set, even to the same value, clears the preview.
    Q_INVOKABLE void setRoot(const QString &path);
    QSet<Category> enabled() const { return m_enabled; }
    void setEnabled(const QSet<Category> &enabled);
    Q_INVOKABLE void setCategoryEnabled(int category, bool on);
    int olderThanDays() const { return m_olderThanDays; }
    void setOlderThanDays(int days);
    // { category, title, enabled } for every category but "other".
    QVariantList categories() const;
    bool anyEnabled() const { return !m_enabled.isEmpty(); }

    const std::optional<OrganizePlan> &plan() const { return m_plan; }
    QSet<QUuid> selected() const { return m_selected; }
    Q_INVOKABLE void setMoveSelected(const QString &id, bool on);
    // { id, path, name, category } per planned move, with whether it is ticked.
    QVariantList previewRows() const;
    int selectedCount() const;

    const QList<OrganizeBatch> &history() const { return m_history; }
    // The last 10 runs of the current folder, newest first: { id, date,
    // files, undoable }.
    QVariantList historyRows() const;
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    QString notice() const { return m_notice; }
    const OrganizerJournal &journal() const { return m_journal; }

    void resetPreview();
    // Reads the journal again; false (history kept) with the failure.
    bool reloadHistory(QString &error);

    // The page's actions; each does nothing while busy.
    Q_INVOKABLE void preview();
    Q_INVOKABLE void runPlan();
    Q_INVOKABLE void undoBatch(const QString &id);

signals:
    void rootChanged();
    void enabledChanged();
    void previewChanged();
    void historyChanged();
    void busyChanged();
    void noticeChanged();

private:
    void setNotice(const QString &notice);
    void setPlan(std::optional<OrganizePlan> plan, QSet<QUuid> selected);

    QString m_root;
    QSet<Category> m_enabled;
    int m_olderThanDays = 0;
    std::optional<OrganizePlan> m_plan;
    QSet<QUuid> m_selected;
    QList<OrganizeBatch> m_history;
    bool m_busy = false;
    QString m_notice;
    OrganizerJournal m_journal;
};
