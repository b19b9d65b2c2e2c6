/*
 * Makes a bkBizObj through the object factory for the current data session, sets its alias and
 * hands it the cursor's columns as text in aCursorFields.
 */
#include "tobizobj.h"

#include "DataSession.h"
#include "bkBizObj.h"
#include "bkObjectFactory.h"

using namespace bk;

bkBizObj* tobizobj(const QString& alias)
{
    DataSession& session = DataSession::current();
    bkObjectFactory& factory = bkObjectFactory::instance();
    factory.setNDataSession(session.id());
    auto* obj = qobject_cast<bkBizObj*>(factory.make(QStringLiteral("bkBizObj"), {}, {}, {QVariant(session.id())}));
    if (!obj) return nullptr;
    obj->setAlias(alias);
    obj->goTop();
    QStringList fields;
    // Without a cursor of that alias the object is still returned, with an empty field list and
    // its filter count not set here.
    if (CursorPtr c = session.find(alias.toStdString())) {
        for (const Field& f : c->schema().fields()) {
            QString def = QString::fromStdString(f.name) + QLatin1Char(' ') + QLatin1Char(f.typeLetter());
            // Width 10 with 2 decimals adds "(10,2)" for a numeric field; a character field of
            // width 10 adds "(10)".
            if (f.type == FieldType::Character) def += QStringLiteral("(%1)").arg(f.width);
            else if (f.type == FieldType::Numeric) def += QStringLiteral("(%1,%2)").arg(f.width).arg(f.decimals);
            fields << def;
        }
        obj->setNFilterCount(int(c->reccount()));
    }
    obj->setProperty("aCursorFields", fields);
    return obj;
}
