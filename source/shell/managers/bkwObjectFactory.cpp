#include "bkwObjectFactory.h"

#include "bkwClassFactory.h"

bkwObjectFactory::bkwObjectFactory(QObject* parent) : bkObjectFactory(parent) { m_name = QStringLiteral("bkwObjectFactory"); }

bool bkwObjectFactory::init(const QVariantList& values)
{
    if (!property("oClassFactory").value<QObject*>()) {
        auto* cf = new bkwClassFactory(this);
        setProperty("oClassFactory", QVariant::fromValue<QObject*>(cf));
        cf->init();
    }
    return bkObjectFactory::init(values);
}
