import QtQuick
import Vesk.Design
import Vesk.Mascot

// The mascot: its profile card and four personality settings.
Column {
    id: tab
    required property MascotSettingsSection section
    spacing: 18

    // Made afresh each time the tab is built.
    PemmoProfileCard {
        width: tab.width
        pageTitles: SettingsSections.pageTitles
        onOpenPage: name => SettingsSections.openPage(name)
    }

    SettingsGroup {
        width: tab.width
        title: Lang.pick("性格", "Personality")
        PrefRow {
            available: tab.section.built
            symbol: "bubble.left.fill"
            tint: Theme.palette.clean
            title: Lang.pick("活跃度", "Chattiness")
            note: Lang.pick("安静：不主动说话，不提醒歇会儿，只在你戳它时回应；适合办公室",
                            "Quiet: no unprompted talk or break reminders, only replies when poked")
            SegmentedPicker {
                objectName: "chattinessPicker"
                width: Math.max(200, wholeWidth)
                accessibleName: Lang.pick("活跃度", "Chattiness")
                options: [
                    { value: 0, label: Lang.pick("安静", "Quiet") },
                    { value: 1, label: Lang.pick("正常", "Normal") },
                    { value: 2, label: Lang.pick("话痨", "Chatty") }
                ]
                value: tab.section.chatty
                onPicked: v => tab.section.setChatty(v)
            }
        }
        PrefRow {
            available: tab.section.built
            symbol: "quote.bubble.fill"
            tint: Theme.palette.care
            title: Lang.pick("人生感悟", "Life Advice")
            note: Lang.pick("闲下来时偶尔说两句大白话，右键Pemmo也能点一句",
                            "Shares a down-to-earth thought now and then; right-click Pemmo for one anytime")
            SmallSwitch {
                objectName: "pemmoWisdomSwitch"
                checked: tab.section.wisdom
                onToggled: tab.section.setWisdom(checked)
            }
        }
        PrefRow {
            available: tab.section.built
            symbol: "clock.fill"
            tint: Theme.palette.soft
            title: Lang.pick("按时段换造型", "Outfits by time of day")
            note: Lang.pick("上班、午饭、下班、周末、深夜换不同造型；关掉后一直是平常样",
                            "Changes look for work, lunch, evening, weekend and late night; off keeps the everyday look")
            SmallSwitch {
                objectName: "pemmoLookByTimeSwitch"
                checked: tab.section.lookByTime
                onToggled: tab.section.setLookByTime(checked)
            }
        }
        PrefRow {
            symbol: "figure.wave"
            tint: Theme.palette.space
            title: Lang.pick("在其他页面陪着你", "Show Pemmo on other pages")
            note: Lang.pick("待在侧边栏底部，切页面时蹦一下", "Sits at the bottom of the sidebar and hops when you switch pages")
            SmallSwitch {
                objectName: "pemmoCompanionSwitch"
                checked: tab.section.companion
                onToggled: tab.section.setCompanion(checked)
            }
        }
    }
}
