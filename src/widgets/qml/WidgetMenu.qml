import QtQuick
import Vesk.Design
import Vesk.Widgets

// A widget's menu: edit it, choose the large widgets' two buttons, add
// another, arrange them all, open the main window, remove it.
WidgetMenuList {
    id: main
    required property WidgetPanel panel
    keepOpen: buttons.visible

    entries: {
        const list = [{
                "key": "edit",
                "text": Lang.pick("编辑小组件…", "Edit Widget…")
            }];
        if (main.panel.size === "large")
            list.push({
                    "key": "left",
                    "text": Lang.pick("左边按钮", "Left Button"),
                    "submenu": true
                }, {
                    "key": "right",
                    "text": Lang.pick("右边按钮", "Right Button"),
                    "submenu": true
                });
        list.push({
                "key": "add",
                "text": Lang.pick("添加小组件…", "Add Widget…")
            }, {
                "key": "arrange",
                "text": Lang.pick("自动排列", "Arrange")
            }, {
                "key": "divider",
                "separator": true
            }, {
                "key": "open",
                "text": Lang.pick("打开Pemmo", "Open Pemmo")
            }, {
                "key": "remove",
                "text": Lang.pick("移除小组件", "Remove Widget"),
                "destructive": true
            });
        return list;
    }

    onChosen: key => {
        main.close();
        if (key === "edit")
            main.panel.edit();
        else if (key === "add")
            main.panel.addWidget();
        else if (key === "arrange")
            main.panel.arrange();
        else if (key === "open")
            main.panel.live.showMainWindow();
        else if (key === "remove")
            main.panel.remove();
    }
    onSubmenuAt: (key, place) => {
        const slot = key === "left" ? 0 : 1;
        buttons.slot = slot;
        buttons.entries = main.panel.live.actionMenu(main.panel.actions[slot]).map(a => ({
                    "key": a.action,
                    "text": a.title,
                    "symbol": a.symbol
                }));
        buttons.popupAt(place);
    }
    onVisibleChanged: {
        if (!main.visible)
            buttons.close();
    }

    // One button's twelve actions, the current one checked.
    WidgetMenuList {
        id: buttons
        objectName: "buttonMenu"
        property int slot: 0
        // Leaving both menus closes both.
        onVisibleChanged: {
            if (!buttons.visible && !main.active)
                main.checkLeft();
        }
        onChosen: key => {
            buttons.close();
            main.close();
            main.panel.chooseButton(buttons.slot, key);
        }
    }
}
