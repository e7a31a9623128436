/*
 * Turns user and stored text into values the workbench can act on, and refuses what it cannot use.
 * Operation names map both ways through one table, while rename prefixes and page lists pass
 * through checks that throw a WorkbenchFailure with text ready to show. Cancellation travels the
 * same way, as an exception, so a worker leaves its loops without return codes.
 */
#include "tools/WorkbenchTypes.h"

#include "foundation/Lang.h"

#include <QSet>

namespace {

// Indexed by the enum's value, so the order must match WorkbenchOperation: mergePDF is 1 and reads
// "mergePDF".
constexpr const char *kOperationNames[] = {"images", "mergePDF", "splitPDF", "rename", "zip"};

WorkbenchFailure syntaxFailure()
{
    return WorkbenchFailure(Lang::pick("页码格式错误，请使用 1-3,5，且不超过总页数",
                                       "Use page ranges such as 1-3,5 within the page count"));
}

WorkbenchFailure rangeFailure()
{
    return WorkbenchFailure(Lang::pick("页码范围无效", "Invalid page range"));
}

// Narrower than QString::trimmed(): a line break inside a page list is kept and then fails as a
// number.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

// A decimal integer with an optional sign; none for anything else.
std::optional<qint64> readInteger(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype at = 0;
    if (text[0] == u'+' || text[0] == u'-')
        at = 1;
    // A lone sign has no digits. The 19 characters include the sign, and a 19-digit number can
    // still overflow, which toLongLong reports below.
    if (at == text.size() || text.size() > 19)
        return std::nullopt;
    // Only ASCII digits pass, so digits of other scripts are refused.
    for (qsizetype i = at; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

QString rawValue(WorkbenchOperation operation)
{
    return QString::fromLatin1(kOperationNames[int(operation)]);
}

// The match is exact and case-sensitive; unknown text gives none.
std::optional<WorkbenchOperation> workbenchOperation(const QString &raw)
{
    for (WorkbenchOperation operation : allWorkbenchOperations()) {
        if (rawValue(operation) == raw)
            return operation;
    }
    return std::nullopt;
}

QList<WorkbenchOperation> allWorkbenchOperations()
{
    return {WorkbenchOperation::images, WorkbenchOperation::mergePDF, WorkbenchOperation::splitPDF,
            WorkbenchOperation::rename, WorkbenchOperation::zip};
}

void honourCancel(const WorkbenchCancel &cancel)
{
    // A null flag means the work cannot be cancelled, so it is tested before the load.
    if (cancel && cancel->load())
        throw WorkbenchCancelled{};
}

QString WorkbenchOptions::validateName(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The limit counts UTF-8 bytes, not characters: 33 Chinese characters of three bytes make 99
    // and pass, 34 make 102 and fail.
    bool bad = trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")
               || trimmed.toUtf8().size() > 100;
    for (qsizetype i = 0; !bad && i < trimmed.size(); ++i) {
        const char32_t c = trimmed[i].unicode();
        bad = c == u'/' || c == u':' || c == u'\\' || QChar::category(c) == QChar::Other_Control;
    }
    if (bad)
        throw WorkbenchFailure(Lang::pick("名称不能为空，也不能包含路径分隔符或控制字符（最多100字节）",
                                          "Use a name of 1–100 bytes without path separators or control characters"));
    return trimmed;
}

QList<int> WorkbenchOptions::parsePages(const QString &text, int pageCount)
{
    if (pageCount < 1 || pageCount > 1000)
        throw WorkbenchFailure(Lang::pick("PDF 页数需为1至1000页", "PDF must contain 1–1000 pages"));
    QList<int> pages;
    const QString trimmed = text.trimmed();
    // Blank text means the whole document.
    if (trimmed.isEmpty()) {
        for (int i = 0; i < pageCount; ++i)
            pages << i;
        return pages;
    }
    QSet<int> taken;
    for (const QString &rawPart : trimmed.split(u',')) {
        // An empty part, as in "1,,2", still yields one empty piece, so pieces[0] exists and fails
        // as a number.
        const QStringList pieces = trimSpacesAndTabs(rawPart).split(u'-');
        if (pieces.size() > 2)
            throw syntaxFailure();
        const std::optional<qint64> first = readInteger(trimSpacesAndTabs(pieces[0]));
        if (!first || *first < 1 || *first > pageCount)
            throw syntaxFailure();
        qint64 last = *first;
        if (pieces.size() == 2) {
            const std::optional<qint64> end = readInteger(trimSpacesAndTabs(pieces[1]));
            // A reversed range such as 5-3 fails here, as does an end past the last page.
            if (!end || *end < *first || *end > pageCount)
                throw rangeFailure();
            last = *end;
        }
        for (qint64 page = *first; page <= last; ++page) {
            // With five pages, "3, 1-4" gives 2, 0, 1, 3: page 3 is already taken when the range
            // reaches it.
            if (!taken.contains(int(page - 1))) {
                taken.insert(int(page - 1));
                pages << int(page - 1);
            }
        }
    }
    return pages;
}
