/*
 * Walks every text template and switches it on or off by its own dates. The start rule and then
 * the expiry rule work on the same record and ask for a save through the job's shared save flag,
 * so a template is written at most once per run. The result is the same inside and outside the
 * daily chain.
 */
#include "bkwMaintTextTemplate.h"

#include "AppServices.h"
#include "MaintKit.h"
#include "bkwTextTemplateCursorAdapter.h"

using bk::Value;
using bk::maintenance::dateOf;
using bk::maintenance::flag;
using bk::maintenance::jobToday;

bkwMaintTextTemplate::bkwMaintTextTemplate(QObject* parent) : bkwMaint(parent) {}

bool bkwMaintTextTemplate::init(const QVariantList& values)
{
    if (!bkwMaint::init(values)) return false;
    m_templates = qobject_cast<bkwTextTemplateCursorAdapter*>(
        getObjectRef(QStringLiteral("textTemplate"), QStringLiteral("oTextTemplate")));
    return m_templates != nullptr;
}

QDateTime bkwMaintTextTemplate::doMaintenance(bool)
{
    emit progressReset();
    emit progressCaption(QStringLiteral("Daily Text Template Maintenance"));
    // A template table that cannot be read leaves the step due again.
    if (m_templates->query() < 0) {
        bk::AppServices::current().trace(QStringLiteral("The text-template table could not be read: nothing done."),
                                         QStringLiteral("bkwMaintTextTemplate"), true);
        return {};
    }
    for (m_templates->goTop(); !m_templates->eof(); m_templates->skip()) {
        const bk::RecordPtr record = m_templates->getRecord();
        // The flag belongs to the job, not to the record: left on from the template before, it
        // would save this one without a change.
        setSaveTable(false);
        startTemplate(record);
        expireTemplate(record);
        if (lSaveTable()) {
            // The rules changed the record object, so it is handed back to the table before the
            // save.
            m_templates->setRecord(record);
            m_templates->save();
            setSaveTable(false);
        }
    }
    return now();
}

void bkwMaintTextTemplate::startTemplate(const bk::RecordPtr& record)
{
    // Without automatic start the active switch is left as it was set by hand.
    if (!flag(record, "autoStart")) return;
    const bk::Date today = jobToday();
    const bk::Date start = dateOf(record->get("autoStartDate"));
    const bk::Date expiry = dateOf(record->get("autoExpireDate"));
    const bool started = start <= today;
    const bool notEnded = expiry.isEmpty() || today.days <= expiry.days + 1;
    if (started && notEnded) {
        if (!flag(record, "active")) {
            record->set("active", Value(true));
            setSaveTable(true);
        }
    } else if (start > today) {
        record->set("active", Value(false));
        setSaveTable(true);
    }
}

void bkwMaintTextTemplate::expireTemplate(const bk::RecordPtr& record)
{
    // A template that is already inactive returns here, so an expired one is not saved again on
    // each run.
    if (!flag(record, "active") || !flag(record, "autoExpire")) return;
    const bk::Date expiry = dateOf(record->get("autoExpireDate"));
    // The expiry day itself still counts as active: with expiry on day 100, this rule leaves the
    // template on at day 100 and switches it off at day 101.
    if (expiry.isEmpty() || expiry >= jobToday()) return;
    record->set("active", Value(false));
    setSaveTable(true);
}
