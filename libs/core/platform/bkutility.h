#pragma once

#include "bkCustom.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

// INI files, keyword parameters, string counting, two-digit-year dates and
// data-session switching for scripts and plug-ins.
class bkutility : public bkCustom {
    Q_OBJECT
public:
    explicit bkutility(QObject* parent = nullptr);
    ~bkutility() override;

    // Profile-file semantics: section and entry names compare without regard
    // to case, blanks around a value are dropped and so is one pair of quotes
    // around it; a missing file, section or entry gives the default (a text
    // default, otherwise empty). Values are read up to 2047 characters.
    Q_INVOKABLE QString readINI(const QString& file, const QString& section, const QString& entry,
                                const QVariant& defaultValue = QVariant()) const;
    // Creates the file and the section when missing, replaces the entry in
    // place or adds it at the end of its section; a null value removes the
    // entry. The file is replaced whole, never left half written.
    Q_INVOKABLE bool writeINI(const QString& file, const QString& section, const QString& entry,
                              const QVariant& value) const;

    // KEYWORD: value, KEYWORD: value. The value is read as a constant (quoted
    // text, number, .T./.F.) and never run; false when the keyword is absent.
    Q_INVOKABLE QVariant parseParm(const QString& keyword, const QString& text) const;
    Q_INVOKABLE int countStrInStr(const QString& substring, const QString& text) const;
    // Month/day/year; a two-digit year above the pivot is in the 1900s.
    // A text that is not a date gives an invalid date.
    Q_INVOKABLE QDate ctod2k(const QString& dateText, int pivotYear = 90) const;

    Q_INVOKABLE int getDataSessionID(QObject* object) const;
    Q_INVOKABLE void setObjectDataSession(QObject* object) const;

    // An eight-character name unique within the run; no file is created.
    Q_INVOKABLE QString tmpFile(const QVariant& extension = QVariant(), bool inTempFolder = false) const;
    Q_INVOKABLE void releaseAllLike(const QString& pattern) const;

private:
    int m_dataSessionId;
};
