/*
 * Ends the process with a translated exit code and works out time zone offsets. getTimestampOffset
 * takes the moment from m_clock and the offset from m_zone, then leaves the formatting to
 * offsetFromMinutes.
 */
#include "bkWinAPI.h"

#include "AppServices.h"
#include "bkCast.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bkWinAPI::bkWinAPI(QObject* parent)
    : bkSession(parent), m_zone(QTimeZone::systemTimeZone()), m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    m_name = QStringLiteral("bkWinAPI");
}

bkWinAPI::~bkWinAPI() = default;

// POSIX systems keep only eight bits of an exit status, so 9002 to 9008 map to 92 to 98: 9003 ends
// as 93. Other non-zero codes become 1. The untranslated code appears on stderr.
int bkWinAPI::exitCodeFor(int documentedCode)
{
    if (documentedCode == 0) return 0;
    if (documentedCode >= 9002 && documentedCode <= 9008) return documentedCode - 9002 + 92;
    return 1;
}

void bkWinAPI::exitProcess(int returnCode)
{
    std::fprintf(stderr, "Exit code %d\n", returnCode);
    bk::AppServices::endProcess(exitCodeFor(returnCode));
}

// Created on first use and owned by this object, so callers must not delete it.
bkCast* bkWinAPI::getCast()
{
    if (!m_cast) m_cast = std::make_unique<bkCast>();
    return m_cast.get();
}

// Reads four little-endian bytes at offset 168; shorter data gives 0. Copying the bits keeps
// negative values: C4 FF FF FF is -60.
int bkWinAPI::getDaylightBias(const QByteArray& tzi)
{
    if (tzi.size() < 172) return 0;
    quint32 u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(tzi[168 + i]);
    int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

QVariant bkWinAPI::offsetFromMinutes(int minutesEastOfUtc, bool asText, bool withColon)
{
    const int hours = minutesEastOfUtc / 60; // C++ division truncates toward zero
    if (!asText) return hours;
    // Padding to four digits fixes the colon's place: -300 minutes gives "-0500" or "-05:00".
    QString digits = QString::number(std::abs(hours) * 100).rightJustified(4, QLatin1Char('0'));
    if (withColon) digits.insert(2, QLatin1Char(':'));
    return QString(hours >= 0 ? QLatin1Char('+') : QLatin1Char('-')) + digits;
}

QVariant bkWinAPI::getTimestampOffset(bool asText, bool withColon) const
{
    // The zone's offset at this moment already holds daylight time when it applies.
    const int minutes = m_zone.offsetFromUtc(m_clock()) / 60;
    return offsetFromMinutes(minutes, asText, withColon);
}
