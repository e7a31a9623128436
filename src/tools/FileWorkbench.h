#pragma once

#include "tools/WorkbenchTypes.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QThreadPool>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The file workbench: up to 50 files or folders, one of five operations
// (convert images, merge PDFs, split PDFs, renamed copies, a ZIP archive),
// a preview generated into a private temporary folder, and copies exported
// into a folder the user picks. Originals are never changed. The model lives
// on the GUI thread; generation and export run on workers over captured
// copies and report back here. `busy` guards against overlapping work.
class FileWorkbench : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QList<QUrl> inputs READ inputs NOTIFY inputsChanged)
    // Where the file chooser opens: the documents folder, else the home folder.
    Q_PROPERTY(QUrl chooseFolder READ chooseFolder CONSTANT)
    Q_PROPERTY(int inputCount READ inputCount NOTIFY inputsChanged)
    // The fields of the options, each written through setOption.
    Q_PROPERTY(QString operation READ operationName NOTIFY optionsChanged)
    Q_PROPERTY(QString format READ format NOTIFY optionsChanged)
    Q_PROPERTY(double quality READ quality NOTIFY optionsChanged)
    Q_PROPERTY(int maxEdge READ maxEdge NOTIFY optionsChanged)
    Q_PROPERTY(QString pages READ pages NOTIFY optionsChanged)
    Q_PROPERTY(bool eachPage READ eachPage NOTIFY optionsChanged)
    Q_PROPERTY(QString prefix READ prefix NOTIFY optionsChanged)
    Q_PROPERTY(int start READ start NOTIFY optionsChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    // One map per output: name, url, path, detail, bytes.
    Q_PROPERTY(QVariantList outputs READ outputList NOTIFY previewChanged)
    Q_PROPERTY(QList<QUrl> outputUrls READ outputUrls NOTIFY previewChanged)
    Q_PROPERTY(double inputBytes READ inputByteCount NOTIFY previewChanged)
    Q_PROPERTY(double outputBytes READ outputByteCount NOTIFY previewChanged)
    Q_PROPERTY(QList<QUrl> exported READ exported NOTIFY exportedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY busyChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // How many files the notch's File Shelf holds.
    Q_PROPERTY(int shelfCount READ shelfCount NOTIFY shelfCountChanged)

public:
    // Asks the user for an export folder and answers with it, or with an
    // empty URL when cancelled.
    using FolderChooser = std::function<void(std::function<void(const QUrl &)>)>;

    static constexpr int kMaxInputs = 50;
    static constexpr qint64 kMaxEntries = 20000;
    static constexpr qint64 kMaxBytes = 2147483648LL;

    // No default argument: QML makes no instance of its own but asks create().
    explicit FileWorkbench(QObject *parent);
    ~FileWorkbench() override;
    static FileWorkbench &shared();
    static FileWorkbench *create(QQmlEngine *, QJSEngine *);

    const QList<QUrl> &inputs() const { return m_inputs; }
    int inputCount() const { return int(m_inputs.size()); }
    const WorkbenchOptions &options() const { return m_options; }
    void setOptions(const WorkbenchOptions &options);
    QString operationName() const { return rawValue(m_options.operation); }
    QString format() const { return m_options.format; }
    double quality() const { return m_options.quality; }
    int maxEdge() const { return m_options.maxEdge; }
    QString pages() const { return m_options.pages; }
    bool eachPage() const { return m_options.eachPage; }
    QString prefix() const { return m_options.prefix; }
    int start() const { return m_options.start; }
    const std::optional<WorkbenchPreview> &preview() const { return m_preview; }
    bool hasPreview() const { return m_preview.has_value(); }
    QVariantList outputList() const;
    QList<QUrl> outputUrls() const;
    qint64 inputBytes() const { return m_preview ? m_preview->inputBytes : 0; }
    qint64 outputBytes() const;
    double inputByteCount() const { return double(inputBytes()); }
    double outputByteCount() const { return double(outputBytes()); }
    const QList<QUrl> &exported() const { return m_exported; }
    bool busy() const { return m_busy; }
    bool canCancel() const { return bool(m_worker); }
    QString notice() const { return m_notice; }

    // Takes local files and folders that exist, in order, up to 50 in all;
    // the same place twice (also through "." or ".." parts) is kept once.
    // Anything refused sets the notice. Refused silently while busy.
    static QUrl chooseFolder();
    Q_INVOKABLE void addInputs(const QList<QUrl> &urls);
    Q_INVOKABLE void moveInput(int index, int offset);
    Q_INVOKABLE void removeInput(const QUrl &url);
    Q_INVOKABLE void clearInputs();
    // Replaces one field of the options ("operation", "format", "quality",
    // "maxEdge", "pages", "eachPage", "prefix", "start").
    Q_INVOKABLE void setOption(const QString &field, const QVariant &value);
    // Deletes the preview's folder; no preview, no exported list, no notice.
    Q_INVOKABLE void discardPreview();
    Q_INVOKABLE void generate();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void exportPreview();
    // Shows the exported files, selected, in the file manager.
    Q_INVOKABLE void showExported() const;
    int shelfCount() const;
    // Takes every file of the File Shelf, in shelf order, as inputs.
    Q_INVOKABLE void addFromShelf();
    // Hands the exported files to the File Shelf and says so.
    Q_INVOKABLE void sendExportedToShelf();
    // The view's folder chooser answers an exportFolderRequested().
    Q_INVOKABLE void exportFolderChosen(const QUrl &folder);
    // Replaces the view's folder chooser (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // At quit: stops a generation, deletes the preview and every workbench
    // folder left in the user's private temporary folder.
    void removeTemporaryFolders();

    // The workbench's own worker: one batch at a time, which may run for
    // minutes, off the shared pool that painting and thumbnails use.
    QThreadPool &pool() { return m_pool; }

    // Where previews are made: the user's private temporary folder. A
    // failure is the system's text.
    static QString temporaryRoot();

    // The engine, on captured copies; these run on workers and touch no
    // model state. Failures throw WorkbenchFailure, cancellation
    // WorkbenchCancelled.
    static WorkbenchPreview buildPreview(const QList<QUrl> &inputs, const WorkbenchOptions &options,
                                         const QString &temporaryRoot, const WorkbenchCancel &cancel = {});
    static QList<QUrl> exportTo(const WorkbenchPreview &preview, const QUrl &destination);
    // The running counters of one walk.
    struct WalkCounters
    {
        qint64 entries = 0;
        qint64 bytes = 0;
    };
    // Walks the inputs and their folders without following links; the total
    // size of their regular files.
    static qint64 enumerateInputs(const QList<QUrl> &inputs, const WorkbenchCancel &cancel = {});
    static void appendOutput(const QString &path, const QString &detail, QList<WorkbenchOutput> &outputs);

signals:
    void inputsChanged();
    void optionsChanged();
    void previewChanged();
    void exportedChanged();
    void busyChanged();
    void noticeChanged();
    void shelfCountChanged();
    // The view shows its folder chooser at `start` and answers with
    // exportFolderChosen.
    void exportFolderRequested(const QUrl &start);

private:
    void setBusy(bool value);
    void setNotice(const QString &value);
    void setWorker(std::shared_ptr<std::atomic_bool> worker);
    void generationDone(const std::optional<WorkbenchPreview> &preview, const QString &failure, bool cancelled);
    void exportDone(const QList<QUrl> &exported, const QString &failure);

    QList<QUrl> m_inputs;
    WorkbenchOptions m_options;
    std::optional<WorkbenchPreview> m_preview;
    QList<QUrl> m_exported;
    bool m_busy = false;
    QString m_notice;
    std::shared_ptr<std::atomic_bool> m_worker;
    FolderChooser m_chooseFolder;
    std::function<void(const QUrl &)> m_pendingFolder;
    // Declared last: its destruction waits for a running batch, which the
    // destructor has told to stop.
    QThreadPool m_pool;
};
