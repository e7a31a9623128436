#pragma once

#include "tools/WorkbenchTypes.h"

#include <QString>

// The operations of the workbench's engine, each writing into a preview
// folder and appending what it made. They run on a worker; failures throw
// WorkbenchFailure, cancellation WorkbenchCancelled.
namespace WorkbenchSteps {

struct Job
{
    const QList<QUrl> &inputs;
    const WorkbenchOptions &options;
    QString folder;
    QList<WorkbenchOutput> &outputs;
    WorkbenchCancel cancel;
};

void convertImages(const Job &job);
void mergePDF(const Job &job);
void splitPDF(const Job &job);
void renameCopies(const Job &job);
void zipInputs(const Job &job);

// The last component of a URL's path.
QString fileName(const QUrl &url);
// A failure telling the user what `errnum` means, in their language.
WorkbenchFailure systemFailure(int errnum);

} // namespace WorkbenchSteps
