#pragma once

#include "cleaning/JunkDeletionPlan.h"
#include "cleaning/JunkRowInfo.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The last look before anything is removed: one pending plan, re-checked off
// the GUI thread, shown as the items going to the Trash, those deleted for
// good and those skipped this time. The user may leave single items out;
// confirming hands the narrowed plan on, cancelling drops it.
class JunkReviewSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the junk page")
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(Tone tone READ tone NOTIFY changed)
    Q_PROPERTY(QString cancelTitle READ cancelTitle CONSTANT)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    Q_PROPERTY(bool confirmIsDefault READ confirmIsDefault NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(Section openSection READ openSection NOTIFY changed)
    Q_PROPERTY(bool nothingLeft READ nothingLeft NOTIFY changed)
    Q_PROPERTY(QString nothingLeftText READ nothingLeftText CONSTANT)
    Q_PROPERTY(bool mixedNotice READ mixedNotice NOTIFY changed)
    Q_PROPERTY(QString mixedNoticeText READ mixedNoticeText CONSTANT)

public:
    // The sheet's tone: Danger while anything is deleted for good.
    enum Tone { Normal, Danger };
    Q_ENUM(Tone)
    // The sheet's three sections; at most one shows its files.
    enum Section { NoSection, TrashSection, PermanentSection, SkippedSection };
    Q_ENUM(Section)

    static constexpr int rowCap = 300;

    // Re-checks scanned files: the paths of those that changed since the
    // scan. Runs on a worker thread.
    using ChangeCheck = std::function<QSet<QString>(const QList<FileItem> &items)>;

    // `rows` (may be null) supplies the names worked out at scan time; the
    // check defaults to JunkDeletionPlan::changedItems.
    JunkReviewSession(const JunkDeletionPlan &plan, const JunkRowCache *rows, QObject *parent = nullptr,
                      ChangeCheck check = {});

    // Starts the re-check of every item on a worker thread.
    void startCheck();

    const JunkDeletionPlan &plan() const { return m_plan; }
    // The plan narrowed by what was left out and what changed since the scan.
    const JunkDeletionPlan &effectivePlan() const { return m_effective; }
    QList<FileItem> trashList() const;
    QList<FileItem> permanentList() const;
    struct SkippedRow
    {
        FileItem item;
        QString reason;
    };
    QList<SkippedRow> skippedRows() const;

    bool checking() const { return m_checking; }
    QString title() const;
    QString subtitle() const;
    QString symbol() const;
    Tone tone() const;
    QString cancelTitle() const;
    QString confirmTitle() const;
    bool confirmEnabled() const;
    bool confirmIsDefault() const;
    QVariantList sections() const;
    Section openSection() const { return m_open; }
    bool nothingLeft() const;
    QString nothingLeftText() const;
    bool mixedNotice() const;
    QString mixedNoticeText() const;

    // Stores the re-check's result (the worker's answer arrives here).
    void applyChanged(const QSet<QString> &changed);

    Q_INVOKABLE void leaveOut(const QString &url);
    Q_INVOKABLE void toggleSection(JunkReviewSession::Section section);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

signals:
    void changed();
    // The narrowed plan without blocked items, ready for the clean-up.
    void confirmed(const JunkDeletionPlan &plan);
    void cancelled();

private:
    QString nameOf(const FileItem &item) const;
    void narrow();

    JunkDeletionPlan m_plan;
    JunkDeletionPlan m_effective;
    const JunkRowCache *m_rows = nullptr;
    ChangeCheck m_check;
    QSet<QString> m_removed;
    QSet<QString> m_changed;
    bool m_checking = true;
    Section m_open = NoSection;
    bool m_done = false;
};
