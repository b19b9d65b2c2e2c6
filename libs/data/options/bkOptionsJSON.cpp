#include "bkOptionsJSON.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Value.h"
#include "bkwJSONSerializer.h"
#include "jsontext.h"
#include "optionfiles.h"
#include "textutils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

namespace {

const char* const kScopes[2] = {"user", "global"};

enum class Kind { Text, Number, Logical, Date, DateTime, Other };

Kind kindOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return Kind::Text;
    case QMetaType::Bool: return Kind::Logical;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Number;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QDateTime: return Kind::DateTime;
    default: return Kind::Other;
    }
}

QVariant numberVariant(double d)
{
    // Whole numbers stay integers, so an integer property takes them as is.
    if (d == double(qlonglong(d))) return QVariant::fromValue<qlonglong>(qlonglong(d));
    return d;
}

// A file value in the type of the registered default.
QVariant convertTo(const bk::Value& v, const QVariant& defaultValue)
{
    switch (kindOf(defaultValue)) {
    case Kind::Text:
        if (v.isText()) return QString::fromStdString(v.text());
        if (v.isLogical()) return v.logical() ? QStringLiteral("true") : QStringLiteral("false");
        if (v.isNumber()) return QString::fromStdString(v.kind() == bk::Value::Kind::Integer
                                                            ? std::to_string(v.integer())
                                                            : bk::numberToText(v.number()));
        return QString();
    case Kind::Number:
        if (v.kind() == bk::Value::Kind::Integer) return QVariant::fromValue<qlonglong>(v.integer());
        if (v.isNumeric()) return v.toDouble();
        if (v.isLogical()) return v.logical() ? 1 : 0;
        if (v.isText()) return numberVariant(bk::val(v.text()));
        return 0;
    case Kind::Logical:
        if (v.isLogical()) return v.logical();
        if (v.isNumeric()) return v.toDouble() != 0;
        if (v.isText()) {
            const QString t = QString::fromStdString(v.text()).trimmed().toUpper();
            return t == QLatin1String("TRUE") || t == QLatin1String(".T.") || t == QLatin1String("T") ||
                   t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1");
        }
        return false;
    case Kind::Date:
        return bk::QObjectAdapter::toVariant(bk::Value(v.isText() ? bk::parseDate(v.text()) : bk::Date{}));
    case Kind::DateTime:
        return bk::QObjectAdapter::toVariant(
            bk::Value(v.isText() ? bk::parseDateTime(v.text()) : bk::DateTime{}));
    case Kind::Other: break;
    }
    return bk::QObjectAdapter::toVariant(v);
}

bool sameKind(const bk::Value& v, const QVariant& defaultValue)
{
    switch (kindOf(defaultValue)) {
    case Kind::Text: return v.isText();
    case Kind::Number: return v.isNumeric();
    case Kind::Logical: return v.isLogical();
    default: return false;
    }
}

// An empty date is written as empty text, not as null, so that it reads back
// as an empty date.
bk::Value jsonValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) return bk::Value(bk::Date{});
    if (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) return bk::Value(bk::DateTime{});
    return bk::QObjectAdapter::toValue(v);
}

QString rtrimBlanks(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.left(e);
}

int scopeIndex(const QString& scope)
{
    for (int i = 0; i < 2; ++i)
        if (scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0) return i;
    throw bkRuntimeError(bk::err::InvalidArgument, "Unknown options scope '" + scope.toStdString() + "'.");
}

} // namespace

bkOptionsJSON::bkOptionsJSON(QObject* parent) : bkCustom(parent) { m_name = QStringLiteral("bkOptionsJSON"); }

bkOptionsJSON::~bkOptionsJSON() = default;

bool bkOptionsJSON::init(const QVariantList& values) { return init(bk::QObjectAdapter::objectOf(values.value(0))); }

bool bkOptionsJSON::init(QObject* parentObject)
{
    return guard("init", [&]() -> bool {
        m_oParent = parent() ? parent() : parentObject;
        registerOptions();
        updateCounts();
        if (m_lAutoLoad) load();
        return true;
    });
}

void bkOptionsJSON::registerOption(const QString& name, const QVariant& defaultValue, bool userScope, bool encrypted)
{
    (userScope ? m_userOptions : m_globalOptions).push_back({name, defaultValue, encrypted});
}

void bkOptionsJSON::updateCounts()
{
    m_nCountGlobal = int(m_globalOptions.size());
    trace(QStringLiteral("Updated Global counts"));
    m_nCountUser = int(m_userOptions.size());
    trace(QStringLiteral("Updated User counts"));
}

void bkOptionsJSON::getArray(std::vector<Option>& rows, const QString& scope) const
{
    rows = rowsOf(scopeIndex(scope));
}

bool bkOptionsJSON::load(const QString& scope)
{
    return guard("load", [&]() -> bool {
        m_cErrorText.clear();
        bool ok = true;
        for (int i = 0; i < 2; ++i)
            if (scope.isEmpty() || scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0)
                ok = loadScope(i) && ok;
        return ok;
    });
}

bool bkOptionsJSON::save(const QString& scope)
{
    return guard("save", [&]() -> bool {
        for (int i = 0; i < 2; ++i)
            if (scope.isEmpty() || scope.compare(QLatin1String(kScopes[i]), Qt::CaseInsensitive) == 0) saveScope(i);
        return true;
    });
}

bool bkOptionsJSON::loadScope(int i)
{
    const QString scope = QLatin1String(kScopes[i]);
    trace(QStringLiteral("Loading ") + scope + QStringLiteral(" options..."));
    const std::vector<Option> rows = rowsOf(i);
    if (!rows.empty()) {
        const bk::RecordPtr file = readOptionsFile(scope);
        // An unreadable file (cut off, hand-edited) leaves the target as it
        // is and is not rewritten: defaults here would silently replace the
        // installation's settings, the database back end among them.
        if (!file) return false;
        QObject* t = target();
        for (const Option& row : rows) {
            const std::string name = row.name.toStdString();
            QVariant value = row.defaultValue;
            if (file->hasProperty(name)) {
                const bk::Value v = file->get(name);
                value = sameKind(v, row.defaultValue) ? bk::QObjectAdapter::toVariant(v) : convertTo(v, row.defaultValue);
            }
            if (row.encrypted) value = decrypt(value.toString());
            if (!bk::QObjectAdapter::hasProperty(t, name)) bk::QObjectAdapter::writeProperty(t, name, false);
            if (!(m_lNoFile && m_lNoDefaults)) bk::QObjectAdapter::writeProperty(t, name, value);
        }
        if (m_lNoFile) saveScope(i);
    }
    trace(scope + QStringLiteral(" options loaded"));
    return true;
}

void bkOptionsJSON::saveScope(int i)
{
    const std::vector<Option>& rows = rowsOf(i);
    if (rows.empty()) return;
    QObject* t = target();
    auto options = bk::Record::make();
    for (const Option& row : rows) {
        const std::string name = row.name.toStdString();
        QVariant value = row.defaultValue; // an enciphered default is written as held
        if (bk::QObjectAdapter::hasProperty(t, name)) {
            value = bk::QObjectAdapter::readProperty(t, name);
            if (row.encrypted) value = encrypt(value.toString());
        }
        options->set(name, jsonValue(value));
    }
    writeOptionsFile(options, QLatin1String(kScopes[i]));
}

bk::RecordPtr bkOptionsJSON::readOptionsFile(const QString& scope)
{
    const QString path = fileOf(scopeIndex(scope));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        trace(QStringLiteral("Options file (") + path + QStringLiteral(") does not exist"));
        m_lNoFile = true;
        return bk::Record::make();
    }
    trace(QStringLiteral("Reading options file (") + path + QStringLiteral(")"));
    m_lNoFile = false;
    const QByteArray text = bk::readWholeFile(path);
    bkwJSONSerializer json;
    QString why;
    bk::RecordPtr options;
    // An empty file is what a save cut off by a crash leaves behind, not a
    // wish for defaults.
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("the file is empty");
    } else {
        const bk::Value v = json.deserializeJSON(text.toStdString());
        if (v.isObject()) options = std::dynamic_pointer_cast<bk::Record>(v.object());
        if (!options)
            why = json.cErrorText.empty() ? QStringLiteral("it does not hold a JSON object")
                                          : QString::fromStdString(json.cErrorText);
    }
    if (!why.isEmpty()) {
        m_cErrorText = QStringLiteral("The options file ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(" cannot be read (") + why + QStringLiteral("); the settings in use are kept.");
        trace(m_cErrorText);
    }
    return options;
}

bool bkOptionsJSON::writeOptionsFile(const bk::RecordPtr& options, const QString& scope)
{
    const QString path = fileOf(scopeIndex(scope));
    if (path.isEmpty())
        throw bkRuntimeError(bk::err::InvalidOperation, "No file is set for the " + scope.toStdString() + " options.");
    bkwJSONSerializer json;
    const std::string text = bk::formatjson(json.serialize(options));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        trace(QStringLiteral("Making folder (") + folder + QStringLiteral(")"));
        if (!QDir().mkpath(folder))
            throw bkRuntimeError(bk::err::FileAccessDenied,
                                 "The folder " + QDir::toNativeSeparators(folder).toStdString() + " cannot be made.");
    }
    trace(QStringLiteral("Writing options file (") + path + QStringLiteral(")"));
    bk::writeFileAtomically(path, QByteArray::fromStdString(text));
    return QFileInfo::exists(path);
}

bk::SecretBox& bkOptionsJSON::secretBox()
{
    if (!m_secretBox) m_secretBox = std::make_unique<bk::SecretBox>(m_cKeyFile);
    return *m_secretBox;
}

QString bkOptionsJSON::encrypt(const QString& text) { return secretBox().seal(rtrimBlanks(text)); }

QString bkOptionsJSON::decrypt(const QString& text)
{
    if (text.isEmpty()) return {};
    const std::optional<QString> plain = bk::SecretBox::isSealed(text) ? secretBox().open(text)
                                                                       : bk::SecretBox::openLegacy(text, m_cLegacyKey);
    if (plain) return *plain;
    // The text itself is never traced: it may be a secret stored by hand.
    m_cErrorText = QStringLiteral("A stored value cannot be deciphered; it is read as empty.");
    trace(m_cErrorText);
    return {};
}

void bkOptionsJSON::trace(const QString& message, const QString& origin, bool toFile, bool verbose)
{
    const QString text = m_name + QStringLiteral(": ") + message;
    if (bk::AppServices* app = bk::AppServices::installed()) {
        app->trace(text, origin, toFile, verbose);
        return;
    }
    QObject* p = m_oParent.data();
    if (!p) return;
    // The parent's own trace, with as many of the values as it takes.
    const QMetaObject* mo = p->metaObject();
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.name().compare("trace", Qt::CaseInsensitive) != 0) continue;
        const int n = m.parameterCount();
        const QMetaType want[4] = {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                   QMetaType::fromType<bool>(), QMetaType::fromType<bool>()};
        bool fits = n >= 1 && n <= 4;
        for (int a = 0; fits && a < n; ++a) fits = m.parameterMetaType(a) == want[a];
        if (!fits) continue;
        switch (n) {
        case 1: m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text)); break;
        case 2: m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin)); break;
        case 3:
            m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin), Q_ARG(bool, toFile));
            break;
        default:
            m.invoke(p, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(QString, origin), Q_ARG(bool, toFile),
                     Q_ARG(bool, verbose));
        }
        return;
    }
}
