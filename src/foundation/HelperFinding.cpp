/*
 * Hands an address text to the desktop only if it parses strictly and names a scheme.
 */
#include "foundation/HelperFinding.h"

#include "platform/desktop/Workspace.h"

#include <QUrl>

bool openURLString(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return platform::Workspace::shared().openURL(url);
}
