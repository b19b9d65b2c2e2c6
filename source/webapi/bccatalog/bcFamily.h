#pragma once

#include "bcProduct.h"

class bcOption;
class bcOptionValue;
class bcOptionset;
class bcOptionsetOption;

// A family of the catalogue as one product of the store whose choices come
// from an option set: one shared option per attribute with the attribute's
// values, linked into a set of the family's own. The building works on the
// snapshot oLocalRecord (option and set ids, active), which the catalogue
// writes back into the family row after the save.
class bcFamily : public bcProduct {
    Q_OBJECT

public:
    explicit bcFamily(QObject* parent = nullptr);

    // The product save, then (unless noOptions) the options, their values,
    // the set and a second product save naming the set.
    bool save(const bk::RecordPtr& local = nullptr) override { return save(local, false); }
    Q_INVOKABLE bool save(const bk::RecordPtr& local, bool noOptions);

    // The store id of the option of that ordinal ("1" to "3"), 0 when there
    // is none: made, renamed, or deleted when its label is empty.
    Q_INVOKABLE qlonglong makeOption(const bk::RecordPtr& snapshot, const QString& ordinal);
    // The option's values in the store made to match the attribute's.
    Q_INVOKABLE void addValues(const bk::RecordPtr& snapshot, const QString& ordinal);
    // The store id of the family's option set, 0 when it could not be saved.
    Q_INVOKABLE qlonglong makeOptionset(const bk::RecordPtr& snapshot);
    // The family's options linked into its set by ordinal; other links go.
    Q_INVOKABLE void addOptionsetOptions(const bk::RecordPtr& snapshot);
    // The snapshot's options, then its set, deleted; stops at the first
    // that stays. False without a snapshot.
    Q_INVOKABLE bool clearOptions();
    Q_INVOKABLE bool deleteOption(qlonglong optionId);
    Q_INVOKABLE bool deleteOptionset(qlonglong optionsetId);

    void preSaveHook(const bk::RecordPtr& remote) override;
    void postDeleteHook(const bk::RecordPtr& given, bool all) override;
    void setFieldDefaults() override;

private:
    bcOption* options();
    bcOptionValue* optionValues();
    bcOptionset* optionsets();
    bcOptionsetOption* optionsetOptions();
    // A delete that failed counts when the store answers that it has no such record.
    bool deleteById(bcBizObj* resource, qlonglong id);
};
