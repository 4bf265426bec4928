// Switches Qt's accessibility on for a test process on a platform without a screen-reader bridge
// (offscreen), so that events reach an update handler: Qt hands them on only while the platform's
// accessibility is active, and only the platform interface can make it so.
#pragma once

void SwitchAccessibilityOn();
