#include "bkRecord.h"

#include "QObjectAdapter.h"

#include <QMetaProperty>

bool bkRecord::init(const QVariantList& values)
{
    if (!values.isEmpty())
        if (QObject* source = bk::QObjectAdapter::objectOf(values.first())) populateProperties(source);
    return bkCustom::init(values);
}

void bkRecord::populateProperties(QObject* source)
{
    if (!source) return;
    const QMetaObject* mo = source->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (qstrcmp(p.name(), "objectName") == 0) continue;
        newProperty(QString::fromLatin1(p.name()), p.read(source));
    }
    for (const QByteArray& name : source->dynamicPropertyNames())
        newProperty(QString::fromUtf8(name), source->property(name.constData()));
}

void bkRecord::newProperty(const QString& name, const QVariant& value)
{
    const QByteArray key = bk::QObjectAdapter::findProperty(this, name.toStdString());
    if (!key.isEmpty() && bk::QObjectAdapter::isReadOnly(this, name.toStdString())) return;
    setProperty(key.isEmpty() ? name.toUtf8().constData() : key.constData(), value);
}
