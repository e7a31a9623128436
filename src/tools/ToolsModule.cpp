/*
 * Declares what the desktop tools contribute to the program: four pages, four services and a
 * section of the shortcuts settings. It only describes them; the pages are named by resource path
 * and the settings model is given as a factory. Everything goes through the Contributions object
 * passed in, and no state is kept here.
 */
#include "tools/ToolsModule.h"

#include "foundation/Contributions.h"
#include "tools/ClipboardHistoryService.h"
#include "tools/LidAwakeService.h"
#include "tools/ShortcutsSettingsSection.h"
#include "tools/WindowSnapService.h"
#include "tools/WorkbenchService.h"

void registerTools(Contributions &contributions)
{
    // Designated initialisers must follow the order in which the fields are declared. The view is
    // plain text, so a wrong path still compiles and shows only when the page is loaded. The
    // search words mix Chinese and English, whatever the current language.
    contributions.addPage({
        .id = QStringLiteral("quickTools"),
        .view = QStringLiteral("qrc:/Vesk/Tools/qml/pages/QuickTools.qml"),
        .toolboxZh = QString::fromUtf8("常用系统操作"),
        .toolboxEn = QString::fromUtf8("Common system actions"),
        .searchWords = Contributions::words({"亮屏", "keyboard", "键盘", "awake"}),
    });
    contributions.addPage({
        .id = QStringLiteral("workbench"),
        .view = QStringLiteral("qrc:/Vesk/Tools/qml/pages/Workbench.qml"),
        .toolboxZh = QString::fromUtf8("处理图片、PDF 和文件"),
        .toolboxEn = QString::fromUtf8("Process images, PDFs and files"),
        .searchWords = Contributions::words({"PDF", "压缩", "ZIP", "图片", "convert", "image", "files"}),
    });
    contributions.addPage({
        .id = QStringLiteral("windowSnap"),
        .view = QStringLiteral("qrc:/Vesk/Tools/qml/pages/WindowSnapping.qml"),
        .toolboxZh = QString::fromUtf8("整理窗口布局"),
        .toolboxEn = QString::fromUtf8("Arrange windows"),
        .searchWords = Contributions::words({"窗口", "分屏", "window", "snap", "layout"}),
    });
    contributions.addPage({
        .id = QStringLiteral("clipboard"),
        .view = QStringLiteral("qrc:/Vesk/Tools/qml/pages/Clipboard.qml"),
        .toolboxZh = QString::fromUtf8("查找复制过的内容"),
        .toolboxEn = QString::fromUtf8("Find copied items"),
        .searchWords = Contributions::words({"剪贴板", "clipboard", "copy", "paste", "复制", "粘贴"}),
    });
    contributions.addService<LidAwakeService>(1, {});
    contributions.addService<ClipboardHistoryService>(2, {});
    contributions.addService<WorkbenchService>(3, {});
    // The one service here with an explicit gate. WindowSnap::start() tests safe mode as well, so
    // a call from elsewhere, such as the page's switch, is held back too.
    contributions.addService<WindowSnapService>(2, ServiceGate::notInSafeMode());
    // Each call of makeModel creates a new section object and passes on the caller's parent;
    // nothing is created during registration.
    contributions.addSettingsSection({
        .place = QStringLiteral("shortcuts"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Tools/qml/ShortcutsSection.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new ShortcutsSettingsSection(parent); },
    });
}
