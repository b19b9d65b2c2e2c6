#pragma once

// A maintenance form syncing through the real web engine against the fake
// store: the framework's, the editors' and the forms' classes known to the
// factory, the store started, and the form released however the test ends.

#include "../sync/web/WebPushTestSupport.h"

#include "ControlKit.h"
#include "bkForm.h"
#include "registerEditorsClasses.h"
#include "registerFormsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QPointer>

namespace formstest {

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
    // The form of that factory key, kept for the tear-down.
    template <typename Form>
    Form* open(const char* key)
    {
        auto* f = qobject_cast<Form*>(bkObjectFactory::createInstance(QString::fromLatin1(key), {}));
        form = f;
        return f;
    }
    QPointer<bkForm> form;
};

} // namespace formstest
