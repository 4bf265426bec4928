/*
 * Follows the application's platform integration to its accessibility object and activates that,
 * doing nothing if either pointer is null.
 */
#include "support/accessibility_on.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

void SwitchAccessibilityOn() {
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibility = integration->accessibility())
            accessibility->setActive(true);
}
