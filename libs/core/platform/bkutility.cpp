#include "bkutility.h"

#include "QObjectAdapter.h"

#include "DataSession.h"
#include "Value.h"
#include "Win1252.h"
#include "procutils.h"
#include "textutils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace {

QString fromFileBytes(const QByteArray& bytes)
{
    return QString::fromStdString(bk::win1252ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

QByteArray toFileBytes(const QString& text)
{
    return QByteArray::fromStdString(bk::utf8ToWin1252(text.toStdString()));
}

struct IniText {
    QStringList lines;
    QString eol = QStringLiteral("\r\n");
    bool trailingEol = true;
};

bool loadIni(const QString& file, IniText& out)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString text = fromFileBytes(f.readAll());
    if (!text.contains(QStringLiteral("\r\n")) && text.contains(QLatin1Char('\n'))) out.eol = QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.trailingEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    out.lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

// The section's name when the line is a section header, else a null text.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return {};
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return {};
    return t.mid(1, close - 1).trimmed();
}

// The entry's name when the line is "name=value", else a null text.
QString entryOf(const QString& line, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';'))) return {};
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return {};
    if (value) *value = line.mid(eq + 1).trimmed();
    const QString name = line.left(eq).trimmed();
    return name.isEmpty() ? QString() : name;
}

// First line of the section's body and the line after it; begin -1 when absent.
void findSection(const QStringList& lines, const QString& section, int& begin, int& end)
{
    begin = -1;
    end = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (s.isNull()) continue;
        if (begin >= 0) {
            end = i;
            return;
        }
        if (s.compare(section, Qt::CaseInsensitive) == 0) begin = i + 1;
    }
    if (begin >= 0) end = static_cast<int>(lines.size());
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bkutility::bkutility(QObject* parent)
    : bkCustom(parent), m_dataSessionId(bk::DataSession::current().id())
{
    m_name = QStringLiteral("bkutility");
}

bkutility::~bkutility()
{
    if (bk::DataSession* s = bk::DataSession::byId(m_dataSessionId)) s->close("MsgLog");
}

QString bkutility::readINI(const QString& file, const QString& section, const QString& entry,
                           const QVariant& defaultValue) const
{
    QString def;
    if (defaultValue.typeId() == QMetaType::QString) def = defaultValue.toString();
    // The profile functions drop trailing blanks of the default as well.
    while (def.endsWith(QLatin1Char(' '))) def.chop(1);
    constexpr int kMax = 2047;
    IniText ini;
    if (!loadIni(file, ini)) return def.left(kMax);
    int begin, end;
    findSection(ini.lines, section, begin, end);
    if (begin < 0) return def.left(kMax);
    for (int i = begin; i < end; ++i) {
        QString value;
        const QString name = entryOf(ini.lines[i], &value);
        if (!name.isNull() && name.compare(entry, Qt::CaseInsensitive) == 0) return unquote(value).left(kMax);
    }
    return def.left(kMax);
}

bool bkutility::writeINI(const QString& file, const QString& section, const QString& entry,
                         const QVariant& value) const
{
    if (file.isEmpty() || section.trimmed().isEmpty() || entry.trimmed().isEmpty()) return false;
    const bool remove = !value.isValid() || value.isNull();
    IniText ini;
    const bool existed = loadIni(file, ini);
    if (!existed && QFile::exists(file)) return false; // there but unreadable: never replace it blind
    const QString line = entry.trimmed() + QLatin1Char('=') + value.toString();

    int begin, end;
    findSection(ini.lines, section, begin, end);
    if (begin < 0) {
        if (remove) return true;
        ini.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']') << line;
    } else {
        int found = -1;
        int lastContent = begin - 1;
        for (int i = begin; i < end; ++i) {
            if (!ini.lines[i].trimmed().isEmpty()) lastContent = i;
            const QString name = entryOf(ini.lines[i]);
            if (found < 0 && !name.isNull() && name.compare(entry.trimmed(), Qt::CaseInsensitive) == 0) found = i;
        }
        if (found >= 0 && remove) {
            ini.lines.removeAt(found);
        } else if (found >= 0) {
            ini.lines[found] = entryOf(ini.lines[found]) + QLatin1Char('=') + value.toString();
        } else if (!remove) {
            ini.lines.insert(lastContent + 1, line);
        } else {
            return true;
        }
    }

    QString text = ini.lines.join(ini.eol);
    if (ini.trailingEol && !ini.lines.isEmpty()) text += ini.eol;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(toFileBytes(text));
    return out.commit();
}

QVariant bkutility::parseParm(const QString& keyword, const QString& text) const
{
    QString key = keyword;
    if (key.endsWith(QStringLiteral(": "))) {
    } else if (key.endsWith(QLatin1Char(':'))) {
        key += QLatin1Char(' ');
    } else if (key.endsWith(QLatin1Char(' '))) {
        key = key.trimmed() + QStringLiteral(": ");
    } else {
        key += QStringLiteral(": ");
    }
    key = key.toUpper();
    const int pos = text.toUpper().indexOf(key);
    if (pos < 0) return false;
    QString v = text.mid(pos + key.size());
    const int comma = v.indexOf(QLatin1Char(','));
    if (comma >= 0) v.truncate(comma);
    v = v.trimmed();

    if (v.size() >= 2) {
        const QChar a = v.front(), b = v.back();
        if ((a == QLatin1Char('\'') && b == QLatin1Char('\'')) || (a == QLatin1Char('"') && b == QLatin1Char('"')) ||
            (a == QLatin1Char('[') && b == QLatin1Char(']')))
            return v.mid(1, v.size() - 2);
    }
    if (v.compare(QStringLiteral(".T."), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QStringLiteral(".F."), Qt::CaseInsensitive) == 0) return false;
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression kNumber(QStringLiteral("^[+-]?(\\d+\\.\\d*|\\.\\d+)$"));
    if (kInteger.match(v).hasMatch()) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return n;
        return v.toDouble();
    }
    if (kNumber.match(v).hasMatch()) return v.toDouble();
    return v;
}

int bkutility::countStrInStr(const QString& substring, const QString& text) const
{
    if (substring.isEmpty()) return 0;
    int count = 0;
    qsizetype end = text.size();
    while (end >= substring.size()) {
        const qsizetype at = text.lastIndexOf(substring, end - substring.size());
        if (at < 0) break;
        ++count;
        end = at;
    }
    return count;
}

QDate bkutility::ctod2k(const QString& dateText, int pivotYear) const
{
    QString t = dateText.trimmed();
    const QChar sep = t.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('-');
    const qsizetype at = t.lastIndexOf(sep);
    if (at >= 0 && at >= t.size() - 4) {
        const QString yy = t.mid(at + 1);
        bool ok = false;
        const int n = yy.toInt(&ok);
        if (ok && yy.size() <= 2 && n >= 0)
            t = t.left(at + 1) + (n <= pivotYear ? QStringLiteral("20") : QStringLiteral("19")) +
                yy.rightJustified(2, QLatin1Char('0'));
    }
    bool ok = false;
    const bk::Date d = bk::parseDate(t.toStdString(), &ok);
    if (!ok || d.isEmpty()) return {};
    return QDate(d.year(), d.month(), d.day());
}

int bkutility::getDataSessionID(QObject* object) const
{
    if (!object) return 1;
    const QVariant id = bk::QObjectAdapter::readProperty(object, "DataSessionID");
    bool ok = false;
    const int n = id.toInt(&ok);
    if (!id.isValid() || !ok || id.typeId() == QMetaType::QString) return 1;
    return n;
}

void bkutility::setObjectDataSession(QObject* object) const
{
    if (!object) return;
    const QVariant id = bk::QObjectAdapter::readProperty(object, "DataSessionID");
    bool ok = false;
    const int n = id.toInt(&ok);
    if (!id.isValid() || !ok || id.typeId() == QMetaType::QString) return;
    if (bk::DataSession* s = bk::DataSession::byId(n)) bk::DataSession::setCurrent(s);
}

QString bkutility::tmpFile(const QVariant& extension, bool inTempFolder) const
{
    // The token's last eight characters still count milliseconds uniquely
    // for decades.
    QString name = bk::uniqueToken().right(8);
    if (inTempFolder) name = QDir::tempPath() + QLatin1Char('/') + name;
    if (extension.isValid()) name += QLatin1Char('.') + extension.toString().right(3);
    return name;
}

void bkutility::releaseAllLike(const QString& pattern) const
{
    bk::relelike(pattern.toStdString());
}
