/*
 * Turns the rows held by the base feed class into one tab-separated text and stores it on disk
 * with a check. buildAndSave is the way in: it calls buildText once, then hands the same bytes to
 * saveTextFile up to three times. buildText sends each remaining row's description through
 * plainText and every column through cell, and counts the row in m_nRecordsProcessed. saveTextFile
 * compares the stored file with that count, so it has to follow buildText on the same object and
 * relies on cell keeping each row on one line.
 */
#include "bkwMaintMicrosoftFeed.h"

#include "AppServices.h"
#include "FeedRules.h"
#include "MaintKit.h"
#include "textutils.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// The order here is the order of the cells list in buildText, matched by position only: a column
// added, moved or dropped in one place has to change at the same index in the other, or values end
// up under the wrong name.
const char* const kHeader[] = {"id",           "title",      "link",         "price",       "description",
                               "image_link",   "brand",      "gtin",         "mpn",         "availability",
                               "condition",    "product_category", "product_type", "sale_price", "item_group_id",
                               "gender",       "age_group",  "size",         "color",       "shipping"};

bool isNone(const QString& s) { return s.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0; }

// Amounts without digit grouping: a comma would read as a decimal mark to
// some of the service's parsers.
QString amount(double value) { return bk::feeds::amountText(value).remove(QLatin1Char(',')) + QStringLiteral(" USD"); }

} // namespace

bkwMaintMicrosoftFeed::bkwMaintMicrosoftFeed(QObject* parent) : bkwMaintGoogleFeed(parent) {}

QString bkwMaintMicrosoftFeed::cell(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return out;
}

QString bkwMaintMicrosoftFeed::plainText(const QString& html)
{
    // Block ends become blanks before the markup goes, so words of two
    // paragraphs stay apart.
    QString marked = html;
    // Closing tags of blocks and line breaks are matched, not opening ones. "<p>One</p><p>Two</p>"
    // becomes "<p>One <p>Two " here and "One Two" at the end; without this step it would come out
    // as "OneTwo".
    marked.replace(QRegularExpression(QStringLiteral("<\\s*(br|/p|/div|/li|/h[1-6])[^>]*>"),
                                      QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral(" "));
    marked.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Entities last, so an escaped "<" in the text is not taken for markup.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    // Names are compared with their case, and a name not in this list stays in the text as it was
    // written, ampersand and semicolon included.
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    QString plain;
    qsizetype at = 0;
    // One pass over the marked text, copying what lies between matches and then the replacement.
    // Replacements are never scanned again, so "&amp;lt;" gives the text "&lt;" and not "<".
    for (auto it = entity.globalMatch(marked); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain += marked.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString code = m.captured(1);
        QString replacement = m.captured(0);
        if (code.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // Hexadecimal codes lose two characters, decimal ones lose one: "#x41" is read as 41
            // in base 16 and "#65" as 65 in base 10, and both give "A".
            const uint u = code.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? code.mid(2).toUInt(&ok, 16)
                                                                                       : code.mid(1).toUInt(&ok, 10);
            // A number that does not fit, is zero or lies above the last Unicode code point leaves
            // the entity as it stood.
            if (ok && u > 0 && u <= 0x10FFFF) replacement = QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
        } else {
            for (const auto& [name, value] : named)
                if (code == QLatin1String(name)) replacement = QString::fromUtf8(value);
        }
        plain += replacement;
    }
    plain += marked.mid(at);
    // Runs of white space, line breaks among them, shrink to one blank and the ends are trimmed,
    // which also clears the extra blanks put in for the block ends.
    return plain.simplified();
}

QByteArray bkwMaintMicrosoftFeed::buildText()
{
    startBuild();
    QStringList header;
    for (const char* name : kHeader) header << QString::fromLatin1(name);
    QByteArray out = header.join(QLatin1Char('\t')).toUtf8() + "\n";
    for (const Row& row : m_rows) {
        if (row.removed) continue;
        const auto [description, warranty] = mergedTexts(row);
        const QString body = plainText(description);
        // One value for each name in kHeader, in the same order. A value that is absent must still
        // give an empty cell, or all later cells would slide one column to the left. A price of
        // zero counts as absent, while a shipping of zero is written out as an amount and only a
        // negative one is left empty. A productNumber of 42 gives the group "P42", and 0 gives no
        // group.
        const QStringList cells = {
            row.id,
            itemTitle(row),
            row.link,
            bk::Currency::fromDouble(row.priceAmount).units != 0 ? amount(row.priceAmount) : QString(),
            body,
            row.imageLink,
            row.brand,
            row.gtin,
            row.mpn,
            row.availability,
            QStringLiteral("new"),
            row.bingCategory,
            row.productType,
            row.salePrice.trimmed().isEmpty() ? QString() : row.salePrice.trimmed() + QStringLiteral(" USD"),
            row.productNumber != 0 ? QStringLiteral("P") + QString::number(row.productNumber) : QString(),
            isNone(row.gender) ? QString() : row.gender,
            isNone(row.ageGroup) ? QString() : row.ageGroup,
            row.size,
            row.color,
            row.shipping >= 0 ? QStringLiteral("US:::") + amount(row.shipping) : QString(),
        };
        QStringList line;
        // Cleaning comes before joining, so the only tabs and line ends in the output are the
        // separators set here. The line count in saveTextFile depends on it.
        for (const QString& c : cells) line << cell(c);
        out += line.join(QLatin1Char('\t')).toUtf8() + "\n";
        emit progressUpdate();
        ++m_nRecordsProcessed;
    }
    m_nProductsUploaded = m_nRecordsProcessed;
    bk::AppServices& app = bk::AppServices::current();
    app.sysLogMessage(QStringLiteral("Microsoft Feed: records processed: ") + QString::number(m_nRecordsProcessed));
    return out;
}

bool bkwMaintMicrosoftFeed::saveTextFile(const QByteArray& text)
{
    const QString name = feedFile();
    // QSaveFile writes to a temporary file and puts it in place of the old one at commit. A failed
    // write makes commit answer false and leaves the earlier feed file untouched.
    QSaveFile file(name);
    bool written = false;
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        written = file.commit();
    }
    const QString saving = QStringLiteral("Saving feed to ") + name;
    note(saving);
    // An earlier file of as many items must not pass for the new one.
    if (!written) return false;
    QFile back(name);
    if (!back.open(QIODevice::ReadOnly)) return false;
    // Each row and the header end in one line feed, so the header has to be taken off: 12 items
    // give 13 line feeds, and 13 - 1 matches 12 processed records.
    const int lines = int(back.readAll().count('\n'));
    if (lines - 1 == m_nRecordsProcessed) return true;
    const QString mismatch = QStringLiteral("Record count mismatch: Processed ") + QString::number(m_nRecordsProcessed) +
                             QStringLiteral(", Wrote ") + QString::number(lines - 1);
    note(mismatch);
    return false;
}

bool bkwMaintMicrosoftFeed::buildAndSave()
{
    // The text is built outside the loop: every attempt writes the same bytes and is measured
    // against the same record count. After three failures the answer is false.
    const QByteArray text = buildText();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (saveTextFile(text)) return true;
        note(QStringLiteral("Retrying feed save"));
    }
    return false;
}
