#pragma once

#include "cleaning/JunkBlockedList.h"
#include "cleaning/JunkCategoryList.h"
#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkFilter.h"
#include "cleaning/JunkModel.h"
#include "cleaning/JunkReviewSession.h"
#include "cleaning/JunkRowInfo.h"
#include "cleaning/JunkStatusCard.h"
#include "cleaning/JunkUncheckedList.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The junk page's state: which of its three states shows, the search and
// sort, the four result sections, the action bar, the status card and the
// pending review. Everything is derived from the junk model on each change;
// the page keeps only the filter, the pending review and the focus hand-over.
class JunkPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JunkModel *junk READ junk WRITE setJunk NOTIFY junkChanged)
    Q_PROPERTY(State state READ state NOTIFY updated)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY updated)
    Q_PROPERTY(bool scanning READ scanning NOTIFY updated)
    Q_PROPERTY(bool busy READ busy NOTIFY updated)
    Q_PROPERTY(bool rescanVisible READ rescanVisible NOTIFY updated)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY progressChanged)

    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(int sortIndex READ sortIndex WRITE setSortIndex NOTIFY filterChanged)
    Q_PROPERTY(bool onlySelected READ onlySelected WRITE setOnlySelected NOTIFY filterChanged)
    Q_PROPERTY(QStringList sortLabels READ sortLabels CONSTANT)

    Q_PROPERTY(JunkCategoryList *routine READ routine CONSTANT)
    Q_PROPERTY(JunkCategoryList *reviewCategories READ reviewCategories CONSTANT)
    Q_PROPERTY(JunkBlockedList *blocked READ blocked CONSTANT)
    Q_PROPERTY(JunkUncheckedList *unchecked READ unchecked CONSTANT)
    Q_PROPERTY(QString routineDetail READ routineDetail NOTIFY updated)
    Q_PROPERTY(QString reviewDetail READ reviewDetail NOTIFY updated)
    Q_PROPERTY(QString blockedDetail READ blockedDetail NOTIFY updated)
    Q_PROPERTY(QString uncheckedDetail READ uncheckedDetail NOTIFY updated)
    Q_PROPERTY(QString nothingFound READ nothingFound NOTIFY updated)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY updated)
    Q_PROPERTY(int hiddenSelected READ hiddenSelected NOTIFY updated)

    Q_PROPERTY(QString summary READ summary NOTIFY updated)
    Q_PROPERTY(QString shortSummary READ shortSummary NOTIFY updated)
    Q_PROPERTY(QString barNote READ barNote NOTIFY updated)
    Q_PROPERTY(bool barNoteWarns READ barNoteWarns NOTIFY updated)
    Q_PROPERTY(bool canSuggest READ canSuggest NOTIFY updated)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY updated)
    Q_PROPERTY(bool reviewEnabled READ reviewEnabled NOTIFY updated)

    Q_PROPERTY(JunkStatusCard *status READ status CONSTANT)
    Q_PROPERTY(JunkReviewSession *review READ review NOTIFY reviewChanged)
    Q_PROPERTY(QString focusTarget READ focusTarget WRITE setFocusTarget NOTIFY focusTargetChanged)
    // Said once the Full Disk Access setting could not be opened (empty: nothing to say).
    Q_PROPERTY(QString accessNote READ accessNote NOTIFY accessNoteChanged)

public:
    // Which of the page's three states shows: before the first scan, while
    // scanning, the result.
    enum State { Start, Scanning, Result };
    Q_ENUM(State)

    explicit JunkPage(QObject *parent = nullptr);
    ~JunkPage() override;

    JunkModel *junk() const { return m_junk; }
    void setJunk(JunkModel *junk);

    State state() const;
    QString subtitle() const;
    bool scanning() const;
    bool busy() const;
    bool rescanVisible() const;
    double progress() const;
    QString progressLabel() const;

    const JunkFilter &filter() const { return m_filter; }
    void setFilter(const JunkFilter &filter);
    QString query() const { return m_filter.query; }
    void setQuery(const QString &query);
    int sortIndex() const { return m_filter.sort == JunkFilter::Sort::name ? 1 : 0; }
    void setSortIndex(int index);
    bool onlySelected() const { return m_filter.onlySelected; }
    void setOnlySelected(bool on);
    QStringList sortLabels() const;

    JunkCategoryList *routine() const { return m_routine; }
    JunkCategoryList *reviewCategories() const { return m_review; }
    JunkBlockedList *blocked() const { return m_blocked; }
    JunkUncheckedList *unchecked() const { return m_unchecked; }
    QString routineDetail() const { return m_routineDetail; }
    QString reviewDetail() const { return m_reviewDetail; }
    QString blockedDetail() const { return m_blockedDetail; }
    QString uncheckedDetail() const { return m_uncheckedDetail; }
    QString nothingFound() const { return m_nothingFound; }
    bool noMatch() const { return m_noMatch; }
    int hiddenSelected() const { return m_hiddenSelected; }

    const JunkDeletionPlan &plan() const { return m_plan; }
    QString summary() const;
    QString shortSummary() const;
    QString barNote() const;
    bool barNoteWarns() const;
    bool canSuggest() const;
    bool hasSelection() const;
    bool reviewEnabled() const;

    JunkStatusCard *status() const { return m_status; }
    JunkReviewSession *review() const { return m_pending; }
    // How the review sheet re-checks files (tests replace it).
    void setChangeCheck(JunkReviewSession::ChangeCheck check) { m_changeCheck = std::move(check); }
    QString focusTarget() const { return m_focusTarget; }
    void setFocusTarget(const QString &id);

    // The rows' cached descriptions and the visible items of one category.
    const JunkRowCache &rows() const { return m_rows; }
    QList<int> visibleIndices(int category) const;
    // The blocking reason of an item now, or none (stored reason first, then a
    // stopped owner in the published list of running applications).
    static std::optional<QString> blockedNow(const FileItem &item);
    // Waits for nothing: true once every item of the current scan is described.
    bool rowsReady() const { return m_rowsPending == 0; }

    Q_INVOKABLE void startScan();
    Q_INVOKABLE void selectSuggested();
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void toggleCategory(int category);
    Q_INVOKABLE void toggleExpanded(int category);
    Q_INVOKABLE void setItemSelected(int category, int item, bool on);
    Q_INVOKABLE void openReview();
    // Opens the Full Disk Access setting, or says that this system has none.
    Q_INVOKABLE void openFullDiskAccess();
    QString accessNote() const { return m_accessNote; }
    Q_INVOKABLE void reveal(const QString &path);
    // Applies the junk model's pending focus request, if any.
    Q_INVOKABLE void applyFocusRequest();
    // Recomputes everything now (normally done on every model change).
    Q_INVOKABLE void refresh();

signals:
    void junkChanged();
    void updated();
    void progressChanged();
    void filterChanged();
    void reviewChanged();
    void focusTargetChanged();
    void accessNoteChanged();
    // The view should scroll to a section anchor (a category id, "review",
    // "blocked" or "unchecked").
    void scrollRequested(const QString &anchor);
    // The row descriptions of a new scan are in.
    void rowsDescribed();

private:
    void onCategoriesChanged();
    void onExpandedChanged(int category);
    void describeMissingRows();
    void closeReview();

    QPointer<JunkModel> m_junk;
    JunkFilter m_filter;
    JunkRowCache m_rows;
    int m_rowsPending = 0;
    QSet<QUuid> m_describing;

    JunkCategoryList *m_routine;
    JunkCategoryList *m_review;
    JunkBlockedList *m_blocked;
    JunkUncheckedList *m_unchecked;
    JunkStatusCard *m_status;
    JunkReviewSession *m_pending = nullptr;
    JunkReviewSession::ChangeCheck m_changeCheck;

    JunkDeletionPlan m_plan;
    QString m_routineDetail;
    QString m_reviewDetail;
    QString m_blockedDetail;
    QString m_uncheckedDetail;
    QString m_nothingFound;
    bool m_noMatch = false;
    int m_hiddenSelected = 0;
    QString m_focusTarget;
    QString m_accessNote;
};
