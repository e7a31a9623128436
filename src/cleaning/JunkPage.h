#pragma once

#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkFilter.h"
#include "cleaning/JunkRowInfo.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "cleaning/JunkModel.h"
#include "cleaning/JunkReviewSession.h"
#include "cleaning/JunkStatusCard.h"

class JunkPage;

// A list of category indices of the junk model. A change of the same rows
// updates them in place; a change of which categories show resets them.
class JunkIndexList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit JunkIndexList(JunkPage *page);
    int rowCount(const QModelIndex &parent = {}) const override;
    int count() const { return int(m_indices.size()); }
    const QList<int> &indices() const { return m_indices; }
    void update(const QList<int> &indices);

signals:
    void countChanged();

protected:
    // Forgets what the rows worked out from the previous state.
    virtual void forget() {}

    JunkPage *m_page;
    QList<int> m_indices;
};

// One section's category cards (Recommended or Needs Review). Rows are
// category indices of the junk model; a change of selection or expansion
// updates the rows in place, a change of which categories show resets them.
class JunkCategoryList : public JunkIndexList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")

public:
    enum Role {
        CategoryIndexRole = Qt::UserRole + 1,
        CategoryIdRole,
        TitleRole,
        SubtitleRole,
        SymbolRole,
        ColorRole,
        SizeTextRole,
        SelectionLineRole,
        SelectedCountRole,
        TriStateRole, // 0 on, 1 mixed, 2 off
        TriDisabledRole,
        TriLabelRole,
        ExpandedRole,
        WarningRole,
        WarningHelpRole,
        ReviewRole,
        AccessibleLabelRole,
    };
    Q_ENUM(Role)

    JunkCategoryList(JunkPage *page, bool review);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // A category's counts, worked out once per update for all its roles.
    struct Tally
    {
        int selected = 0;
        int selectable = 0;
        int selectableSelected = 0;
        qint64 total = 0;
    };
    Tally tally(int category) const;
    void forget() override { m_tallies.clear(); }

    bool m_review;
    mutable QHash<int, Tally> m_tallies;
};

// The items that cannot be processed now, at most 200 rows.
class JunkBlockedList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY countChanged)

public:
    static constexpr int rowCap = 200;
    enum Role {
        CategoryIndexRole = Qt::UserRole + 1,
        ItemIndexRole,
        NameRole,
        ReasonRole,
        PathRole,
        UrlRole,
        SizeTextRole,
        SelectedRole,
        DeselectTextRole,
        FileUrlRole,
    };

    struct Entry
    {
        int category;
        int item;
        QString reason;
    };

    explicit JunkBlockedList(JunkPage *page);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_entries.size()); }
    QString moreText() const;
    const QList<Entry> &entries() const { return m_entries; }

    void update(const QList<Entry> &entries);

signals:
    void countChanged();

private:
    JunkPage *m_page;
    QList<Entry> m_entries;
};

// The categories with places that could not be read, or whose scan was cancelled.
class JunkUncheckedList : public JunkIndexList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")

public:
    static constexpr int pathCap = 100;
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        TitleRole,
        SymbolRole,
        ColorRole,
        DetailRole,
        NeedsFDARole,
        HasPathsRole,
        PathsRole,
        ReasonRole,  // the category's reason
        ReasonsRole, // one per path of PathsRole: the path's own reason, else the category's
    };

    explicit JunkUncheckedList(JunkPage *page);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// The junk page's state: which of its three states shows, the search and
// sort, the four result sections, the action bar, the status card and the
// pending review. Everything is derived from the junk model on each change;
// the page keeps only the filter, the pending review and the focus hand-over.
class JunkPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JunkModel *junk READ junk WRITE setJunk NOTIFY junkChanged)
    Q_PROPERTY(QString state READ state NOTIFY updated)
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

public:
    explicit JunkPage(QObject *parent = nullptr);
    ~JunkPage() override;

    JunkModel *junk() const { return m_junk; }
    void setJunk(JunkModel *junk);

    QString state() const;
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
    Q_INVOKABLE void openFullDiskAccess();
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
    // The view should scroll to a section anchor (a category id, "review",
    // "blocked" or "unchecked").
    void scrollRequested(const QString &anchor);
    // The row descriptions of a new scan are in.
    void rowsDescribed();

private:
    void onCategoriesChanged();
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

    JunkDeletionPlan m_plan;
    QString m_routineDetail;
    QString m_reviewDetail;
    QString m_blockedDetail;
    QString m_uncheckedDetail;
    QString m_nothingFound;
    bool m_noMatch = false;
    int m_hiddenSelected = 0;
    QString m_focusTarget;
};
