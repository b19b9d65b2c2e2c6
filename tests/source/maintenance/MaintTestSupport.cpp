#include "MaintTestSupport.h"

namespace mainttest {

QDateTime RecordingJob::answer(const QString& key)
{
    // Each job its own minute, so the stamp tells which job gave it.
    static const QStringList order{"maintPhoto", "maintTT", "maintProduct", "maintProductPurge", "maintDropShipPricing"};
    // maintPhoto at index 0 answers 12:01 and maintProductPurge at index 3 answers 12:04; a key
    // outside the list has index -1 and answers 12:00.
    return today(12, int(order.indexOf(key)) + 1, 0);
}

QString jobClass(const QString& key) { return shelltest::lookupClass(key); }

void registerRecordingJobs(const QStringList& keys)
{
    for (const QString& key : keys) {
        bkObjectFactory::registerClass<RecordingJob>(key, [key] { return new RecordingJob(key); });
        if (const QString cls = jobClass(key); !cls.isEmpty())
            bkObjectFactory::registerClass<RecordingJob>(cls, [key] { return new RecordingJob(key); });
    }
}

void registerNothing(const QString& key)
{
    for (const QString& name : {key, jobClass(key)})
        if (!name.isEmpty()) bkObjectFactory::registerClass(name, [](const QVariantList&) -> QObject* { return nullptr; });
}

} // namespace mainttest
