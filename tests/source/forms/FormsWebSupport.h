#pragma once

// The forms over the real web engine and the fake store: the framework's,
// the editors' and the forms' classes known to the factory, the force flags
// off, the store started; every form opened is released at the end.

#include "../sync/web/WebPushTestSupport.h"

#include "ControlKit.h"
#include "bkForm.h"
#include "registerEditorsClasses.h"
#include "registerFormsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace formstest {

class FormsOnTheStore : public webpushtest::WebPush {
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
        bindStoreClasses();
        startStore();
    }
    void TearDown() override
    {
        for (auto& f : forms)
            if (f) {
                f->setHideOnClose(false);
                f->release();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bk::ui::setPauseScale(1);
        WebPush::TearDown();
    }
    // The store's classes a test needs beyond the profile's, bound before
    // the store starts.
    virtual void bindStoreClasses() {}
    // Made by the factory under its class name, as the menus make it.
    template <typename Form>
    Form* open(const char* key)
    {
        auto* f = qobject_cast<Form*>(bkObjectFactory::createInstance(QString::fromLatin1(key), {}));
        EXPECT_NE(f, nullptr) << key;
        if (f) forms << f;
        return f;
    }
    QList<QPointer<bkForm>> forms;
};

} // namespace formstest
