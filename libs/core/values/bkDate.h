#pragma once

#include "Value.h"
#include "bkCustom.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A date-time value read from the forms outside systems send and written in
// the forms they expect. The held value is local wall time (or GMT while
// lConvertToGMT is on), to the second.
//
// Zone arithmetic uses the offset of the local time zone on the value's own
// date (in minutes, as the C library's zone rules give it for TZ), never
// today's offset: a summer date read in winter keeps its summer offset.
class bkDate : public bkCustom {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(bkDate)
    Q_PROPERTY(bool lConvertToGMT READ lConvertToGMT WRITE setConvertToGMT)
    Q_PROPERTY(bool lConvertFromGMT MEMBER lConvertFromGMT)
    Q_PROPERTY(bool lExcludeTimeStamp MEMBER lExcludeTimeStamp)
    Q_PROPERTY(bool lIncludeMS MEMBER lIncludeMS)

public:
    explicit bkDate(QObject* parent = nullptr);
    explicit bkDate(const bk::Value& initial, QObject* parent = nullptr);

    // ISO 8601 zone suffix: the local offset "+hh:mm" of the held value's
    // date, or "Z" while lConvertToGMT is on.
    std::string cTimeStampOffset;
    // Sticky: once set (by fromUnix, an RFC 1123 text ending in GMT or a
    // caller) every later value is taken as GMT and shifted to local time.
    bool lConvertFromGMT = false;
    bool lExcludeTimeStamp = false;
    bool lIncludeMS = false;
    std::array<std::string, 12> aMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    std::array<std::string, 7> aDays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

    // While on, values assigned are shifted from local time to GMT and output
    // is GMT. Governs the values assigned after it is set.
    bool lConvertToGMT() const { return m_convertToGMT; }
    void setConvertToGMT(bool on);

    bk::DateTime value() const { return m_value; }
    // Assignment rule: to GMT when lConvertToGMT, then from GMT when
    // lConvertFromGMT.
    void setValue(bk::DateTime t);

    void init(const bk::Value& initial = {});
    // The factory's make: its first value is the initial value.
    bool init(const QVariantList& values) override;
    using bkCustom::load;
    // Format: "YYYYMMDD", "DD-Mon-YYYY" or "RFC1123" (empty: by the text).
    // False (and an empty value) for a value that is neither text, date nor
    // date-time; an unreadable text gives true and an empty value.
    // ISO texts keep their seconds; a "Z" or "+hh:mm" suffix (and an RFC 1123
    // "GMT" or "+hhmm") fixes the instant, whatever lConvertFromGMT says.
    Q_INVOKABLE bool load(const bk::Value& v, std::string_view format = {});
    Q_INVOKABLE void fromD(bk::Date d);
    Q_INVOKABLE void fromT(bk::DateTime t);
    // Seconds since 1970-01-01 00:00:00 GMT (number or numeric text); 0 gives
    // an empty value. Sets lConvertFromGMT.
    Q_INVOKABLE void fromUnix(const bk::Value& seconds);

    Q_INVOKABLE bk::DateTime toT() const { return m_value; }
    Q_INVOKABLE bk::Date toD() const { return m_value.date(); }
    // mm/dd/yyyy hh:mm:ss AM|PM; empty text for an empty value.
    Q_INVOKABLE std::string toC() const;
    Q_INVOKABLE std::string toISO_8601() const;
    Q_INVOKABLE std::string toRFC1123() const;
    // The inverse of fromUnix: the held local value as GMT seconds. 0 for an
    // empty value.
    Q_INVOKABLE int64_t toUnix() const;
    Q_INVOKABLE std::string toYYYYMMDD(std::string_view delimiter = {}) const;
    Q_INVOKABLE std::string toTSimple() const;

    Q_INVOKABLE int nDOW(const bk::Value& v = {}) const;
    Q_INVOKABLE int nDOY() const;
    Q_INVOKABLE int nMonth(std::string_view name) const;
    Q_INVOKABLE bool isRFC1123(const bk::Value& v) const;
    Q_INVOKABLE bk::Date fdom(const bk::Value& monthRef = {}) const;
    Q_INVOKABLE bk::Date ldom(const bk::Value& monthRef = {}) const;

    // Zone rules of the local time zone (TZ), offsets in minutes east of GMT.
    static int offsetAtGMT(int64_t gmtSecs);
    static int offsetAtLocal(int64_t localSecs);
    static std::string offsetText(int minutes); // "+05:30", "-04:00"

private:
    void assignInstant(int64_t gmtSecs);
    void updateOffsetText();
    bk::Date monthRef(const bk::Value& ref) const;

    bk::DateTime m_value;
    bool m_convertToGMT = false;
};

namespace bk::dates {

// Free date functions. Days of the week are numbered 1 = Sunday ... 7 =
// Saturday; an empty date means today.

// The Monday that begins ISO week 1 of a year given as a number, date,
// date-time or text (empty: the current year); empty for year 0.
Date isodayone(const Value& year = {});
int isoweek(Date d = {});
int isoday(Date d = {});
int isoquarter(Date d = {});
int isomonth(Date d = {});
int isoyear(Date d = {});
// Elapsed time hh:mm:ss (hh:mm:ss.ss with decimals) between two clock readings
// in seconds; "**" in the hours when they do not fit.
std::string difftime(double start, double end, bool decimals = false);
// yyyymmdd + hhmmss on the 12-hour clock + AM|PM, for file names.
std::string ttos(DateTime t);

} // namespace bk::dates
