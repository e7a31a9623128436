#pragma once

#include "foundation/Feedback.h"
#include "foundation/OwnRemovals.h"
#include "foundation/RemoveResult.h"
#include "photos/PhotoSlim.h"
#include "photos/SlimFileList.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <optional>

// The state of the "Photos & Screenshots" page: the scan of the user's
// folders for screenshots, recordings, large videos and GIFs, the Photos
// libraries found, the marks and the removal through the deletion engine.
// Lives on the GUI thread; the walk runs on a worker.
class PhotoSlimModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by PhotosPages")
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool scannedOnce READ scannedOnce NOTIFY scanningChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY filesChanged)
    Q_PROPERTY(QVariantList libraries READ libraryValues NOTIFY filesChanged)
    Q_PROPERTY(SlimFileList *shownFiles READ shownFiles CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY filesChanged)
    Q_PROPERTY(QString selectedBytesText READ selectedBytesText NOTIFY filesChanged)
    Q_PROPERTY(bool permanent READ permanent NOTIFY permanentChanged)
    // The home keeps its videos in ~/Movies, as a Mac's does; a Linux home
    // keeps them in ~/Videos. The page names the folder it looks in.
    Q_PROPERTY(bool moviesFolder READ moviesFolder CONSTANT)
public:
    explicit PhotoSlimModel(QObject *parent = nullptr);

    bool scanning() const { return m_scanning; }
    bool scannedOnce() const { return m_scannedOnce; }
    bool removing() const { return m_removing; }
    bool moviesFolder() const { return m_moviesFolder; }
    QString kind() const { return PhotoSlimKind::rawValue(m_kind); }
    PhotoSlimKind::Kind kindValue() const { return m_kind; }
    void setKind(const QString &raw);
    QString notice() const { return m_notice.value_or(QString()); }

    const QList<PhotoSlim::SlimFile> &files() const { return m_files; }
    const QList<PhotoSlim::LibraryInfo> &libraries() const { return m_libraries; }
    // Sets the scan's result as if a scan had returned it.
    void setResult(const PhotoSlim::ScanResult &result);
    QList<PhotoSlim::SlimFile> filesOf(PhotoSlimKind::Kind kind) const;
    qint64 bytesOf(PhotoSlimKind::Kind kind) const;
    QList<PhotoSlim::SlimFile> selectedFiles() const;
    qint64 selectedBytes() const;
    int selectedCount() const { return int(selectedFiles().size()); }
    QString selectedBytesText() const;
    QVariantList kinds() const;
    QVariantList libraryValues() const;
    SlimFileList *shownFiles() const { return m_shown; }

    Q_INVOKABLE void scan();
    Q_INVOKABLE void setSelection(const QString &kind, bool selected);
    // Flips the mark of the file at `path`.
    Q_INVOKABLE void toggle(const QString &path);
    // Removes the marked files through the deletion engine, each checked
    // against the file the scan found; the removed ones leave the list.
    Q_INVOKABLE void removeSelected();
    // The user's deletion mode is "permanent".
    bool permanent() const;

    // The removal's title by the language rule: "Photos & Screenshots".
    static QString removalTitle();
    // The question before a removal of this many files: what it frees and
    // where they go.
    Q_INVOKABLE static QString removalQuestion(int count, const QString &bytes, bool permanent);

signals:
    void scanningChanged();
    void removingChanged();
    void kindChanged();
    void noticeChanged();
    void filesChanged();
    void permanentChanged();
    // What the window shows for this page: clean-up reports, messages, page requests.
    void feedback(const Feedback &feedback);
    // Files removed by a removal, for the care count (only when n ≥ 1).
    void photosCleaned(int count);
    // A removal ended; the disk figures are worth reading again.
    void removalFinished();

private:
    void publish(bool marksOnly = false);
    // A removal run anywhere in the application: the files it removed, and
    // those inside folders it removed, leave the list;
    // true when something left.
    bool forgetRemoved(const QStringList &removed);

    QList<PhotoSlim::SlimFile> m_files;
    QList<PhotoSlim::LibraryInfo> m_libraries;
    bool m_scanning = false;
    bool m_scannedOnce = false;
    // An undo of one of this page's removals (or of one elsewhere that took
    // items off its lists), from wherever it was asked,
    // puts files back that the list had dropped: the scan runs again.
    OwnRemovals m_records{this, [this] {
                              if (m_scannedOnce && !m_scanning)
                                  scan();
                          }};
    bool m_removing = false;
    std::optional<QString> m_notice;
    PhotoSlimKind::Kind m_kind = PhotoSlimKind::screenshots;
    SlimFileList *m_shown = nullptr;
    bool m_moviesFolder = true;
    quint64 m_generation = 0;
};
