#pragma once

#include "quorvelBizObj.h"

// The service's main import job: its start and its state. Keeps no cursor;
// callers make a new one for every check.
class quorvelUserJob : public quorvelBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cStatus MEMBER m_cStatus)

public:
    explicit quorvelUserJob(QObject* parent = nullptr);

    // Asks the service to start the job; true when it did, with cStatus
    // "Job " + the job's state + "."; "Error." and the service's message in
    // cErrorText when it refused.
    Q_INVOKABLE bool run();
    // "Status unknown." without a JSON answer, "No jobs pending.", or "Job "
    // + the first job's state in lower case + ".".
    Q_INVOKABLE QString getStatus();

    QString m_cStatus;

protected:
    bool hasCursor() const override { return false; }

private:
    // The parsed answer when the text is a JSON object, else null.
    bk::RecordPtr answerObject(const std::string& text);
    static QString jobText(const bk::RecordPtr& answer);
};
