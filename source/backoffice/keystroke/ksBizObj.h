#pragma once

#include "bkCursorFromCSV.h"
#include "Record.h"

#include <QString>
#include <QStringList>

// The base of every Keystroke object. Keystroke is reached only through
// files and two programs of its own in the Keystroke folder: the report
// runner writes the export of a cue, the transaction import reads a text
// file of key=value lines. Both are started detached with an argument list
// and watched only through the files they leave.
class ksBizObj : public bkCursorFromCSV {
    Q_OBJECT
    Q_PROPERTY(int nTimeoutSeconds MEMBER m_nTimeoutSeconds)
    Q_PROPERTY(int nWaitInterval MEMBER m_nWaitInterval)
    Q_PROPERTY(QString cSaveFile MEMBER m_cSaveFile)
    Q_PROPERTY(QString cKSCueID MEMBER m_cKSCueID)
    Q_PROPERTY(QString cRequest MEMBER m_cRequest)
    Q_PROPERTY(bool lNoExport MEMBER m_lNoExport)

public:
    explicit ksBizObj(QObject* parent = nullptr);
    ~ksBizObj() override;

    // The folder and the cue come from the profile at creation.
    bool init(const QVariantList& values = {}) override;

    // Runs the report runner and waits for the export; true when the file
    // could be opened within the attempts.
    bool ksExport();
    void preQueryHook() override;

    // The field's value trimmed and right-aligned to the field's width.
    QString fixKey(const bk::RecordPtr& record, const QString& field);
    // The record as key=value lines in map order; null: the current row.
    QString remapToKS(bk::RecordPtr record = nullptr);
    // Writes the current row as a transaction file and runs the import
    // program; true when the program took the file within the attempts.
    bool save();

    int nTimeoutSeconds() const { return m_nTimeoutSeconds; }
    QString cRequest() const { return m_cRequest; }
    QString cSaveFile() const { return m_cSaveFile; }

    // A program setting of the profile as the path to start: a name without
    // folder lies in the Keystroke folder.
    static QString programPath(const QString& setting, const QString& fallback);
    // The Keystroke folder of the profile, with its trailing separator.
    static QString keystrokeFolder();
    // A folder setting with its trailing separator (empty stays empty).
    static QString withSeparator(QString folder);
    // A text field's value without blanks around it; empty for other kinds.
    static std::string trimmedText(const bk::Record& record, std::string_view field);
    static std::string trimmed(std::string_view text);

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // Text values are stored in fields of other types converted.
    void beforeSetRecord(const bk::RecordPtr& record) override;

    virtual QString beforeRemapToKS(const bk::RecordPtr& record, const QString& text) { return text; }
    virtual QString beforeRemapToKSField(const bk::RecordPtr& record, const QString& line) { return line; }
    virtual QString afterRemapToKS(const bk::RecordPtr& record, const QString& text) { return text; }
    virtual bool allowSerialize(const QString& field) { return true; }

    // Starts the program detached in the Keystroke folder; false (with
    // cErrorText) when it could not be started.
    bool runProgram(const QString& program, const QStringList& arguments);
    // Up to nTimeoutSeconds attempts, nWaitInterval ms apart, letting events
    // run; true as soon as the file exists and opens for reading.
    bool waitForFile(const QString& path);

    int m_nTimeoutSeconds = 60;
    int m_nWaitInterval = 1000;
    QString m_cSaveFile;
    QString m_cKSCueID;
    QString m_cRequest;
    bool m_lNoExport = false;
};
