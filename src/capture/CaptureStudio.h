#pragma once

#include "capture/CaptureTypes.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class CapturePins;
namespace platform {
class RegionCapture;
class SaveFilePanel;
} // namespace platform

// The capture studio: a private library of up to 30 captured or imported
// images in "Application Support/Vesk/Captures" ("index.json" and one file
// per record), their marks with undo and redo per record, the region
// capture, the one-image cache, and every output of a record with its marks
// burnt in (text recognition, copy, PNG export, the File Shelf, pinned
// windows). Main thread; pixel work and recognition run on the thread pool.
class CaptureStudio : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the capture studio is one shared object")
    // The rows of the library (id, title, pixel size); mark edits move only
    // the revision, so the rows and their thumbnails stay.
    Q_PROPERTY(QVariantList records READ recordList NOTIFY recordsChanged)
    Q_PROPERTY(int count READ count NOTIFY recordsChanged)
    Q_PROPERTY(QString selectedID READ selectedIDString WRITE setSelectedIDString NOTIFY selectedIDChanged)
    Q_PROPERTY(QString tool READ toolName WRITE setToolName NOTIFY toolChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString recognizedText READ recognizedText WRITE setRecognizedText NOTIFY recognizedTextChanged)
    Q_PROPERTY(bool showsText READ showsText WRITE setShowsText NOTIFY showsTextChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(int pinCount READ pinCount NOTIFY revisionChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY revisionChanged)
    Q_PROPERTY(int markCount READ markCount NOTIFY revisionChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY revisionChanged)
    Q_PROPERTY(QVariantList tools READ tools NOTIFY toolsChanged)
    // Whether this host has a settings pane for screen capture access to
    // open; the page's button to it shows only where it has.
    Q_PROPERTY(bool canOpenScreenCaptureSettings READ canOpenScreenCaptureSettings CONSTANT)
    // Where Import Image starts: the user's pictures folder, else the home.
    Q_PROPERTY(QUrl importFolder READ importFolder CONSTANT)

public:
    static constexpr int maxRecords = 30;
    static constexpr int maxMarks = 200;
    static constexpr int maxPins = 6;

    // The library in `directory` (loaded at once); captures through `capture`
    // and exports through `savePanel` (both not owned; null: the host's).
    explicit CaptureStudio(const QString &directory, platform::RegionCapture *capture = nullptr,
                           const platform::SaveFilePanel *savePanel = nullptr, QObject *parent = nullptr);
    ~CaptureStudio() override;

    // "Application Support/Vesk/Captures" in the user's library (on a Linux
    // home, "Vesk/Captures" in the XDG data folder).
    static QString defaultDirectory();
    static CaptureStudio &shared();

    // Where captures and examples are written before their import: the
    // user's own 0700 folder in the session's runtime folder, else in the
    // caches; never the shared temporary folder.
    static QString temporaryFolder();
    // Writes `bytes` to `path` atomically; the error's text, or empty.
    static QString writeFile(const QString &path, const QByteArray &bytes);

    QString directory() const { return m_directory; }
    const QList<CaptureRecord> &records() const { return m_records; }
    int count() const { return int(m_records.size()); }
    QVariantList recordList() const;
    std::optional<QUuid> selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &id);
    QString selectedIDString() const;
    void setSelectedIDString(const QString &id);
    CaptureTool tool() const { return m_tool; }
    QString toolName() const { return CaptureTools::rawValue(m_tool); }
    void setTool(CaptureTool tool);
    void setToolName(const QString &name);
    QString color() const { return m_color; }
    void setColor(const QString &color);
    QString notice() const { return m_notice.value_or(QString()); }
    QString recognizedText() const { return m_recognizedText; }
    void setRecognizedText(const QString &text);
    bool showsText() const { return m_showsText; }
    void setShowsText(bool shows);
    bool busy() const { return m_busy; }
    bool capturing() const { return m_capturing; }
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    int revision() const { return m_revision; }
    int pinCount() const;
    int markCount() const;
    bool hasImage();
    QVariantList tools() const;

    std::optional<CaptureRecord> selectedRecord() const;
    QString imagePath(const CaptureRecord &record) const;
    // The full-size image through the one-entry cache.
    QImage image(const CaptureRecord &record);
    QImage selectedImage();
    QImage thumbnail(const QString &id) const;
    // The same, for QML: a QImage in a variant.
    Q_INVOKABLE QVariant thumbnailImage(const QString &id) const { return QVariant::fromValue(thumbnail(id)); }
    // Drops the cached image (the page going away).
    Q_INVOKABLE void dropCache();

    bool saveRecords();
    Q_INVOKABLE bool retrySave() { return saveRecords(); }
    Q_INVOKABLE bool importImage(const QString &path);
    Q_INVOKABLE bool importUrl(const QUrl &url);
    static QUrl importFolder();
    Q_INVOKABLE void captureRegion();
    void addMark(CaptureTool tool, const QList<CapturePoint> &points, const QString &color);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    bool canRedo() const;
    Q_INVOKABLE void makeExample();
    Q_INVOKABLE void moveCopyToTrash();

    // Outputs of the selected record, flattened; each one at a time (busy).
    Q_INVOKABLE void recognizeSelectedText();
    Q_INVOKABLE void copyFlattened();
    Q_INVOKABLE void exportFlattened();
    Q_INVOKABLE void addToShelf();
    Q_INVOKABLE void pinSelected();
    Q_INVOKABLE void closeAllPins();
    // The recognised text (as edited) on the clipboard, without a notice.
    Q_INVOKABLE void copyRecognizedText();
    bool canOpenScreenCaptureSettings() const;
    Q_INVOKABLE void openScreenCaptureSettings();
    // The quit clean-up: pins closed, the "Exports" folder removed.
    void removeTemporaryExports();
    QString exportsFolder() const { return m_directory + QStringLiteral("/Exports"); }
    CapturePins &pins() { return *m_pins; }

signals:
    void recordsChanged();
    void selectedIDChanged();
    void toolChanged();
    void colorChanged();
    void noticeChanged();
    void recognizedTextChanged();
    void showsTextChanged();
    void busyChanged();
    void capturingChanged();
    void hasUnsavedChangesChanged();
    void revisionChanged();
    // The tools' titles follow the language.
    void toolsChanged();
    // The capture is about to take the screen: the notch and the main window
    // step aside. Then it ended, whatever the outcome: the main window comes
    // back on the capture page.
    void captureStarting();
    void captureEnded();

private:
    void loadRecords();
    // Adds the image at `path` as a new record of `date` titled `title`, and
    // selects it; `added` is the notice on success.
    bool addImage(const QString &path, const QString &title, const QString &added,
                  const QDateTime &date = QDateTime::currentDateTimeUtc());
    // An error text, empty on success.
    QString writeIndex(const QList<CaptureRecord> &records) const;
    void setNotice(const std::optional<QString> &notice);
    void setBusy(bool busy);
    void setCapturing(bool capturing);
    void setHasUnsavedChanges(bool value);
    void setRecords(QList<CaptureRecord> records);
    void bumpRevision();
    int selectedIndex() const;
    void finishCapture(const QString &path, int outcome);
    // The selected record and its flattened image, handed to `done` on the
    // main thread; none (with the notice set) when there is no image.
    void flattenSelected(std::function<void(std::optional<std::pair<CaptureRecord, QImage>>)> done);
    // The flattened PNG of the selected record, handed to `done` (nothing
    // when flattening or encoding fails).
    void flattenedPng(std::function<void(const CaptureRecord &, const QByteArray &)> done);
    // Sets busy unless it is set already; false then, and nothing starts.
    bool begin();
    void end() { setBusy(false); }

    QString m_directory;
    platform::RegionCapture *m_capture = nullptr;
    std::unique_ptr<platform::RegionCapture> m_ownCapture;
    const platform::SaveFilePanel *m_savePanel = nullptr;
    std::unique_ptr<CapturePins> m_pins;
    QList<CaptureRecord> m_records;
    std::optional<QUuid> m_selectedID;
    CaptureTool m_tool = CaptureTool::arrow;
    QString m_color = QStringLiteral("red");
    std::optional<QString> m_notice;
    QString m_recognizedText;
    bool m_showsText = false;
    bool m_busy = false;
    bool m_capturing = false;
    QHash<QUuid, QList<CaptureMark>> m_redo;
    bool m_hasUnsavedChanges = false;
    int m_revision = 0;
    std::optional<QUuid> m_cachedID;
    QImage m_cachedImage;
    // The rows' thumbnails, made once per record: each look at a large
    // picture's file decodes all of it on this thread, and the rows are made
    // again whenever the library changes.
    mutable QHash<QUuid, QImage> m_thumbnails;
};
