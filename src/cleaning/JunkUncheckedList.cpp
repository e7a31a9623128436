/*
 * Serves the junk categories with unread places to QML, one row per category. A row is just an
 * index into the model's category list, so data() looks the category up again for each role and
 * keeps no copy. Texts are therefore picked in the language current at the call.
 */
#include "cleaning/JunkUncheckedList.h"

#include "cleaning/JunkModel.h"
#include "cleaning/JunkPage.h"
#include "foundation/FS.h"
#include "foundation/Lang.h"
#include "foundation/ScanCoverage.h"

JunkUncheckedList::JunkUncheckedList(JunkPage *page)
    : JunkIndexList(page)
{
}

QHash<int, QByteArray> JunkUncheckedList::roleNames() const
{
    return {
        {CategoryIdRole, "categoryId"}, {TitleRole, "title"},       {SymbolRole, "symbol"},     {ColorRole, "tint"},
        {DetailRole, "detail"},         {NeedsFDARole, "needsFDA"}, {HasPathsRole, "hasPaths"}, {PathsRole, "paths"},
        {ReasonRole, "reason"},         {ReasonsRole, "reasons"},
    };
}

QVariant JunkUncheckedList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_page->junk())
        return {};
    const QList<JunkCategory> &cats = m_page->junk()->categories();
    const int ci = m_indices.at(index.row());
    // An index beyond the present category list answers empty instead of reading past the end.
    if (ci >= cats.size())
        return {};
    const JunkCategory &cat = cats.at(ci);
    switch (role) {
    case CategoryIdRole:
        return cat.id;
    case TitleRole:
        return cat.title;
    case SymbolRole:
        return cat.symbol;
    case ColorRole:
        return cat.color;
    case DetailRole:
        // Cancellation is tested first: a cancelled category may have no unread place, and the
        // count would then say 0.
        if (cat.scanCancelled)
            return Lang::pick("扫描已取消，结果不完整", "Scan cancelled — partial results");
        return Lang::counted(cat.unchecked.size(), "%1 个位置没能读取", "%1 location couldn't be read",
                             "%1 locations couldn't be read");
    case NeedsFDARole:
        return cat.needsFDA;
    case HasPathsRole:
        return !cat.unchecked.isEmpty();
    case PathsRole: {
        QStringList paths;
        // With 250 unread places, 100 paths come back while DetailRole still says 250.
        for (qsizetype i = 0; i < cat.unchecked.size() && i < pathCap; ++i)
            paths << FS::tildePath(cat.unchecked.at(i));
        return paths;
    }
    case ReasonRole:
        return cat.needsFDA
                   ? Lang::pick("缺少完全磁盘访问权限，或文件被锁定", "Full Disk Access missing, or the file is locked")
                   : Lang::pick("读取失败，请检查权限、文件锁定或磁盘连接",
                                "Couldn't read — check permissions, locks or the disk");
    case ReasonsRole: {
        const QString shared = data(index, ReasonRole).toString();
        QStringList reasons;
        // Same order and cap as PathsRole, so reason i belongs to path i. The lookup uses the
        // stored path, not the tilde form that PathsRole shows.
        for (qsizetype i = 0; i < cat.unchecked.size() && i < pathCap; ++i)
            reasons << ScanCoverage::shownReason(cat.uncheckedReasons.value(cat.unchecked.at(i), shared));
        return reasons;
    }
    default:
        return {};
    }
}

#include "moc_JunkUncheckedList.cpp"
