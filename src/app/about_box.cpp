#include "app/about_box.h"

#include "app/app_icon.h"
#include "app/version.h"
#include "platform/standard_controls.h"
#include "platform/window_class.h"

namespace {

constexpr uint32_t kVisibleChild = WS_CHILD | WS_VISIBLE;

// The About box, in dialog units.
const DLGITEMTEMPLATE kAboutItems[] = {
    {"Static", kApplicationIconPath, kVisibleChild | SS_ICON, {14, 14, 20, 20}, 0},
    {"Static", kProductAndVersion, kVisibleChild | SS_NOPREFIX, {42, 14, 179, 8}, 0},
    {"Static", "Copyright (C) 2026 Tarnwick authors", kVisibleChild, {42, 26, 148, 8}, 0},
    {"Button", "OK", kVisibleChild | BS_DEFPUSHBUTTON, {213, 52, 50, 14}, IDOK},
};

const DLGTEMPLATE kAboutTemplate{"About Tarnwick", {270, 73}, kAboutItems};

} // namespace

CAboutBox::CAboutBox(QWidget* parent) : CTemplateDialog(kAboutTemplate, parent) {
    InitApplicationResources();
    RegisterStandardControls();
    setModal(true);
}
