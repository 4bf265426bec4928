// The About box: icon, product name and version, a rights notice and OK; modal.
#pragma once

#include "platform/dialog_template.h"

class CAboutBox : public CTemplateDialog {
    Q_OBJECT
public:
    explicit CAboutBox(QWidget* parent = nullptr);
};
