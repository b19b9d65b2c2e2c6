#include "MaintTestSupport.h"

namespace mainttest {

QDateTime RecordingJob::answer(const QString& key)
{
    // Each job its own minute, so the stamp tells which job gave it.
    static const QStringList order{"maintPhoto", "maintTT", "maintProduct", "maintProductPurge", "maintDropShipPricing"};
    return today(12, int(order.indexOf(key)) + 1, 0);
}

void registerRecordingJobs(const QStringList& keys)
{
    for (const QString& key : keys) {
        bkObjectFactory::registerClass<RecordingJob>(key, [key] { return new RecordingJob(key); });
        if (key == QLatin1String("maintProduct"))
            bkObjectFactory::registerClass<RecordingJob>(QStringLiteral("bkwMaintProduct"), [key] { return new RecordingJob(key); });
    }
}

} // namespace mainttest
