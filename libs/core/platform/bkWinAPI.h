#pragma once

#include "bkSession.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <memory>

class bkCast;

// Ends the process with an exit code and gives the local offset from UTC.
class bkWinAPI : public bkSession {
    Q_OBJECT
public:
    explicit bkWinAPI(QObject* parent = nullptr);
    ~bkWinAPI() override;

    // The 8-bit exit status of a documented code: 9002 a sync already
    // running gives 92, 9003 a missing script file 93, 9004 to 9008 give
    // 94 to 98 (chain step refused, shutdown, version mismatch, structure
    // update failed, database not opened); 0 stays 0 and any other number,
    // an error number in an unattended run, gives 1.
    static int exitCodeFor(int documentedCode);
    // Writes the documented code to standard error and ends the process at
    // once, without any clean-up.
    [[noreturn]] Q_INVOKABLE void exitProcess(int returnCode);

    Q_INVOKABLE bkCast* getCast();

    // The signed 32-bit DaylightBias at byte 168 of a time-zone structure;
    // 0 when the structure is too short.
    static int getDaylightBias(const QByteArray& timeZoneInformation);
    // Whole hours, truncated toward zero (UTC+5:30 gives 5); as text
    // "+0500", with the colon "+05:00".
    Q_INVOKABLE QVariant getTimestampOffset(bool asText = false, bool withColon = false) const;
    static QVariant offsetFromMinutes(int minutesEastOfUtc, bool asText, bool withColon);

    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    std::unique_ptr<bkCast> m_cast;
    QTimeZone m_zone;
    std::function<QDateTime()> m_clock;
};
