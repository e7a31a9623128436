/*
 * Turns the library's records and marks into JSON and back, and holds the table that ties each
 * tool to its stored name, labels and symbol. Writing goes from the record list down to single
 * points. Reading takes the same path and is strict: a bad point rejects its mark, that mark its
 * record, and that record the whole list.
 */
#include "capture/CaptureTypes.h"

#include "foundation/Lang.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace {

struct ToolRow
{
    CaptureTool tool;
    const char *raw;
    const char *en;
    const char *zh;
    const char *symbol;
};

// Rows stand in the enum's order because row() indexes by the enum's value: cover is 3, so it must
// be the fourth row. A new tool needs its row at the matching place.
constexpr ToolRow toolRows[] = {
    {CaptureTool::arrow, "arrow", "Arrow", "箭头", "arrow.up.right"},
    {CaptureTool::rectangle, "rectangle", "Rectangle", "方框", "rectangle"},
    {CaptureTool::pen, "pen", "Pen", "画笔", "pencil.tip"},
    {CaptureTool::cover, "cover", "Redact", "遮挡", "rectangle.fill"},
};

const ToolRow &row(CaptureTool tool)
{
    return toolRows[int(tool)];
}

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
constexpr double referenceOffset = 978307200.0;

// A whole number is told by a round trip: 640.0 comes back equal and gives 640, while 640.5 is cut
// to 640, differs and gives none.
std::optional<int> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

} // namespace

namespace CaptureTools {

const QList<CaptureTool> &allCases()
{
    static const QList<CaptureTool> cases = {CaptureTool::arrow, CaptureTool::rectangle, CaptureTool::pen,
                                             CaptureTool::cover};
    return cases;
}

QString rawValue(CaptureTool tool)
{
    return QString::fromLatin1(row(tool).raw);
}

// The match is exact, case included. Saved libraries hold these names, so changing one in the
// table makes an index that uses it fail to decode.
std::optional<CaptureTool> fromRawValue(const QString &raw)
{
    for (const ToolRow &r : toolRows)
        if (raw == QLatin1String(r.raw))
            return r.tool;
    return std::nullopt;
}

QString title(CaptureTool tool)
{
    // pick() takes the Chinese text first, the reverse of the table's column order.
    return Lang::pick(row(tool).zh, row(tool).en);
}

QString symbol(CaptureTool tool)
{
    return QString::fromLatin1(row(tool).symbol);
}

} // namespace CaptureTools

QJsonObject CaptureMark::toJson() const
{
    QJsonArray list;
    for (const CapturePoint &p : points)
        list.append(QJsonObject{{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}});
    return {{QStringLiteral("tool"), CaptureTools::rawValue(tool)},
            {QStringLiteral("points"), list},
            {QStringLiteral("color"), color}};
}

std::optional<CaptureMark> CaptureMark::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const std::optional<CaptureTool> tool = CaptureTools::fromRawValue(object.value(QStringLiteral("tool")).toString());
    const QJsonValue points = object.value(QStringLiteral("points"));
    const QJsonValue color = object.value(QStringLiteral("color"));
    // A missing key reads as an undefined value and fails these checks just like a wrong type. An
    // empty points array passes and gives a mark without points; the colour may be any string.
    if (!value.isObject() || !tool || !points.isArray() || !color.isString())
        return std::nullopt;
    CaptureMark mark{*tool, {}, color.toString()};
    for (const QJsonValue &p : points.toArray()) {
        const QJsonValue x = p.toObject().value(QStringLiteral("x"));
        const QJsonValue y = p.toObject().value(QStringLiteral("y"));
        // A point that is not an object has undefined coordinates, so it ends here too.
        if (!x.isDouble() || !y.isDouble())
            return std::nullopt;
        mark.points.append({x.toDouble(), y.toDouble()});
    }
    return mark;
}

QString CaptureRecord::idString() const
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The date moves from the Unix epoch to 2001: one minute past that epoch is 978307260000 ms, so
// 978307260.0 - 978307200.0 writes 60.0.
QJsonObject CaptureRecord::toJson() const
{
    return {{QStringLiteral("id"), idString()},
            {QStringLiteral("title"), title},
            {QStringLiteral("date"), double(date.toMSecsSinceEpoch()) / 1000.0 - referenceOffset},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height},
            {QStringLiteral("marks"), CaptureRecords::marksJson(marks)}};
}

std::optional<CaptureRecord> CaptureRecord::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    // Text that is no UUID gives the null id, which the check below refuses.
    const QUuid id = QUuid::fromString(object.value(QStringLiteral("id")).toString());
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue date = object.value(QStringLiteral("date"));
    const std::optional<int> width = integer(object.value(QStringLiteral("width")));
    const std::optional<int> height = integer(object.value(QStringLiteral("height")));
    const QJsonValue marks = object.value(QStringLiteral("marks"));
    if (!value.isObject() || id.isNull() || !title.isString() || !date.isDouble() || !width || !height
        || !marks.isArray())
        return std::nullopt;
    CaptureRecord record;
    record.id = id;
    record.title = title.toString();
    record.date = QDateTime::fromMSecsSinceEpoch(qint64((date.toDouble() + referenceOffset) * 1000.0), Qt::UTC);
    record.width = *width;
    record.height = *height;
    for (const QJsonValue &m : marks.toArray()) {
        std::optional<CaptureMark> mark = CaptureMark::fromJson(m);
        if (!mark)
            return std::nullopt;
        record.marks.append(std::move(*mark));
    }
    return record;
}

namespace CaptureRecords {

QJsonArray marksJson(const QList<CaptureMark> &marks)
{
    QJsonArray list;
    for (const CaptureMark &mark : marks)
        list.append(mark.toJson());
    return list;
}

QByteArray encode(const QList<CaptureRecord> &records)
{
    QJsonArray list;
    for (const CaptureRecord &record : records)
        list.append(record.toJson());
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// None means unreadable data, unlike an empty list: "[]" decodes to no records, while zero bytes
// are a parse error.
std::optional<QList<CaptureRecord>> decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<CaptureRecord> records;
    for (const QJsonValue &value : document.array()) {
        std::optional<CaptureRecord> record = CaptureRecord::fromJson(value);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

} // namespace CaptureRecords
