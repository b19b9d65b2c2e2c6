#pragma once

// A form of the forms library against the fake store through the real web
// engine: the engine's world, the framework's, the editors' and the forms'
// classes, and the form the test opened released at the end.

#include "../sync/web/WebPushTestSupport.h"

#include "ControlKit.h"
#include "bkForm.h"
#include "registerEditorsClasses.h"
#include "registerFormsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QPointer>

namespace formstest {

template <typename Form>
class FormOnTheStore : public webpushtest::WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        if (HasFatalFailure()) return;
        bk::ui::setPauseScale(0);
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::forms::registerClasses();
        app.setProperty("lSyncForce", false);
        app.setProperty("lSyncForceImages", false);
        startStore();
    }
    void TearDown() override
    {
        if (form) {
            form->setHideOnClose(false);
            form->release();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bk::ui::setPauseScale(1);
        WebPush::TearDown();
    }
    // The form as the factory makes it under its class name.
    Form* make(const char* className)
    {
        form = qobject_cast<Form*>(bkObjectFactory::createInstance(QString::fromLatin1(className), {}));
        return form;
    }
    QPointer<Form> form;
};

} // namespace formstest
