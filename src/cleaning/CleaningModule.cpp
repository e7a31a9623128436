/*
 * Declares to the program what the cleaning area offers: its pages by QML address, its background
 * service and its settings sections. Registration only stores descriptions. A section's model
 * comes from its makeModel function, which receives the parent, and the sections that depend on
 * AutoCleanService look it up at that moment. Sections that share a place carry different order
 * numbers.
 */
#include "cleaning/CleaningModule.h"

#include "cleaning/AlertsSection.h"
#include "cleaning/AutoClean.h"
#include "cleaning/AutoCleanService.h"
#include "cleaning/CleaningPrefsSection.h"
#include "cleaning/ScheduledCleanSettings.h"
#include "design/SettingsSections.h"
#include "foundation/Contributions.h"
#include "foundation/InstalledServices.h"

#include <QCoreApplication>

namespace {

// The scheduled clean-up's section, over the program's clean-up when this
// build has it. A run started in the section goes on when the page goes;
// its result shows as the clean-up message either way.
QObject *makeScheduledClean(QObject *parent)
{
    AutoCleanService *service = InstalledServices::find<AutoCleanService>();
    ScheduledCleanSettings::Run run;
    if (service) {
        // Without the service, run stays an empty function and the section is told so by its first
        // argument, which is false.
        run = [service] {
            // The continuation is bound to qApp, not to the section, so the report is still made
            // after the section is destroyed. It passes the total on, so the caller's future
            // carries the same result.
            return service->autoClean().run().then(qApp, [](const RemoveResult &total) {
                SettingsSections::shared()->report(Feedback::cleanup(total));
                return total;
            });
        };
    }
    return new ScheduledCleanSettings(service != nullptr, std::move(run), parent);
}

} // namespace

void registerCleaning(Contributions &contributions)
{
    contributions.addPage({
        .id = QStringLiteral("junk"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/JunkPageView.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("chatFiles"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/ChatFilesPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("slimmer"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/SlimmerPage.qml"),
    });
    contributions.addPage({
        .id = QStringLiteral("privacy"),
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/pages/PrivacyPage.qml"),
    });
    contributions.addService<AutoCleanService>(4, ServiceGate::notInSafeMode());

    contributions.addSettingsSection({
        .place = QStringLiteral("general"),
        .order = 30,
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/CleaningPrefsGroup.qml"),
        .makeModel = [](QObject *parent) -> QObject * { return new CleaningPrefsSection(parent); },
    });
    contributions.addSettingsSection({
        .place = QStringLiteral("automation"),
        .order = 10,
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/AlertsGroup.qml"),
        .makeModel = [](QObject *parent) -> QObject * {
            // Looked up when the section is made, not during registration, so the answer reflects
            // the services installed by then.
            return new AlertsSection(InstalledServices::find<AutoCleanService>() != nullptr, parent);
        },
    });
    contributions.addSettingsSection({
        .place = QStringLiteral("automation"),
        .order = 20,
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/ScheduledCleanSection.qml"),
        .makeModel = makeScheduledClean,
    });
    contributions.addSettingsSection({
        .place = QStringLiteral("advanced"),
        .order = 30,
        .view = QStringLiteral("qrc:/Vesk/Cleaning/qml/OldBackupsSection.qml"),
    });
}
