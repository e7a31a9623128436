#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The tools a mark is drawn with; `cover` is the black redaction box. Coded
// in "index.json" as the case's name.
enum class CaptureTool { arrow, rectangle, pen, cover };

namespace CaptureTools {

const QList<CaptureTool> &allCases();
QString rawValue(CaptureTool tool);
std::optional<CaptureTool> fromRawValue(const QString &raw);
// The toolbar's label and symbol.
QString title(CaptureTool tool);
QString symbol(CaptureTool tool);

} // namespace CaptureTools

// A point as fractions of the image's width and height, origin top left.
struct CapturePoint
{
    double x = 0;
    double y = 0;
    bool operator==(const CapturePoint &) const = default;
};

// One annotation: arrow, rectangle and cover use the first and the last
// point, the pen every point; the colour by name ("red", "yellow", "white").
struct CaptureMark
{
    CaptureTool tool = CaptureTool::arrow;
    QList<CapturePoint> points;
    QString color = QStringLiteral("red");

    bool operator==(const CaptureMark &) const = default;
    QJsonObject toJson() const;
    static std::optional<CaptureMark> fromJson(const QJsonValue &value);
};

// One image of the library: its pixel size and its marks, oldest first.
struct CaptureRecord
{
    QUuid id;
    QString title;
    QDateTime date;
    int width = 0;
    int height = 0;
    QList<CaptureMark> marks;

    // The id as the file name and "index.json" write it: upper case, no braces.
    QString idString() const;
    QJsonObject toJson() const;
    static std::optional<CaptureRecord> fromJson(const QJsonValue &value);
};

namespace CaptureRecords {

// "index.json": a JSON array of records, newest first; dates in seconds since
// 2001-01-01 UTC. One record that does not decode fails the whole array.
QByteArray encode(const QList<CaptureRecord> &records);
std::optional<QList<CaptureRecord>> decode(const QByteArray &data);
QJsonArray marksJson(const QList<CaptureMark> &marks);

} // namespace CaptureRecords
