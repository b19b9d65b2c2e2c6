#pragma once

// The fixture of the control tests: the object kit's fixture with the
// framework's classes known to the factory and every pause cut to nothing.

#include "ControlKit.h"
#include "ObjectKitTestSupport.h"
#include "registerUiClasses.h"

#include <QWidget>

namespace uitest {

class UiTest : public kit::KitTest {
protected:
    void SetUp() override
    {
        kit::KitTest::SetUp();
        bk::ui::registerClasses();
        bk::ui::setPauseScale(0);
    }
    void TearDown() override
    {
        bk::ui::setPauseScale(1);
        kit::KitTest::TearDown();
    }
};

} // namespace uitest
