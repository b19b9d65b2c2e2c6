#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class bkwMaint;

// A step of the daily chain: decides whether its job is due today, binds the
// job's progress to the caller's window, runs it, keeps its completion time
// as the step's run stamp among the shared options and reports completion.
// run answers false when the step was not due or its job is not in this
// build; otherwise nothing of use.
class bkwMaintStep : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE QVariant run(const QVariant& toProgress = {}, bool tlForce = false);

    // Whether a step last stamped then is due now: not when it completed
    // since local midnight.
    static bool isDue(const QDateTime& stamp, const QDateTime& now);

protected:
    struct Spec {
        const char* stamp;
        const char* jobKey;
        const char* completion;
        bool fromBatch; // the job's doMaintenance argument
    };
    virtual Spec spec() const = 0;
    // The window the step works with; the drop-ship step makes its own.
    virtual QObject* window(QObject* given) { return given; }
    // Runs the step's job(s) and answers the stamp; nullopt when the job's
    // key makes nothing here.
    virtual std::optional<QDateTime> runJobs(QObject* progress);

    // Makes the job by key; null (and a trace line) when the key makes none.
    bkwMaint* makeJob(const char* key);
    // The job's events to the window, made non-cancellable, shown modeless;
    // nothing in unattended runs.
    static void bind(bkwMaint* job, QObject* progress);
    static QDateTime runJob(QObject* job, bool fromBatch);

    std::vector<std::unique_ptr<QObject, void (*)(QObject*)>> m_jobs;
};

class batchMaintPhoto : public bkwMaintStep {
    Q_OBJECT
protected:
    Spec spec() const override;
};

class batchMaintTextTemplate : public bkwMaintStep {
    Q_OBJECT
protected:
    Spec spec() const override;
};

// The product job, then the automatic purge while it is switched on: the
// purge's time becomes the step's stamp.
class batchMaintProduct : public bkwMaintStep {
    Q_OBJECT
protected:
    Spec spec() const override;
    std::optional<QDateTime> runJobs(QObject* progress) override;
};

// Works with a progress window of its own when given none, shown even in
// unattended runs and even when the step is not due.
class batchUpdateDSPricing : public bkwMaintStep {
    Q_OBJECT
protected:
    Spec spec() const override;
    QObject* window(QObject* given) override;

private:
    std::unique_ptr<QObject, void (*)(QObject*)> m_own{nullptr, nullptr};
};

// The chain: photo, text templates, products, the merchant feeds (only in
// unattended runs with the feeds switched on) and drop-ship pricing (while
// drop ship is switched on), each followed by its trace line.
class batchMaintDaily : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE QVariant run(const QVariant& toProgress = {}, bool tlForce = false);
};
