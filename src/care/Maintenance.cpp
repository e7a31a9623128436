/*
 * Holds the fixed table of maintenance jobs, finds one by its id and judges whether a run
 * succeeded. The table describes the jobs only; their ids lead to the commands elsewhere.
 */
#include "care/Maintenance.h"

namespace Maintenance {

const QList<Job> &jobs()
{
    // A static table, built once at the first call, so pointers into it stay valid until the
    // program ends. The ids also select the platform's command, so renaming one here alone would
    // break that link. The last value in each row chooses between the administrator route and a
    // plain run.
    static const QList<Job> table{
        {"flushDNS", "刷新 DNS 缓存", "Flush DNS Cache", "网页打不开但网络已连上时试试",
         "Try it when pages won't load but the network is up", "network", true},
        {"fontCache", "重建字体缓存", "Rebuild Font Cache", "字体显示异常或缺字时试试",
         "Try it when fonts look wrong or go missing", "textformat.size", false},
        {"openWithList", "重建“打开方式”列表", "Rebuild “Open With” List", "菜单里出现重复或失效的 App 时试试",
         "Try it when the menu lists duplicate or missing apps", "doc.on.doc", false},
        {"fileTypes", "重建文件类型数据库", "Rebuild File Types", "文件被错误的 App 打开时试试",
         "Try it when files open in the wrong app", "doc.badge.gearshape", false},
        {"spotlight", "重建 Spotlight 索引", "Rebuild Spotlight Index", "搜索不到文件时试试",
         "Try it when search can't find files", "sparkles", true},
        {"periodic", "运行系统维护脚本", "Run Maintenance Scripts", "清理系统日志和临时文件",
         "Clears old system logs and temporary files", "wrench.and.screwdriver", true},
        {"purge", "释放闲置内存", "Free Inactive Memory", "把缓存的内存交还给系统",
         "Hands cached memory back to the system", "memorychip", true},
    };
    return table;
}

const Job *job(const QString &id)
{
    for (const Job &entry : jobs()) {
        // An exact, case-sensitive match; an unknown id gives nullptr, which callers have to test.
        if (id == QLatin1String(entry.id))
            return &entry;
    }
    return nullptr;
}

bool succeeded(const ProcessOutput &output)
{
    // Status alone is not enough: it says nothing about a tool that never started or was stopped
    // at its time limit.
    return output.launched && !output.timedOut && output.status == 0;
}

} // namespace Maintenance
